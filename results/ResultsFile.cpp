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
    // Sized first and filled through a pointer: the largest table is some 50 kB of short fields,
    // which appending one by one costs more than the fields themselves.
    const std::size_t start = text.size();
    std::size_t size = start;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c)
            size += std::max<std::size_t>(CellFieldWidth, table.Cell(c, r).size());
        size += 2;
    }
    text.resize(size);
    char* out = text.data() + start;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c) {
            const std::string& cell = table.Cell(c, r);
            if (cell.size() < CellFieldWidth)
                out = std::fill_n(out, CellFieldWidth - cell.size(), ' ');
            out = std::copy(cell.begin(), cell.end(), out);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
}

} // namespace kestrum
