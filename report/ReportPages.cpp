/*
 * Lays out headings, paragraphs, tables and pictures one below the other on A4 pages, with y_ as
 * the place where the next piece begins. Each piece first asks ensure for its height, which may
 * start a new page, then draws if there is a painter, and moves y_ on by the same amount either
 * way. A run without a painter therefore breaks its pages just as a drawing run does and can be
 * used to count them. Footers are drawn on leaving a page, so Finish must be the last call.
 */
#include "report/ReportPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace kestrum {

namespace {

// Lengths here and in the whole layout are in points, which the caller's scaling of the painter
// turns into device pixels.
constexpr double CellPadding = 3, RowHeight = 11;
constexpr double FieldHeight = 16, FieldLabelWidth = 80;
// Rules thick enough to come out black, not grey, from a printer.
constexpr double ThinRule = 0.5, HeavyRule = 0.8;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Rows after one with a heading belong to it: the end of the group that starts at row.
int groupEnd(const TextTable& table, int row) {
    // The row itself is taken without a look at its heading, so the result is at least row + 1.
    // With headings "1", "", "", "2" on rows 1 to 4, the group that starts at row 1 ends at 4, the
    // first row not in it.
    int end = row + 1;
    while (end < table.RowCount() && table.Cell(0, end).empty())
        ++end;
    return end;
}

} // namespace

// Takes the name of the check off the front of a message, so that it can follow a sentence that
// has already said it: "Elastic check: no solution" becomes "no solution". A message that does not
// begin with it is kept whole. The views point into the exception's own text, which is copied
// before returning.
QString MessageAfter(const std::exception& e, std::string_view check) {
    const std::string_view message = e.what();
    const std::string_view said =
        message.starts_with(check) ? message.substr(check.size()) : message;
    return QString::fromUtf8(said.data(), qsizetype(said.size()));
}

QFont ReportFont(int points, bool bold) {
    QFont font("DejaVu Sans");
    font.setPixelSize(points); // one pixel is one point on the scaled page
    font.setBold(bold);
    return font;
}

double PageArea::FooterTop() const {
    return height - 14 * Mm;
}

// The content ends 14 + 6 = 20 mm above the paper's edge: 277 mm from the top on a portrait page,
// 190 mm on a landscape one.
double PageArea::ContentBottom() const {
    return FooterTop() - 6 * Mm;
}

PageArea A4(QPageLayout::Orientation orientation) {
    constexpr double Short = 210 * Mm, Long = 297 * Mm;
    return orientation == QPageLayout::Portrait ? PageArea{Short, Long} : PageArea{Long, Short};
}

// A null painter and device make a run that only counts. The first page is taken as portrait, so a
// device passed in must already be set that way.
ReportPages::ReportPages(QPainter* painter, QPagedPaintDevice* device, int total, QString footer)
    : painter_(painter), device_(device), total_(total), footer_(std::move(footer)),
      area_(A4(QPageLayout::Portrait)) {}

void ReportPages::Heading(const QString& s) {
    const QFont font = ReportFont(12, true);
    const double height = HeadingLine * lineCount(s, font);
    // Room for the heading, a caption line of 13 and seven table rows, 13 + 7 * 11 = 90 points
    // below the heading. If that is not left, the heading moves to the next page with what follows
    // it.
    ensure(height + 13 + 7 * RowHeight); // never alone at the foot of a page
    // Every heading has a gap of 8 above it except one at the very top of the first page.
    y_ += page_ == 1 && y_ == MarginTop ? 0 : 8;
    line(s, font, height);
}

void ReportPages::Paragraph(const QString& s, bool bold) {
    const QFont font = ReportFont(9, bold);
    line(s, font, 13 * lineCount(s, font));
}

// Counts the lines the text takes when wrapped to the page's present width, and gives 1 even for
// an empty text. The metrics do not come from the painter, so the counting and the drawing run
// measure alike.
double ReportPages::lineCount(const QString& s, const QFont& font) const {
    const QRectF needed = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, area_.ContentWidth(), area_.height), Qt::TextWordWrap, s);
    return std::max(1.0, std::ceil(needed.height() / QFontMetricsF(font).lineSpacing()));
}

void ReportPages::TitleBlock(const std::vector<std::pair<QString, QString>>& fields) {
    const double height = FieldHeight * double(fields.size());
    ensure(height);
    if (painter_) {
        const double left = MarginLeft, right = MarginLeft + area_.ContentWidth();
        painter_->setPen(QPen(Qt::black, HeavyRule));
        painter_->setBrush(Qt::NoBrush);
        painter_->drawRect(QRectF(left, y_, right - left, height));
        double y = y_;
        for (const auto& [label, value] : fields) {
            painter_->setPen(Qt::black);
            painter_->setFont(ReportFont(9, true));
            painter_->drawText(QRectF(left + 6, y, FieldLabelWidth, FieldHeight),
                               Qt::AlignLeft | Qt::AlignVCenter, label);
            painter_->setFont(ReportFont(9));
            const double valueLeft = left + 6 + FieldLabelWidth;
            // An empty value gets a thin line to write on by hand, 4 points above the field's
            // foot.
            if (value.isEmpty())
                rule(valueLeft, right - 12, y + FieldHeight - 4, ThinRule);
            else
                painter_->drawText(QRectF(valueLeft, y, right - valueLeft, FieldHeight),
                                   Qt::AlignLeft | Qt::AlignVCenter, value);
            y += FieldHeight;
        }
    }
    y_ += height + 6;
}

void ReportPages::Table(const TextTable& table, const QString& caption, const TableLook& look) {
    const QFontMetricsF metrics(ReportFont(8)), boldMetrics(ReportFont(8, true));
    std::vector<double> widths(table.ColCount(), 0.0);
    for (int c = 0; c < table.ColCount(); ++c)
        for (int r = 0; r < table.RowCount(); ++r) {
            // Must pick the bold rows as tableRow does: bold text is wider, and a column measured
            // in the normal font could be too narrow for it.
            const bool bold = r == 0 || (look.bold && look.bold(r));
            widths[c] =
                std::max(widths[c],
                         (bold ? boldMetrics : metrics).horizontalAdvance(text(table.Cell(c, r))) +
                             2 * CellPadding);
        }
    const double contentWidth = area_.ContentWidth();
    const double natural = std::accumulate(widths.begin(), widths.end(), 0.0);
    // Shares the spare width equally: with 500 points to fill and 5 columns that need 400, each
    // gets 20 more.
    if (look.fullWidth && natural < contentWidth)
        for (double& width : widths)
            width += (contentWidth - natural) / double(widths.size());
    // Column groups that fit the width, each after the heading column.
    std::vector<std::pair<int, int>> groups;
    // Column 0 is counted in every group because it is printed again in each. A group takes its
    // first column without a test, so the loop always moves on, even past a column wider than the
    // page. With 480 points, a heading column of 60 and others of 100, four fit (460) and the
    // fifth starts the next part.
    for (int first = 1; first < table.ColCount();) {
        int last = first;
        double used = widths[0] + widths[first];
        while (last + 1 < table.ColCount() && used + widths[last + 1] <= contentWidth)
            used += widths[++last];
        groups.push_back({first, last});
        first = last + 1;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto [first, last] = groups[g];
        QString title = caption;
        if (groups.size() > 1)
            title += QString(", part %1 of %2").arg(g + 1).arg(groups.size());
        // Each turn prints one page's share of the rows, with caption and heading row above it.
        // Row 0 is that heading row, so the count starts at 1.
        for (int row = 1; row < table.RowCount();) {
            // The caption, the heading row and at least the first group of rows together.
            ensure(13 + RowHeight * (1 + groupEnd(table, row) - row));
            line(row == 1 ? title : title + " (continued)", ReportFont(9, true), 13);
            tableRow(table, widths, first, last, 0, look);
            for (int end; row < table.RowCount(); row = end) {
                end = groupEnd(table, row);
                // A group is tested as a whole before any of its rows is drawn, so that a member
                // or storey is not cut in two by the end of a page.
                if (y_ + (end - row) * RowHeight > area_.ContentBottom())
                    break;
                while (row < end)
                    tableRow(table, widths, first, last, row++, look);
            }
            if (row < table.RowCount())
                NewPage();
        }
        y_ += 6;
    }
}

// Only a drawing run calls draw, with the origin moved to the picture's top left corner; the
// height is taken up in either case, so draw must keep to the size given here.
void ReportPages::Picture(double width, double height, const std::function<void(QPainter&)>& draw) {
    ensure(height);
    if (painter_) {
        painter_->save();
        try {
            painter_->translate(MarginLeft, y_);
            draw(*painter_);
            painter_->restore();
        } catch (const std::exception& e) {
            // The painter goes back to page coordinates before the message is drawn in the
            // picture's place, and the report goes on after it.
            painter_->restore();
            painter_->setFont(ReportFont(9));
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(MarginLeft, y_, width, height),
                               Qt::AlignCenter | Qt::TextWordWrap,
                               "This picture cannot be drawn: " + QString::fromUtf8(e.what()));
        }
    }
    y_ += height + 6;
}

void ReportPages::NewPage(QPageLayout::Orientation orientation) {
    // Must come first: the footer needs the number and the size of the page being left, and both
    // change below.
    footer();
    if (device_) {
        // The orientation applies to the page that newPage starts, so it has to be set before that
        // call.
        device_->setPageOrientation(orientation);
        device_->newPage();
    }
    area_ = A4(orientation);
    ++page_;
    y_ = MarginTop;
}

void ReportPages::Finish() {
    footer();
}

void ReportPages::ensure(double height) {
    // At the top of a page nothing is gained by another break, so a piece taller than the page
    // stays where it is and no blank page is left before it.
    if (y_ + height > area_.ContentBottom() && y_ > MarginTop)
        NewPage();
}

void ReportPages::line(const QString& s, const QFont& font, double height) {
    ensure(height);
    if (painter_) {
        painter_->setFont(font);
        painter_->setPen(Qt::black);
        painter_->drawText(QRectF(MarginLeft, y_, area_.ContentWidth(), height),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, s);
    }
    y_ += height;
}

// A rule under the heading row and under each group of rows; no shading, which a printer
// turns into a grey that swallows the text.
void ReportPages::tableRow(const TextTable& table, const std::vector<double>& widths, int first,
                           int last, int row, const TableLook& look) {
    if (painter_) {
        const bool heading = row == 0;
        painter_->setFont(ReportFont(8, heading || (look.bold && look.bold(row))));
        double x = MarginLeft;
        double right = x + widths[0];
        for (int c = first; c <= last; ++c)
            right += widths[c];
        // From the last row of a group groupEnd gives just the next row, so only that row gets a
        // rule. For a group on rows 1 to 3 it gives 4 each time, and 4 = row + 1 holds for row 3
        // alone.
        if (heading || groupEnd(table, row) == row + 1)
            rule(x, right, y_ + RowHeight, heading ? HeavyRule : ThinRule);
        painter_->setPen(Qt::black);
        // Each call moves x on by the width of its column, so cells must be drawn from left to
        // right, column 0 first. Text in column 0 is set to the left, numbers to the right.
        const auto cell = [&](int c) {
            const QRectF box(x + CellPadding, y_, widths[c] - 2 * CellPadding, RowHeight);
            painter_->drawText(box, Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                               text(table.Cell(c, row)));
            x += widths[c];
        };
        cell(0);
        for (int c = first; c <= last; ++c)
            cell(c);
    }
    y_ += RowHeight;
}

// Needs a painter, which its callers have checked. It leaves its own pen behind, so they set the
// pen again before drawing text.
void ReportPages::rule(double x1, double x2, double y, double width) {
    painter_->setPen(QPen(Qt::black, width));
    painter_->drawLine(QPointF(x1, y), QPointF(x2, y));
}

void ReportPages::footer() {
    if (!painter_)
        return;
    const double top = area_.FooterTop();
    rule(MarginLeft, MarginLeft + area_.ContentWidth(), top, ThinRule);
    painter_->setFont(ReportFont(8));
    painter_->setPen(Qt::black);
    // Both texts share this one box, the program and date at its left end and the page number at
    // its right.
    const QRectF area(MarginLeft, top + 2, area_.ContentWidth(), 12);
    painter_->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, footer_);
    painter_->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                       QString("Page %1 of %2").arg(page_).arg(total_));
}

} // namespace kestrum
