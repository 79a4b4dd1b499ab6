#include "report/FrameReport.h"

#include "diagrams/DrawDiagram.h"
#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "model/NumberText.h"
#include "preview/DrawPreview.h"
#include "widgets/PainterCanvas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

namespace kestrum {

namespace {

// The page is laid out in points.
constexpr double Mm = 72 / 25.4;
constexpr double PageWidth = 210 * Mm, PageHeight = 297 * Mm;
constexpr double MarginLeft = 20 * Mm, MarginRight = 20 * Mm, MarginTop = 18 * Mm;
constexpr double FooterTop = PageHeight - 14 * Mm; // below the content, above the bottom margin
constexpr double ContentBottom = FooterTop - 6 * Mm;
constexpr double ContentWidth = PageWidth - MarginLeft - MarginRight;
constexpr double CellPadding = 3, RowHeight = 11;
// Pixels per point of the pictures, about 180 dots per inch.
constexpr double PictureDensity = 2.5;

QFont reportFont(int points, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setPixelSize(points); // one pixel is one point on the scaled page
    font.setBold(bold);
    return font;
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Lays the report out page by page. Without a painter it only counts the pages, so that the
// footers of the second, drawing run can say how many there are.
class Pages {
public:
    Pages(QPainter* painter, QPagedPaintDevice* device, int total, QString footer)
        : painter_(painter), device_(device), total_(total), footer_(std::move(footer)) {}

    int Count() const { return page_; }

    void Heading(const QString& s) {
        ensure(18 + 13 + 7 * RowHeight); // never alone at the foot of a page
        y_ += page_ == 1 && y_ == MarginTop ? 0 : 8;
        line(s, reportFont(12, true), 18);
    }

    // Text wrapped to the width, in as many lines as it takes.
    void Paragraph(const QString& s) {
        const QFont font = reportFont(9);
        const QRectF needed = QFontMetricsF(font).boundingRect(
            QRectF(0, 0, ContentWidth, PageHeight), Qt::TextWordWrap, s);
        const double lines =
            std::max(1.0, std::ceil(needed.height() / QFontMetricsF(font).lineSpacing()));
        line(s, font, 13 * lines);
    }

    // The table with row 0 and column 0 as headings, repeated on every part of it.
    void Table(const TextTable& table, const QString& caption) {
        const QFont font = reportFont(8);
        const QFontMetricsF metrics(font);
        std::vector<double> widths(table.ColCount(), 0.0);
        for (int c = 0; c < table.ColCount(); ++c)
            for (int r = 0; r < table.RowCount(); ++r)
                widths[c] = std::max(widths[c], metrics.horizontalAdvance(text(table.Cell(c, r))) +
                                                    2 * CellPadding);
        // Column groups that fit the width, each after the heading column.
        std::vector<std::pair<int, int>> groups;
        for (int first = 1; first < table.ColCount();) {
            int last = first;
            double used = widths[0] + widths[first];
            while (last + 1 < table.ColCount() && used + widths[last + 1] <= ContentWidth)
                used += widths[++last];
            groups.push_back({first, last});
            first = last + 1;
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const auto [first, last] = groups[g];
            QString title = caption;
            if (groups.size() > 1)
                title += QString(", part %1 of %2").arg(g + 1).arg(groups.size());
            for (int row = 1; row < table.RowCount();) {
                // The caption, the heading row and at least the first group of rows together.
                ensure(13 + RowHeight * (1 + groupEnd(table, row) - row));
                line(row == 1 ? title : title + " (continued)", reportFont(9, true), 13);
                tableRow(table, widths, first, last, 0, font, true);
                for (int end; row < table.RowCount(); row = end) {
                    end = groupEnd(table, row);
                    if (y_ + (end - row) * RowHeight > ContentBottom)
                        break;
                    while (row < end)
                        tableRow(table, widths, first, last, row++, font, false);
                }
                if (row < table.RowCount())
                    NewPage();
            }
            y_ += 6;
        }
    }

    // A picture drawn width x height points large, or the reason it cannot be drawn.
    void Picture(double width, double height, const std::function<QImage()>& draw) {
        ensure(height);
        if (painter_) {
            try {
                painter_->drawImage(QRectF(MarginLeft, y_, width, height), draw());
            } catch (const std::exception& e) {
                painter_->setFont(reportFont(9));
                painter_->drawText(QRectF(MarginLeft, y_, width, height),
                                   Qt::AlignCenter | Qt::TextWordWrap,
                                   "This picture cannot be drawn: " + QString::fromUtf8(e.what()));
            }
        }
        y_ += height + 6;
    }

    double Room() const { return ContentBottom - y_; }

    void NewPage() {
        footer();
        if (device_)
            device_->newPage();
        ++page_;
        y_ = MarginTop;
    }

    void Finish() { footer(); }

private:
    // Rows after one with a heading belong to it: the end of the group that starts at row.
    static int groupEnd(const TextTable& table, int row) {
        int end = row + 1;
        while (end < table.RowCount() && table.Cell(0, end).empty())
            ++end;
        return end;
    }

    void ensure(double height) {
        if (y_ + height > ContentBottom && y_ > MarginTop)
            NewPage();
    }

    void line(const QString& s, const QFont& font, double height) {
        ensure(height);
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(MarginLeft, y_, ContentWidth, height),
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, s);
        }
        y_ += height;
    }

    void tableRow(const TextTable& table, const std::vector<double>& widths, int first, int last,
                  int row, const QFont& font, bool heading) {
        if (painter_) {
            painter_->setFont(font);
            double x = MarginLeft;
            double right = x + widths[0];
            for (int c = first; c <= last; ++c)
                right += widths[c];
            if (heading)
                painter_->fillRect(QRectF(x, y_, right - x, RowHeight), QColor(0xE8E8E8));
            painter_->setPen(QColor(0xB0B0B0));
            painter_->drawLine(QPointF(x, y_ + RowHeight), QPointF(right, y_ + RowHeight));
            painter_->setPen(Qt::black);
            const auto cell = [&](int c) {
                const QRectF box(x + CellPadding, y_, widths[c] - 2 * CellPadding, RowHeight);
                painter_->drawText(box,
                                   Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                                   text(table.Cell(c, row)));
                x += widths[c];
            };
            cell(0);
            for (int c = first; c <= last; ++c)
                cell(c);
        }
        y_ += RowHeight;
    }

    void footer() {
        if (!painter_)
            return;
        painter_->setFont(reportFont(8));
        painter_->setPen(QColor(0x404040));
        painter_->drawLine(QPointF(MarginLeft, FooterTop),
                           QPointF(PageWidth - MarginRight, FooterTop));
        const QRectF area(MarginLeft, FooterTop + 2, ContentWidth, 12);
        painter_->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, footer_);
        painter_->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                           QString("Page %1 of %2").arg(page_).arg(total_));
    }

    QPainter* painter_;
    QPagedPaintDevice* device_;
    int total_;
    QString footer_;
    int page_ = 1;
    double y_ = MarginTop;
};

QString between(int from) {
    return text(FormatInteger(from) + " to " + FormatInteger(from + 1));
}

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

// The picture as the main window shows it, at its designed size.
QImage previewPicture(const FrameModel& m) {
    QImage image(542, 424, QImage::Format_RGB32);
    QPainter painter(&image);
    CanvasState state;
    state.font = QFont("MS Sans Serif", 8);
    state.brushColor = Qt::black;
    PainterCanvas canvas(painter, state);
    DrawPreview(m, canvas, image.width(), image.height());
    return image;
}

QImage momentPicture(const FrameModel& m, DiagramAnalysis analysis, double width, double height) {
    QImage image(int(width * PictureDensity), int(height * PictureDensity), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CanvasState state;
    state.font = reportFont(int(7 * PictureDensity));
    PainterCanvas canvas(painter, state);
    DrawDiagram(m, Diagrams(m, analysis, DiagramQuantity::Moment), DiagramQuantity::Moment,
                ElasticSections{}, canvas, image.width(), image.height());
    return image;
}

QString number(double v) {
    return text(FormatNumber(v));
}

// The elastic results beside the approximate ones, row by row, a member's heading on its first.
TextTable comparisonTable(const std::vector<ComparisonRow>& rows) {
    TextTable t(5, int(rows.size()) + 1);
    const char* headings[] = {"Storey, member", "Quantity", "Approximate", "Elastic", "Ratio"};
    for (int c = 0; c < 5; ++c)
        t.SetCell(c, 0, headings[c]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ComparisonRow& r = rows[i];
        const int row = int(i) + 1;
        if (i == 0 || r.Storey != rows[i - 1].Storey || r.Member != rows[i - 1].Member)
            t.SetCell(0, row, FormatInteger(r.Storey) + ", " + r.Member);
        t.SetCell(1, row, r.Quantity);
        if (r.Approximate)
            t.SetCell(2, row, FormatShortNumber(*r.Approximate, DecimalMark));
        t.SetCell(3, row, FormatShortNumber(r.Elastic, DecimalMark));
        t.SetCell(4, row, r.Ratio ? FormatRatio(*r.Ratio, DecimalMark) : "-");
    }
    return t;
}

// The elastic check with the default sections: the sections, the worst ratio of each kind and the
// comparison table; or why it cannot be made. Says whether it could.
bool elasticCheck(Pages& pages, const FrameModel& m) {
    const ElasticSections sections;
    pages.Heading("Elastic check");
    ElasticResults elastic;
    try {
        elastic = SolveElastic(m, sections);
    } catch (const std::exception& e) {
        pages.Paragraph("The elastic check cannot be made: " + QString::fromUtf8(e.what()));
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
    pages.Table(comparisonTable(ComparisonRows(comparison, elastic)), "Comparison");
    return true;
}

void layOut(Pages& pages, const FrameModel& m, const TextTable& results) {
    pages.Heading("Kestrum Project: frame report");
    pages.Paragraph(QString("%1 column lines, %2 storeys. Lengths in m, loads in kg/m, forces in "
                            "kg, moments in kg\u00B7m.")
                        .arg(m.AxisCount)
                        .arg(m.StoreyCount));
    pages.Heading("Inputs");
    pages.Table(spanTable(m), "Spans");
    pages.Table(heightTable(m), "Storey heights");
    pages.Table(loadTable(m), "Loads (kg/m)");
    pages.Heading("Preview");
    pages.Picture(542 * 0.6, 424 * 0.6, [&] { return previewPicture(m); });
    pages.Heading("Approximate results");
    pages.Table(results, "Results (UNITS = Kg-m)");
    const bool elastic = elasticCheck(pages, m);
    pages.NewPage();
    pages.Heading(elastic ? "Bending moment diagram, approximate and elastic"
                          : "Bending moment diagram, approximate");
    const double height = std::min(pages.Room() - 6, ContentWidth * 1.2);
    const DiagramAnalysis analysis = elastic ? DiagramAnalysis::Both : DiagramAnalysis::Approximate;
    pages.Picture(ContentWidth, height,
                  [&] { return momentPicture(m, analysis, ContentWidth, height); });
    pages.Finish();
}

} // namespace

void RenderFrameReport(const FrameModel& model, const TextTable& results, const QDate& date,
                       QPagedPaintDevice& device) {
    const QString footer =
        QString("Kestrum %1, %2").arg(KESTRUM_VERSION, date.toString(Qt::ISODate));
    Pages counting(nullptr, nullptr, 0, footer);
    layOut(counting, model, results);

    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&device);
    const double scale = device.width() / PageWidth;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Pages drawing(&painter, &device, counting.Count(), footer);
    layOut(drawing, model, results);
}

QByteArray FrameReportPdf(const FrameModel& model, const TextTable& results, const QDate& date) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle("Kestrum frame report");
        writer.setCreator(QString("Kestrum %1").arg(KESTRUM_VERSION));
        RenderFrameReport(model, results, date, writer);
    }
    return pdf;
}

} // namespace kestrum
