/*
 * Writes a frame's results into a grid as prefixed texts and takes the prefixes off again. Both
 * directions use the same five constants, so a prefix changed here still strips correctly.
 */
#include "results/ResultsTable.h"

#include "numeric/NumberText.h"

#include <string_view>

namespace kestrum {

namespace {
// The names before the numbers, one for each result.
constexpr std::string_view momentNeg = "M-=";
constexpr std::string_view momentPos = "M+=";
constexpr std::string_view shear = "V =";
constexpr std::string_view axial = "P=";
constexpr std::string_view columnMoment = "M=";

// Refills write over the previous texts, so their storage is reused.
void setPrefixed(TextTable& table, int col, int row, std::string_view prefix, double value) {
    std::string& cell = table.MutableCell(col, row);
    cell.assign(prefix);
    AppendNumber(cell, value);
}
} // namespace

void FillResultsTable(const FrameModel& m, TextTable& table) {
    // Column 0 holds storey numbers, odd columns the column lines, even ones the spans: three
    // lines give six columns, with lines in 1, 3 and 5 and spans in 2 and 4.
    table.SetColCount(2 * m.AxisCount);
    table.SetRowCount(5 * m.StoreyCount + 1);
    for (int c = 1; c <= m.AxisCount; ++c)
        table.SetCell(2 * c - 1, 0, FormatInteger(c));
    for (int j = 1; j <= m.AxisCount - 1; ++j)
        table.SetCell(2 * j, 0, "-");
    for (int k = 1; k <= m.StoreyCount; ++k)
        table.SetCell(0, 5 * k - 4, FormatInteger(k));
    for (int j = 1; j <= m.AxisCount - 1; ++j) {
        for (int k = 1; k <= m.StoreyCount; ++k) {
            setPrefixed(table, 2 * j, 5 * k - 4, momentNeg, m.BeamMomentNeg[j][k]);
            setPrefixed(table, 2 * j, 5 * k - 3, momentPos, m.BeamMomentPos[j][k]);
            setPrefixed(table, 2 * j, 5 * k - 2, shear, m.BeamShear[j][k]);
        }
    }
    // Column values take the block's last two rows, below the three beam rows: storey 2 has beams
    // in rows 6 to 8, axial force in 9 and moment in 10.
    for (int c = 1; c <= m.AxisCount; ++c) {
        for (int k = 1; k <= m.StoreyCount; ++k) {
            setPrefixed(table, 2 * c - 1, 5 * k, columnMoment, m.ColumnMoment[c][k]);
            setPrefixed(table, 2 * c - 1, 5 * k - 1, axial, m.ColumnAxial[c][k]);
        }
    }
}

std::string ResultsCellNumber(const std::string& cell) {
    // The order of the tests is free, since no prefix begins another: "M-=720" does not start with
    // "M=".
    for (std::string_view prefix : {momentNeg, momentPos, shear, axial, columnMoment}) {
        if (cell.starts_with(prefix))
            return cell.substr(prefix.size());
    }
    return cell;
}

} // namespace kestrum
