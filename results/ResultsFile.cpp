#include "results/ResultsFile.h"

#include "numeric/NumberText.h"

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
            size += CellFieldSize(table.Cell(c, r));
        size += 2;
    }
    text.resize(size);
    char* out = text.data() + start;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c)
            out = WriteCellField(out, table.Cell(c, r));
        *out++ = '\r';
        *out++ = '\n';
    }
}

} // namespace kestrum
