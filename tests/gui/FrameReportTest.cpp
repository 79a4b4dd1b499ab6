// The report read back as a reader's tools see it: pdfinfo's page count and pdftotext's text.

#include "report/FrameReport.h"

#include "model/Analysis.h"
#include "results/ResultsTable.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrum;

namespace {

const QDate Day(2026, 12, 16);

FrameModel analysed(int axes, int storeys) {
    FrameModel m = StartupFrame();
    m.AxisCount = axes;
    m.StoreyCount = storeys;
    for (int i = 1; i <= MaxCount; ++i)
        m.SpanLength[i] = m.StoreyHeight[i] = i < 5 ? 4 : 3;
    ComputeBeamResults(m);
    ComputeColumnResults(m);
    return m;
}

struct Read {
    int pages = 0;
    QString text;
};

// The report of the frame, written and read back by poppler's tools.
Read report(const FrameModel& m) {
    TextTable results;
    FillResultsTable(m, results);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QFile file(pdf);
    file.open(QIODevice::WriteOnly);
    file.write(FrameReportPdf(m, results, Day));
    file.close();
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    Read read;
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
    read.pages = pages.captured(1).toInt();
    read.text = run("pdftotext", {"-layout", pdf, "-"});
    return read;
}

} // namespace

class FrameReportTest : public QObject {
    Q_OBJECT
private slots:
    void startupFrame() {
        const Read r = report(analysed(4, 5));
        QCOMPARE(r.pages, 6);
        for (const char* text :
             {"Kestrum Project: frame report", "4 column lines, 5 storeys", "Spans",
              "Storey heights", "Loads (kg/m)", "Preview", "Results (UNITS = Kg-m)",
              "Elastic check", "Support moments: approximate as low as", "Comparison",
              "Bending moment diagram, approximate and elastic", "Kestrum 1.0.0, 2026-12-16",
              "Page 1 of 6", "Page 6 of 6"})
            QVERIFY2(r.text.contains(text), text);
        // Every cell of the results table once: 15 beams, 20 column segments.
        QCOMPARE(r.text.count("M-=720"), 15);
        QCOMPARE(r.text.count("M+=1280"), 15);
        QCOMPARE(r.text.count("P="), 20);
        QCOMPARE(r.text.count("M=-3600"), 1);
        // The comparison: every member of every storey named once, 15 beams and 20 columns.
        QCOMPARE(r.text.count(QRegularExpression("\\d, beam \\d-\\d")), 15);
        QCOMPARE(r.text.count(QRegularExpression("\\d, column \\d")), 20);
    }

    void twentyByTwentySplitsItsTablesWithTheirHeadings() {
        const Read r = report(analysed(20, 20));
        QVERIFY(r.pages > 5);
        for (int page = 1; page <= r.pages; ++page)
            QVERIFY(r.text.contains(QString("Page %1 of %2").arg(page).arg(r.pages)));
        // No cell lost or repeated where the table goes on over pages and across them.
        QCOMPARE(r.text.count("M-="), 19 * 20);
        QCOMPARE(r.text.count("V ="), 19 * 20);
        QCOMPARE(r.text.count("P="), 20 * 20);
        QVERIFY(r.text.contains("Results (UNITS = Kg-m), part 2 of"));
        QVERIFY(r.text.contains("Results (UNITS = Kg-m), part 1 of") &&
                r.text.contains("(continued)"));
        // Each part of the loads table starts with its heading row.
        const int loadParts = r.text.count("Loads (kg/m)");
        QVERIFY(loadParts >= 2);
        QCOMPARE(r.text.count(QRegularExpression("Storey\\s+\\d+ to \\d+")), loadParts);
    }
};

QTEST_MAIN(FrameReportTest)
#include "FrameReportTest.moc"
