#pragma once

// A table of cell texts addressed [column, row] from 0, as a string grid holds them. Shrinking
// the dimensions keeps the texts outside them; they are neither shown nor saved.

#include <string>
#include <vector>

namespace kestrum {

class TextTable {
public:
    TextTable(int colCount = 0, int rowCount = 0);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetColCount(int colCount);
    void SetRowCount(int rowCount);

    const std::string& Cell(int col, int row) const { return columns_[col][row]; }
    void SetCell(int col, int row, std::string text);
    // The cell's text for writing in place, reusing its storage.
    std::string& MutableCell(int col, int row) { return columns_[col][row]; }

private:
    void reserveCells();

    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<std::vector<std::string>> columns_; // grows only, so hidden texts survive
};

} // namespace kestrum
