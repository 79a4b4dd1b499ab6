/*
 * Writes beams and columns into one table of twelve fields a line, leaving empty the fields that
 * belong to the other kind. The helpers put a comma after their value, so a line's last number
 * goes through AppendFileNumber directly, and each further comma stands for an empty field.
 */
#include "cli/Results.h"
#include "framefile/FileNumber.h"
#include "model/NumberText.h"

namespace kestrum::cli {

namespace {

constexpr const char* Header = "element,storey,span,column_line,span_length_m,storey_height_m,"
                               "load_kg_per_m,support_moment_kgm,midspan_moment_kgm,shear_kg,"
                               "axial_force_kg,moment_kgm\n";

void appendIndex(std::string& out, int n) {
    out += FormatInteger(n);
    out += ',';
}

void appendValue(std::string& out, double v) {
    AppendFileNumber(out, v);
    out += ',';
}

} // namespace

std::string ResultsCsv(const FrameModel& m) {
    std::string out = Header;
    // A storey has AxisCount - 1 beams and AxisCount columns: 4 column lines make 7 lines, for
    // which 448 bytes are set aside. The string still grows if that is too little.
    out.reserve(static_cast<std::size_t>(m.StoreyCount) * (2 * m.AxisCount - 1) * 64);
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j <= m.AxisCount - 1; ++j) {
            out += "beam,";
            appendIndex(out, k);
            appendIndex(out, j);
            out += ',';
            appendValue(out, m.SpanLength[j]);
            out += ',';
            appendValue(out, m.BeamLoad[j][k]);
            appendValue(out, m.BeamMomentNeg[j][k]);
            appendValue(out, m.BeamMomentPos[j][k]);
            AppendFileNumber(out, m.BeamShear[j][k]);
            out += ",,\n";
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            out += "column,";
            appendIndex(out, k);
            out += ',';
            appendIndex(out, i);
            out += ',';
            appendValue(out, m.StoreyHeight[k]);
            // Load, both beam moments and shear are empty for a column.
            out += ",,,,";
            appendValue(out, m.ColumnAxial[i][k]);
            AppendFileNumber(out, m.ColumnMoment[i][k]);
            out += '\n';
        }
    }
    return out;
}

} // namespace kestrum::cli
