/*
 * Builds the frame's report by running one layout twice: first into a ReportPages without a
 * painter, which only counts pages, then into one that paints on the device, so that the footers
 * can give the total. layOut fixes the order of the sections and hands the same ReportPages from
 * one to the next, each going on where the last one stopped. The elastic check says whether it
 * succeeded, and the moment diagram takes in the elastic analysis only if it did. As the total
 * comes from the first pass, nothing that takes up room may depend on whether a painter is there.
 */
#include "report/FrameReport.h"

#include "diagrams/DrawDiagram.h"
#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "model/NonPositiveLength.h"
#include "numeric/NumberText.h"
#include "preview/DrawPreview.h"
#include "report/CombinationPages.h"
#include "report/DiagramPages.h"
#include "report/LateralPages.h"
#include "report/PaperCanvas.h"
#include "report/ReportPages.h"
#include "widgets/PainterCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <exception>

namespace kestrum {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Names a span after the two column lines it joins: between(2) gives "2 to 3".
QString between(int from) {
    return text(FormatInteger(from) + " to " + FormatInteger(from + 1));
}

// Cells are addressed by column, then row. Spans count from 1 and row 0 holds the headings, so
// span j stands on row j: 4 column lines give 3 spans and a table of 4 rows.
TextTable spanTable(const FrameModel& m) {
    TextTable t(2, m.AxisCount);
    t.SetCell(0, 0, "Span");
    t.SetCell(1, 0, "Length (m)");
    for (int j = 1; j < m.AxisCount; ++j) {
        t.SetCell(0, j, between(j).toStdString());
        t.SetCell(1, j, FormatNumber(m.SpanLength[j]));
    }
    return t;
}

TextTable heightTable(const FrameModel& m) {
    TextTable t(2, m.StoreyCount + 1);
    t.SetCell(0, 0, "Storey");
    t.SetCell(1, 0, "Height (m)");
    for (int k = 1; k <= m.StoreyCount; ++k) {
        t.SetCell(0, k, FormatInteger(k));
        t.SetCell(1, k, FormatNumber(m.StoreyHeight[k]));
    }
    return t;
}

// One column for each span and one row for each storey, with row 0 and column 0 for the headings.
// Many spans make the table wide; ReportPages::Table then splits it and repeats the storey column
// in each part.
TextTable loadTable(const FrameModel& m) {
    TextTable t(m.AxisCount, m.StoreyCount + 1);
    t.SetCell(0, 0, "Storey");
    for (int j = 1; j < m.AxisCount; ++j)
        t.SetCell(j, 0, between(j).toStdString());
    for (int k = 1; k <= m.StoreyCount; ++k) {
        t.SetCell(0, k, FormatInteger(k));
        for (int j = 1; j < m.AxisCount; ++j)
            t.SetCell(j, k, FormatNumber(m.BeamLoad[j][k]));
    }
    return t;
}

// The picture as the main window shows it, at its designed size, in ink on paper.
QImage previewPicture(const FrameModel& m) {
    QImage image(542, 424, QImage::Format_RGB32);
    QPainter painter(&image);
    // This state goes straight to the screen canvas, so its black brush stays black; PaperCanvas
    // swaps only the colours that are set through it while DrawPreview runs.
    CanvasState state;
    state.font = QFont("MS Sans Serif", 8);
    state.brushColor = Qt::black;
    PainterCanvas screen(painter, state);
    PaperCanvas canvas(screen);
    DrawPreview(m, canvas, image.width(), image.height());
    return image;
}

QString number(double v) {
    return text(FormatNumber(v));
}

// A row without a ratio is never marked, and a ratio equal to UnsafeRatio is not marked either.
// The star, the bold row and the note under the table all rest on this one test.
bool unsafe(const ComparisonRow& row) {
    return row.Ratio && *row.Ratio < UnsafeRatio;
}

// The elastic results beside the approximate ones, row by row, a member's heading on its first;
// a ratio on the unsafe side followed by a star.
TextTable comparisonTable(const std::vector<ComparisonRow>& rows) {
    TextTable t(5, int(rows.size()) + 1);
    const char* headings[] = {"Storey, member", "Quantity", "Approximate", "Elastic", "Ratio"};
    for (int c = 0; c < 5; ++c)
        t.SetCell(c, 0, headings[c]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ComparisonRow& r = rows[i];
        const int row = int(i) + 1;
        // The heading is left empty on a member's later rows. That is also what ReportPages::Table
        // goes by to keep rows together, so a member's rows stay on one page and share one rule
        // below them.
        if (i == 0 || r.Storey != rows[i - 1].Storey || r.Member != rows[i - 1].Member)
            t.SetCell(0, row, FormatInteger(r.Storey) + ", " + r.Member);
        t.SetCell(1, row, QuantityText(r.Quantity, r.IsMoment));
        // Without an approximate value the cell stays empty; the elastic value on the same row is
        // printed in any case.
        if (r.Approximate)
            t.SetCell(2, row, FormatShortNumber(*r.Approximate, DecimalMark));
        t.SetCell(3, row, FormatShortNumber(r.Elastic, DecimalMark));
        t.SetCell(4, row, RatioText(r.Ratio, DecimalMark) + (unsafe(r) ? " *" : ""));
    }
    return t;
}

// The elastic check with the frame's sections: the sections, the worst ratio of each kind and the
// comparison table; or why it cannot be made. Says whether it could.
bool elasticCheck(ReportPages& pages, const FrameModel& m, const ElasticSections& sections) {
    // The heading goes out before the solver is tried, so that a refusal has its place in the
    // report and is explained under it.
    pages.Heading("Elastic check");
    ElasticResults elastic;
    try {
        elastic = SolveElastic(m, sections);
    } catch (const std::exception& e) {
        pages.Paragraph("The elastic check cannot be made: " + MessageAfter(e, "Elastic check: "));
        // The caller goes on with the report after this; only the elastic part of the moment
        // diagram is dropped.
        return false;
    }
    pages.Paragraph(QString("Sections: E = %1 kg/m\u00B2; beams A = %2 m\u00B2, I = %3 m\u2074; "
                            "columns A = %4 m\u00B2, I = %5 m\u2074; axial deformation %6.")
                        .arg(number(sections.E), number(sections.BeamArea),
                             number(sections.BeamInertia), number(sections.ColumnArea),
                             number(sections.ColumnInertia),
                             sections.AxialDeformation ? "on" : "off"));
    pages.Paragraph("Ratio = approximate / elastic; below 0.9 the quick method is on the unsafe "
                    "side by more than 10%.");
    const ElasticComparison comparison = CompareWithApproximate(m, elastic);
    for (int kind = 0; kind < RatioKindCount; ++kind) {
        const auto worst = FindWorstRatio(comparison, RatioKind(kind));
        pages.Paragraph(worst ? text(WorstRatioText(*worst, DecimalMark))
                              : QString(RatioKindName(RatioKind(kind))) + ": no ratio");
    }
    const std::vector<ComparisonRow> rows = ComparisonRows(comparison, elastic);
    TableLook look;
    look.fullWidth = true;
    // Table row 0 is the heading, so table row 1 is rows[0]. ReportPages asks this only for rows
    // from 1 on, as it takes row 0 as bold before asking, and the index cannot fall below 0. The
    // lambda refers to rows, which lives until the table has been laid out.
    look.bold = [&](int row) { return unsafe(rows[std::size_t(row - 1)]); };
    pages.Table(comparisonTable(rows), "Comparison", look);
    if (std::any_of(rows.begin(), rows.end(), unsafe))
        pages.Paragraph("* Ratio below " + number(UnsafeRatio) +
                        ": the approximate value is on the unsafe side by more than 10%.");
    return true;
}

void momentDiagram(ReportPages& pages, const FrameModel& m, const ElasticSections& sections,
                   bool elastic) {
    try {
        CheckDiagramFrame(m);
    } catch (const std::exception&) {
        // The elastic check stops at the same span or storey and has said which.
        pages.Heading("Bending moment diagram");
        pages.Paragraph("The moment diagram cannot be drawn for the same reason.");
        return;
    }
    // The diagram is still worth drawing when the elastic solution failed, but then with the
    // approximate analysis alone, and the title below follows the same flag.
    const DiagramAnalysis analysis = elastic ? DiagramAnalysis::Both : DiagramAnalysis::Approximate;
    DiagramPages(pages, m, sections, Diagrams(m, analysis, DiagramQuantity::Moment, sections),
                 DiagramQuantity::Moment,
                 elastic ? "Bending moment diagram, approximate and elastic"
                         : "Bending moment diagram, approximate");
}

// Runs once for counting and once for drawing with the same arguments. Each section must use the
// same height in both runs, or the "of N" in the footers would not match the pages.
void layOut(ReportPages& pages, const FrameModel& m, const ElasticSections& sections,
            std::span<const LoadCombination> combinations, LateralMethod method,
            const TextTable& results, const QString& frameFile, const QDate& date) {
    pages.Heading("Kestrum Project: frame report");
    // The two names are left empty on purpose of the layout: TitleBlock draws a line to write on
    // where a value is empty, which is also why an unsaved frame gets words instead of an empty
    // file name.
    pages.TitleBlock({{"Frame file:", frameFile.isEmpty() ? QString("unsaved frame") : frameFile},
                      {"Date:", date.toString(Qt::ISODate)},
                      {"Program:", QString("Kestrum %1").arg(KESTRUM_VERSION)},
                      {"Prepared by:", {}},
                      {"Checked by:", {}}});
    pages.Paragraph(QString("%1 column lines, %2 storeys. Lengths in m, loads in kg/m, forces in "
                            "kg, moments in kg\u00B7m.")
                        .arg(m.AxisCount)
                        .arg(m.StoreyCount));
    // A frame with a length of 0 m or less is computed as it stands; the first page and the
    // results' page say what that is worth.
    const QString warning = text(NoRealFrameWarning(m));
    if (!warning.isEmpty())
        pages.Paragraph(warning, true);
    pages.Heading("Inputs");
    pages.Table(spanTable(m), "Spans");
    pages.Table(heightTable(m), "Storey heights");
    pages.Table(loadTable(m), "Loads (kg/m)");
    pages.Heading("Preview");
    // The counting run skips the costly painting of the preview and passes an empty image. That
    // does not move anything, because Picture takes its height from the size given and calls the
    // function only when there is a painter.
    const QImage preview = pages.Drawing() ? previewPicture(m) : QImage();
    pages.Picture(542 * 0.6, 424 * 0.6, [&](QPainter& painter) {
        painter.drawImage(QRectF(0, 0, 542 * 0.6, 424 * 0.6), preview);
    });
    pages.Heading("Approximate results");
    if (!warning.isEmpty())
        pages.Paragraph(warning, true);
    pages.Table(results, "Results (UNITS = Kg-m)");
    // The elastic check is an argument here, so it runs and writes its pages before momentDiagram
    // starts. The report's order rests on that as much as the flag it returns.
    momentDiagram(pages, m, sections, elasticCheck(pages, m, sections));
    if (HasLateralLoads(m))
        LateralPages(pages, m, sections);
    if (HasCombinedLoads(m))
        CombinationPages(pages, m, sections, combinations, method);
    // A page's footer is drawn when the page is left; the last page is never left, so it needs
    // this call.
    pages.Finish();
}

} // namespace

void RenderFrameReport(const FrameModel& model, const ElasticSections& sections,
                       std::span<const LoadCombination> combinations, LateralMethod method,
                       const TextTable& results, const std::string& frameFile, const QDate& date,
                       QPagedPaintDevice& device) {
    const QString file = QString::fromStdString(frameFile);
    const QString footer =
        QString("Kestrum %1, %2").arg(KESTRUM_VERSION, date.toString(Qt::ISODate));
    // With no painter and no device nothing is drawn, so the total of 0 is never printed; only
    // Count() is wanted from this object.
    ReportPages counting(nullptr, nullptr, 0, footer);
    layOut(counting, model, sections, combinations, method, results, file, date);

    // Size, orientation and margins must be set before the painter starts on the device to hold
    // for the first page. Later pages get their orientation in ReportPages::NewPage.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    // ReportPages keeps its own margins and measures from the paper's corner, so the device must
    // not add any.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&device);
    // Turns points into device pixels, so that the layout is the same at any resolution. At 300
    // dots per inch this is about 2480 / 595 = 4.17. It is taken once on a portrait page and holds
    // for landscape ones too, as width and paper turn together.
    const double scale = device.width() / A4(QPageLayout::Portrait).width;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ReportPages drawing(&painter, &device, counting.Count(), footer);
    layOut(drawing, model, sections, combinations, method, results, file, date);
}

QByteArray FrameReportPdf(const FrameModel& model, const ElasticSections& sections,
                          std::span<const LoadCombination> combinations, LateralMethod method,
                          const TextTable& results, const std::string& frameFile,
                          const QDate& date) {
    // The buffer writes into pdf, so pdf is declared first and outlives it. The inner block ends
    // the writer before pdf is returned, so that nothing of the document is still to be written.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle("Kestrum frame report");
        writer.setCreator(QString("Kestrum %1").arg(KESTRUM_VERSION));
        RenderFrameReport(model, sections, combinations, method, results, frameFile, date, writer);
    }
    return pdf;
}

} // namespace kestrum
