// The report read back as a reader's tools see it: pdfinfo's page count, pdftotext's text,
// pdftohtml's fonts and colours and pdftoppm's pages as a printer would get them.

#include "report/FrameReport.h"

#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralMethods.h"
#include "model/Analysis.h"
#include "report/ReportPages.h"
#include "results/ResultsTable.h"
#include "support/TestFrames.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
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
    return Analysed(m);
}

// The frame with the same lateral force at every level.
FrameModel withLateralForce(FrameModel m, double force) {
    for (int k = 1; k <= m.StoreyCount; ++k)
        m.LateralLoad[k] = force;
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
            const std::string& frameFile = {},
            const std::vector<LoadCombination>& combinations = En1990Combinations()) {
    TextTable results;
    FillResultsTable(m, results);
    Read read;
    read.dir = std::make_shared<QTemporaryDir>();
    read.pdf = read.dir->filePath("report.pdf");
    QFile file(read.pdf);
    file.open(QIODevice::WriteOnly);
    file.write(
        FrameReportPdf(m, sections, combinations, LateralMethod::Portal, results, frameFile, Day));
    file.close();
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {read.pdf}));
    read.pages = pages.captured(1).toInt();
    read.text = withoutLigatures(run("pdftotext", {"-layout", read.pdf, "-"}));
    read.flat = read.text.simplified();
    return read;
}

// The pages' texts, as pdftotext parts them.
QStringList pageTexts(const Read& r) {
    return r.text.split('\f');
}

// The numbers (from 1) of the pages with the moment diagram and of all the others.
QList<int> pagesWith(const Read& r, bool diagram) {
    QList<int> pages;
    const QStringList texts = pageTexts(r);
    for (int page = 1; page <= r.pages; ++page)
        if (texts[page - 1].contains("Bending moment diagram") == diagram)
            pages << page;
    return pages;
}

// A piece of text as pdftohtml places it, in points.
struct Fragment {
    int page = 0;
    QRectF box;
    int size = 0;
    QString color;
    bool bold = false;
    QString text;
};

QList<Fragment> fragments(const Read& r) {
    QXmlStreamReader xml(run("pdftohtml", {"-xml", "-i", "-q", "-zoom", "1", "-stdout", r.pdf}));
    struct Font {
        int size;
        QString color;
        bool bold;
    };
    QHash<QString, Font> fonts;
    QList<Fragment> found;
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            page = a.value("number").toInt();
        } else if (xml.name() == u"fontspec") {
            fonts[a.value("id").toString()] = {a.value("size").toInt(),
                                               a.value("color").toString().toLower(),
                                               a.value("family").contains(u"Bold")};
        } else if (xml.name() == u"text") {
            const Font font = fonts.value(a.value("font").toString());
            Fragment f{page,
                       QRectF(a.value("left").toDouble(), a.value("top").toDouble(),
                              a.value("width").toDouble(), a.value("height").toDouble()),
                       font.size,
                       font.color,
                       font.bold,
                       {}};
            for (int depth = 1; depth > 0;) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    f.bold |= xml.name() == u"b";
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                } else if (token == QXmlStreamReader::Characters) {
                    f.text += xml.text();
                }
            }
            found << f;
        }
    }
    return found;
}

// The page as a printer driver would get it, 200 dots per inch.
QImage pageImage(const Read& r, int page) {
    const QString prefix = r.dir->filePath(QString("page%1").arg(page));
    run("pdftoppm", {"-r", "200", "-f", QString::number(page), "-l", QString::number(page),
                     "-singlefile", r.pdf, prefix});
    return QImage(prefix + ".ppm").convertToFormat(QImage::Format_RGB32);
}

// What on the page would not come out of a black-and-white printer as black on white: colour,
// a dark area, and rules too pale to print.
QStringList inkFaults(const QImage& image) {
    QStringList faults;
    const int width = image.width();
    const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)); };
    int darkRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int dark = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int spread =
                std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            if (spread > 60 && faults.size() < 5)
                faults << QString("colour at %1,%2").arg(x).arg(y);
            dark += qGray(p) < 128;
        }
        darkRows = dark > width * 2 / 5 ? darkRows + 1 : 0;
        if (darkRows == 10)
            faults << QString("dark area at row %1").arg(y);
        // A long run of ink is a rule, which must be black along most of one of its rows.
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && grey(end, y) < 245)
                ++end;
            if (end - x >= 200) {
                double blackest = 0;
                for (int row = std::max(0, y - 2); row <= std::min(image.height() - 1, y + 2);
                     ++row) {
                    int black = 0;
                    for (int i = x; i < end; ++i)
                        black += grey(i, row) < 100;
                    blackest = std::max(blackest, double(black) / (end - x));
                }
                if (blackest < 0.9)
                    faults << QString("pale rule at row %1, x %2 to %3").arg(y).arg(x).arg(end);
            }
            x = end + 1;
        }
    }
    return faults;
}

QString ratioText(const ComparedValue& v, int& unsafe) {
    if (!v.Ratio)
        return "-";
    const bool marked = *v.Ratio < UnsafeRatio;
    unsafe += marked;
    return QString::fromStdString(FormatRatio(*v.Ratio, '.')) + (marked ? " *" : "");
}

// The beam loads' unsafe ratios, which the elastic check's table marks the same way.
int beamLoadUnsafe(const FrameModel& m) {
    const ElasticResults elastic = SolveElastic(m, ElasticSections{});
    int unsafe = 0;
    for (const ComparisonRow& row : ComparisonRows(CompareWithApproximate(m, elastic), elastic))
        unsafe += row.Ratio && *row.Ratio < UnsafeRatio;
    return unsafe;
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
              "Support moment (kg\u00B7m)", "Axial force N (kg)",
              "Bending moment diagram, approximate and elastic", "Kestrum 1.0.0, 2026-12-16",
              "Page 1 of 6", "Page 6 of 6"})
            QVERIFY2(r.text.contains(text), text);
        // Every cell of the results table once: 15 beams, 20 column segments.
        const QString tables = r.text.left(r.text.indexOf("Bending moment diagram"));
        QCOMPARE(tables.count("M-=720"), 15);
        QCOMPARE(tables.count("M+=1280"), 15);
        QCOMPARE(tables.count("P="), 20);
        QCOMPARE(tables.count("M=-3600"), 1);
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

    // Apart from the diagram's own colours, the pages are black ink on white paper.
    void pagesPrintBlackOnWhite() {
        const Read r = report(analysed(4, 5));
        for (const Fragment& f : fragments(r))
            if (!pagesWith(r, true).contains(f.page))
                QVERIFY2(f.color == "#000000", qPrintable(f.text + " in " + f.color));
        for (int page : pagesWith(r, false)) {
            const QStringList faults = inkFaults(pageImage(r, page));
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QString("page %1: ").arg(page) + faults.mid(0, 5).join("; ")));
        }
    }

    void titleBlockNamesTheFrameTheDateAndTheProgram() {
        for (const auto& [file, shown] :
             {std::pair{"frame.json", "frame.json"}, std::pair{"", "unsaved frame"}}) {
            const Read r = report(analysed(4, 5), {}, file);
            const QString first = pageTexts(r).front();
            for (const QString& expected :
                 {QString("Frame file:\\s+") + shown, QString("Date:\\s+2026-12-16"),
                  QString("Program:\\s+Kestrum 1\\.0\\.0"), QString("Prepared by:"),
                  QString("Checked by:")})
                QVERIFY2(first.contains(QRegularExpression(expected)), qPrintable(expected));
        }
    }

    // A ratio on the unsafe side is marked in bold and with a star that the note explains; a row
    // without a ratio shows the elastic window's mark.
    void unsafeRatiosAreMarkedForBlackAndWhite() {
        const FrameModel m = analysed(4, 5);
        const Read r = report(m);
        const ElasticResults elastic = SolveElastic(m, ElasticSections{});
        QStringList expected;
        int unsafe = 0;
        for (const ComparisonRow& row :
             ComparisonRows(CompareWithApproximate(m, elastic), elastic)) {
            if (!row.Ratio) {
                expected << QString::fromUtf8(NoRatioMark);
                continue;
            }
            const bool marked = *row.Ratio < UnsafeRatio;
            unsafe += marked;
            expected << QString::fromStdString(FormatRatio(*row.Ratio, '.')) + (marked ? " *" : "");
        }
        QVERIFY(unsafe > 0 && unsafe < expected.size());
        QVERIFY(expected.contains(QString::fromUtf8(NoRatioMark)));
        // The diagram's values may look like ratios too: only the other pages are read.
        QStringList ratios;
        const QStringList texts = pageTexts(r);
        for (int page : pagesWith(r, false))
            for (const QString& line : texts[page - 1].split('\n')) {
                const auto match =
                    QRegularExpression(QString::fromUtf8("\\s(\\d+\\.\\d\\d(?: \\*)?|\u2013)$"))
                        .match(line);
                if (match.hasMatch())
                    ratios << match.captured(1);
            }
        QCOMPARE(ratios, expected);
        int bold = 0;
        for (const Fragment& f : fragments(r))
            if (f.text.endsWith(" *")) {
                QVERIFY2(f.bold, qPrintable(f.text));
                ++bold;
            }
        QCOMPARE(bold, unsafe);
        QVERIFY(r.flat.contains("* Ratio below 0.9: the approximate value is on the unsafe side "
                                "by more than 10%."));
    }

    void comparisonTableSpansThePageWidth() {
        const Read r = report(analysed(4, 5));
        const QString words = run("pdftotext", {"-bbox", r.pdf, "-"});
        // The heading of the table's last column, furthest right of the words "Ratio".
        double right = 0;
        for (const auto& word :
             QRegularExpression("xMax=\"([\\d.]+)\"[^>]*>Ratio<").globalMatch(words))
            right = std::max(right, word.captured(1).toDouble());
        // The right margin is 20 mm of the 210 mm page, 3 points of padding inside the cell.
        QVERIFY2(right > 595 * 190 / 210 - 10, qPrintable(QString::number(right)));
    }

    // Where the elastic check cannot be made, the report says why once, in its own words.
    void elasticCheckThatCannotBeMadeIsExplainedOnce() {
        FrameModel zeroSpan = analysed(4, 5);
        zeroSpan.SpanLength[2] = 0;
        zeroSpan = Analysed(zeroSpan);
        ElasticSections noModulus;
        noModulus.E = 0;
        for (const auto& [m, sections, reason] :
             {std::tuple{zeroSpan, ElasticSections{}, "span 2 is 0 m"},
              std::tuple{analysed(4, 5), noModulus, "E is 0 kg/m2"}}) {
            const Read r = report(m, sections);
            QVERIFY2(!r.flat.contains("cannot be made: Elastic check"), qPrintable(r.flat));
            QCOMPARE(r.flat.count("The elastic check cannot be made: " + QString(reason)), 1);
            QCOMPARE(r.flat.count(reason), 1);
        }
    }

    // A frame with a span of 0 m or less is reported as computed, and says so in bold where the
    // report starts and above its results table, so that neither page goes out without it.
    void frameWithALengthOfZeroOrLessIsSaidToBeNoRealFrame() {
        const QString warning = "Span 2 is -4.5 m: the results describe no real frame.";
        FrameModel m = analysed(4, 5);
        m.SpanLength[2] = -4.5;
        const Read r = report(Analysed(m));
        QCOMPARE(r.flat.count(warning), 2);
        QCOMPARE(pageTexts(r).front().simplified().count(warning), 1);
        const QString results = "Approximate results " + warning + " Results (UNITS = Kg-m)";
        QVERIFY2(r.flat.contains(results), qPrintable(r.flat.left(2000)));
        QVERIFY(r.text.contains("V =-2250"));
        int bold = 0;
        for (const Fragment& f : fragments(r))
            bold += f.text.contains("the results describe no real frame") && f.bold;
        QCOMPARE(bold, 2);
        QVERIFY(!report(analysed(4, 5)).flat.contains("no real frame"));
    }

    // The moment diagram of a large frame is spread over pages at a size that can be read.
    void largeMomentDiagramIsReadableOnPaper() {
        const Read r = report(analysed(20, 20));
        const QList<int> diagramPages = pagesWith(r, true);
        QVERIFY(diagramPages.size() > 1);
        int values = 0;
        for (const Fragment& f : fragments(r))
            if (diagramPages.contains(f.page) &&
                QRegularExpression("^-?\\d+(\\.\\d+)?$").match(f.text).hasMatch()) {
                QVERIFY2(f.size >= 6, qPrintable(QString("%1 at %2 pt").arg(f.text).arg(f.size)));
                ++values;
            }
        // Most members get at least one value: 380 beams and 400 column segments.
        QVERIFY2(values > 780, qPrintable(QString::number(values)));
        // Long spans over a low storey would take sixty pages at that size; it is drawn smaller.
        const Read wide = report(Analysed(FrameOf({40, 40, 40, 40, 40}, {0.5})));
        const auto widePages = pagesWith(wide, true).size();
        QVERIFY2(widePages > 1 && widePages <= 40, qPrintable(QString::number(widePages)));
    }

    // Lateral forces only add a section of their own: a frame without them has the pages it had
    // before they existed, and one force anywhere brings the section.
    void lateralSectionOnlyWhereThereAreForces() {
        const Read without = report(analysed(4, 5));
        QCOMPARE(without.pages, 6);
        QVERIFY(!without.flat.contains("Lateral loads"));
        FrameModel loaded = analysed(4, 5);
        loaded.LateralLoad[3] = 1000;
        const Read with = report(loaded);
        QVERIFY(with.flat.contains("Lateral loads"));
        QVERIFY(with.pages > without.pages);
    }

    // The hand check of two column lines and one storey (6 m by 4 m, 1000 kg at the top), where
    // both methods give the same, as the tables show it.
    void lateralSectionGivesTheForcesBothMethodsAndTheDiagram() {
        FrameModel m = Analysed(FrameOf({6}, {4}));
        m.LateralLoad[1] = 1000;
        const Read r = report(m);
        for (const char* text : {"Lateral loads", "Lateral forces and storey shears",
                                 "Portal method", "Cantilever method", "M left / top (kg\u00B7m)",
                                 "M right / bottom (kg\u00B7m)", "Shear V (kg)", "Axial force (kg)",
                                 "Bending moment diagram, lateral loads, portal method and "
                                 "elastic"})
            QVERIFY2(r.text.contains(text), text);
        QCOMPARE(r.text.count(QRegularExpression("\\n\\s*1\\s+1000\\s+1000\\s*\\n")), 1);
        for (const char* row : {"beam 1-2\\s+1000\\s+-1000\\s+-333\\.333\\s+-500\\n",
                                "column 1\\s+-1000\\s+1000\\s+-500\\s+-333\\.333\\n",
                                "column 2\\s+-1000\\s+1000\\s+-500\\s+333\\.333\\n"})
            QVERIFY2(r.text.count(QRegularExpression(row)) == 2, row);
    }

    // A heading too long for its line wraps, and takes the room of every line it wraps into, so
    // that none of them is cut off.
    void aLongHeadingTakesTheLinesItWrapsInto() {
        ReportPages pages(nullptr, nullptr, 1, {});
        pages.Heading("Kestrum"); // the first, at the top of the page
        const double before = pages.Room();
        const QString title =
            "Bending moment diagram, envelope of all combinations, approximate and elastic";
        pages.Heading(title);
        const QFontMetricsF metrics(ReportFont(12, true));
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, pages.Area().ContentWidth(), 1000),
                                                    Qt::TextWordWrap, title);
        QVERIFY(wrapped.height() > 1.5 * metrics.lineSpacing()); // two lines at least
        const double gapAbove = 8;
        QVERIFY2(before - pages.Room() - gapAbove >= wrapped.height(),
                 qPrintable(QString("%1 for %2").arg(before - pages.Room()).arg(wrapped.height())));
    }

    // The combinations' section: their factors, each one's worst ratios with the values they set
    // against each other, and the envelope's moment diagram; as many rows for a frame of 20 by
    // 20 as for a small one.
    void combinationSectionGivesTheFactorsWorstRatiosAndTheEnvelope() {
        FrameModel m = analysed(4, 5);
        m.ImposedLoad[1][1] = m.ImposedLoad[2][3] = 800;
        const Read r = report(m);
        const QString section = r.flat.mid(r.flat.indexOf("Load combinations"));
        QVERIFY(!r.text.contains("Lateral loads"));
        for (const LoadCombination& c : En1990Combinations())
            QVERIFY2(section.contains(QString::fromStdString(c.Name)), c.Name.c_str());
        for (const char* text : {"Worst ratios, approximate against the elastic envelope",
                                 "Span moments", "M span (kg\u00B7m)", "Column axial forces",
                                 "Bending moment diagram, envelope of all combinations",
                                 "Load case: the envelope of all 7 combinations"})
            QVERIFY2(section.contains(text), text);

        FrameModel large = analysed(20, 20);
        large.ImposedLoad[3][7] = 500;
        const Read big = report(large);
        const QStringList pages = pageTexts(big);
        int first = 0;
        while (first < big.pages && !pages[first].contains("Load combinations"))
            ++first;
        // Two pages of tables at most, then the one diagram in its parts.
        const int sectionPages = big.pages - first;
        const int diagramPages =
            int(pages.filter("Bending moment diagram, envelope of all combinations").size());
        QVERIFY2(diagramPages > 0 && sectionPages - diagramPages <= 2,
                 qPrintable(QString("%1, %2").arg(sectionPages).arg(diagramPages)));
    }

    // Every member of every storey once in each method's tables of results and of ratios, the
    // tables split with their headings, and the lateral pages as black on white as the others.
    void lateralSectionOfALargeFrame() {
        const Read r = report(withLateralForce(analysed(20, 20), 500));
        const QString section = r.text.mid(r.text.indexOf("Lateral forces and storey shears"));
        QCOMPARE(section.count(QRegularExpression("beam \\d+-\\d+\\s")), 4 * 19 * 20);
        QCOMPARE(section.count(QRegularExpression("column \\d+\\s")), 4 * 20 * 20);
        QVERIFY(section.contains("Portal method (continued)"));
        for (int page : pagesWith(r, false))
            if (pageTexts(r)[page - 1].contains("Portal method")) {
                const QStringList faults = inkFaults(pageImage(r, page));
                QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join("; ")));
            }
    }

    // Each method's worst ratio of every kind, and its ratios, the unsafe ones marked in bold and
    // with a star that the note explains.
    void lateralComparisonGivesEachMethodsRatios() {
        const FrameModel m = withLateralForce(analysed(4, 5), 800);
        const Read r = report(m, {}, {}, {}); // no combinations: their ratios in bold too
        const QString section = r.flat.mid(r.flat.indexOf("Lateral loads"));
        const ElasticLoads loads = LateralLoadsOf(m);
        ElasticSolver solver;
        const ElasticResults elastic =
            solver.SolveCases(m, ElasticSections{}, std::span(&loads, 1)).front();
        QStringList ratios;
        int unsafe = 0;
        for (LateralMethod method : {LateralMethod::Portal, LateralMethod::Cantilever}) {
            const LateralComparison c = CompareLateral(SolveLateral(m, method), elastic);
            for (int kind = 0; kind < LateralKindCount; ++kind) {
                const auto worst = FindWorstRatio(c, LateralKind(kind));
                const QString text = worst
                                         ? QString::fromStdString(WorstRatioText(*worst, '.'))
                                         : QString(RatioKindName(LateralKind(kind))) + ": no ratio";
                QVERIFY2(section.contains(text), qPrintable(text));
            }
            for (int k = 1; k <= 5; ++k) {
                for (int j = 1; j < 4; ++j)
                    ratios << ratioText(c.At(LateralKind::BeamMoment, j, k), unsafe);
                for (int i = 1; i <= 4; ++i)
                    for (LateralKind kind : {LateralKind::ColumnMoment, LateralKind::ColumnShear,
                                             LateralKind::ColumnAxialForce})
                        ratios << ratioText(c.At(kind, i, k), unsafe);
            }
        }
        // The portal method leaves the interior columns between equal spans without axial force.
        QVERIFY(unsafe > 0);
        QString read;
        for (const QString& line :
             r.text.mid(r.text.indexOf("Portal method / elastic")).split('\n'))
            if (const auto row =
                    QRegularExpression("(beam|column) \\d(-\\d)?((\\s+(-|\\d+\\.\\d\\d( \\*)?))+)$")
                        .match(line);
                row.hasMatch())
                read += row.captured(3);
        QCOMPARE(read.simplified(), ratios.join(' '));
        int bold = 0;
        for (const Fragment& f : fragments(r))
            if (f.text.endsWith(" *")) {
                QVERIFY2(f.bold, qPrintable(f.text));
                ++bold;
            }
        QCOMPARE(bold, unsafe + beamLoadUnsafe(m));
        QVERIFY(section.contains("* Ratio below 0.9: the approximate value is on the unsafe side "
                                 "by more than 10%."));
    }

    // Where the lateral methods refuse the frame, the section says why, once, in its own words.
    void lateralAnalysisThatCannotBeMadeIsExplained() {
        FrameModel m = analysed(4, 5);
        m.SpanLength[3] = 0;
        m.LateralLoad[2] = 1000;
        const Read r = report(Analysed(m));
        QCOMPARE(r.flat.count("The lateral analysis cannot be made: span 3 is 0 m"), 1);
        QVERIFY(!r.flat.contains("Portal method"));
    }
};

QTEST_MAIN(FrameReportTest)
#include "FrameReportTest.moc"
