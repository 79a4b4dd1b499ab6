#include "results/ResultsFile.h"

#include "model/NumberText.h"

#include <algorithm>

namespace kestrum {

std::string BuildResultsText(const TextTable& table) {
    std::string text;
    AppendResultsText(text, table);
    return text;
}

void AppendResultsText(std::string& text, const TextTable& table) {
    // Reserved first and filled in place: the largest table is some 50 kB of short fields.
    std::size_t size = text.size();
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c)
            size += std::max<std::size_t>(CellFieldWidth, table.Cell(c, r).size());
        size += 2;
    }
    text.reserve(size);
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c)
            AppendCellField(text, table.Cell(c, r));
        text += "\r\n";
    }
}

} // namespace kestrum
