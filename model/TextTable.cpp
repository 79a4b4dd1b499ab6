/*
 * Keeps a grid of strings as a vector of columns, enlarged after each change of dimensions so that
 * every index below the current counts has a cell.
 */
#include "model/TextTable.h"

#include <algorithm>

namespace kestrum {

TextTable::TextTable(int colCount, int rowCount) : colCount_(colCount), rowCount_(rowCount) {
    reserveCells();
}

void TextTable::SetColCount(int colCount) {
    colCount_ = colCount;
    reserveCells();
}

void TextTable::SetRowCount(int rowCount) {
    rowCount_ = rowCount;
    reserveCells();
}

void TextTable::SetCell(int col, int row, std::string text) {
    columns_[col][row] = std::move(text);
}

void TextTable::reserveCells() {
    if (columns_.size() < static_cast<std::size_t>(colCount_))
        columns_.resize(colCount_);
    // Hidden columns are lengthened too, so all columns hold at least rowCount_ cells.
    for (auto& column : columns_) {
        if (column.size() < static_cast<std::size_t>(rowCount_))
            column.resize(rowCount_);
    }
}

} // namespace kestrum
