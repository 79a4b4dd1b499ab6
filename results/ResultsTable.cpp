#include "results/ResultsTable.h"

#include "model/NumberText.h"

namespace kestrum {

namespace {
std::string prefixed(const char* prefix, double value) {
    std::string text(prefix);
    text += FormatNumber(value);
    return text;
}
} // namespace

void FillResultsTable(const FrameModel& m, TextTable& table) {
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
            table.SetCell(2 * j, 5 * k - 4, prefixed("M-=", m.BeamMomentNeg[j][k]));
            table.SetCell(2 * j, 5 * k - 3, prefixed("M+=", m.BeamMomentPos[j][k]));
            table.SetCell(2 * j, 5 * k - 2, prefixed("V =", m.BeamShear[j][k]));
        }
    }
    for (int c = 1; c <= m.AxisCount; ++c) {
        for (int k = 1; k <= m.StoreyCount; ++k) {
            table.SetCell(2 * c - 1, 5 * k, prefixed("M=", m.ColumnMoment[c][k]));
            table.SetCell(2 * c - 1, 5 * k - 1, prefixed("P=", m.ColumnAxial[c][k]));
        }
    }
}

} // namespace kestrum
