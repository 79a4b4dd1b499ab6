#pragma once

// The report's page layout: headings, paragraphs, tables and pictures set one after another in
// black on white A4 pages, a new page wherever the next item does not fit.

#include "model/TextTable.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace kestrum {

// The page is laid out in points.
inline constexpr double Mm = 72 / 25.4;
inline constexpr double MarginLeft = 20 * Mm, MarginRight = 20 * Mm, MarginTop = 18 * Mm;
// The height of each line of a heading, wrapped to as many lines as it takes.
inline constexpr double HeadingLine = 18;

// The text font at a size in points.
QFont ReportFont(int points, bool bold = false);

// The size of an A4 page turned one way, and the area its content may fill.
struct PageArea {
    double width, height;
    double ContentWidth() const { return width - MarginLeft - MarginRight; }
    double FooterTop() const; // below the content, above the bottom margin
    double ContentBottom() const;
};
PageArea A4(QPageLayout::Orientation orientation);

// The message of a failed check without the check's name in front, where the report's own
// sentence names it.
QString MessageAfter(const std::exception& e, std::string_view check);

// How a table is set beyond its cells.
struct TableLook {
    bool fullWidth = false;                 // columns widened to fill the content width
    std::function<bool(int row)> bold = {}; // rows set in bold
};

// Lays the report out page by page. Without a painter it only counts the pages, so that the
// footers of the second, drawing run can say how many there are.
class ReportPages {
public:
    ReportPages(QPainter* painter, QPagedPaintDevice* device, int total, QString footer);

    int Count() const { return page_; }
    bool Drawing() const { return painter_ != nullptr; }
    const PageArea& Area() const { return area_; }
    // The room left on the page below what is set.
    double Room() const { return area_.ContentBottom() - y_; }

    void Heading(const QString& s);
    // Text wrapped to the width, in as many lines as it takes.
    void Paragraph(const QString& s, bool bold = false);
    // A boxed block of labelled fields; a field without a value is a line to write on.
    void TitleBlock(const std::vector<std::pair<QString, QString>>& fields);
    // The table with row 0 and column 0 as headings, repeated on every part of it.
    void Table(const TextTable& table, const QString& caption, const TableLook& look = {});
    // A picture width x height points large, drawn by draw with the painter's origin at its
    // top-left corner, or the reason it cannot be drawn.
    void Picture(double width, double height, const std::function<void(QPainter&)>& draw);

    void NewPage(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    void Finish();

private:
    void ensure(double height);
    // The lines the text wraps into at the content width.
    double lineCount(const QString& s, const QFont& font) const;
    void line(const QString& s, const QFont& font, double height);
    void tableRow(const TextTable& table, const std::vector<double>& widths, int first, int last,
                  int row, const TableLook& look);
    void rule(double x1, double x2, double y, double width);
    void footer();

    QPainter* painter_;
    QPagedPaintDevice* device_;
    int total_;
    QString footer_;
    PageArea area_;
    int page_ = 1;
    double y_ = MarginTop;
};

} // namespace kestrum
