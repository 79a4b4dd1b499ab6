// The report read back as a reader's tools see it: pdfinfo's page count and pdftotext's text.

#include "report/FrameReport.h"

#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "model/Analysis.h"
#include "results/ResultsTable.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text with its ligatures ("\uFB01") as the letters they join ("fi").
QString withoutLigatures(const QString& text) {
    QString letters;
    for (const QChar c : text)
        letters += c >= QChar(0xFB00) && c <= QChar(0xFB06)
                       ? QString(c).normalized(QString::NormalizationForm_KC)
                       : QString(c);
    return letters;
}

struct Read {
    int pages = 0;
    QString text;
    QString flat; // the text with every run of white space one space, where lines wrap
    std::shared_ptr<QTemporaryDir> dir; // holds the PDF for further reading
    QString pdf;
};

// The report of the frame, written and read back by poppler's tools.
Read report(const FrameModel& m, const ElasticSections& sections = {},
            const std::string& frameFile = {}) {
    TextTable results;
    FillResultsTable(m, results);
    Read read;
    read.dir = std::make_shared<QTemporaryDir>();
    read.pdf = read.dir->filePath("report.pdf");
    QFile file(read.pdf);
    file.open(QIODevice::WriteOnly);
    file.write(FrameReportPdf(m, sections, results, frameFile, Day));
    file.close();
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {read.pdf}));
    read.pages = pages.captured(1).toInt();
    read.text = withoutLigatures(run("pdftotext", {"-layout", read.pdf, "-"}));
    read.flat = read.text.simplified();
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

    // The elastic check is made with the sections given and says which they are.
    void elasticCheckUsesTheFramesSections() {
        const FrameModel m = analysed(4, 5);
        ElasticSections sections;
        sections.E = 3e9;
        sections.BeamArea = 0.2;
        sections.BeamInertia = 0.006;
        sections.ColumnArea = 0.09;
        sections.ColumnInertia = 0.0007;
        sections.AxialDeformation = false;
        const Read r = report(m, sections);
        QVERIFY(r.flat.contains(
            "E = 3000000000 kg/m\u00B2; beams A = 0.2 m\u00B2, I = 0.006 m\u2074; "
            "columns A = 0.09 m\u00B2, I = 0.0007 m\u2074; axial deformation off."));
        const auto elasticOf = [&](const ElasticSections& s) {
            const ElasticResults elastic = SolveElastic(m, s);
            return ComparisonRows(CompareWithApproximate(m, elastic), elastic).front().Elastic;
        };
        const double own = elasticOf(sections);
        QVERIFY(own != elasticOf(ElasticSections{}));
        QVERIFY(r.text.contains(QString::fromStdString(FormatShortNumber(own, '.'))));
    }
};

QTEST_MAIN(FrameReportTest)
#include "FrameReportTest.moc"
