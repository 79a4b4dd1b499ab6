#include "widgets/GridColumns.h"

#include "widgets/StringGrid.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>

namespace kestrum {

namespace {

// The grid starts a cell's text this far from its left edge; as much is kept free on the right.
constexpr int textMargin = 2;

} // namespace

void FitColumnsToText(StringGrid& grid) {
    const QFontMetrics metrics = grid.fontMetrics();
    for (int col = 0; col < grid.colCount(); ++col) {
        int width = StringGrid::defaultColWidth;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString text = QString::fromStdString(grid.cell(col, row));
            width = std::max(width, metrics.horizontalAdvance(text) + 2 * textMargin);
        }
        grid.setColWidth(col, width);
    }
}

} // namespace kestrum
