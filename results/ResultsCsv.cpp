#include "numeric/NumberText.h"
#include "results/ElasticOutput.h"
#include "results/ResultsFormats.h"

namespace kestrum {

namespace {

void appendIndex(std::string& out, int n) {
    out += FormatInteger(n);
    out += ',';
}

void appendValue(std::string& out, double v) {
    AppendShortestNumber(out, v);
    out += ',';
}

} // namespace

std::string ResultsCsv(const FrameModel& m, const ElasticCheck* elastic) {
    std::string out(CsvHeader);
    if (elastic) // its columns go on the header line
        out.insert(out.size() - 1, ElasticCsvHeader);
    out.reserve(static_cast<std::size_t>(m.StoreyCount) * (2 * m.AxisCount - 1) * 64);
    AppendResultsCsvRows(out, m, "", elastic);
    return out;
}

void AppendResultsCsvRows(std::string& out, const FrameModel& m, std::string_view prefix,
                          const ElasticCheck* elastic) {
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j <= m.AxisCount - 1; ++j) {
            out.append(prefix).append("beam,");
            appendIndex(out, k);
            appendIndex(out, j);
            out += ',';
            appendValue(out, m.SpanLength[j]);
            out += ',';
            appendValue(out, m.BeamLoad[j][k]);
            appendValue(out, m.BeamMomentNeg[j][k]);
            appendValue(out, m.BeamMomentPos[j][k]);
            AppendShortestNumber(out, m.BeamShear[j][k]);
            out += ",,";
            if (elastic)
                AppendElasticBeamCsv(out, *elastic, j, k);
            out += '\n';
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            out.append(prefix).append("column,");
            appendIndex(out, k);
            out += ',';
            appendIndex(out, i);
            out += ',';
            appendValue(out, m.StoreyHeight[k]);
            out += ",,,,";
            appendValue(out, m.ColumnAxial[i][k]);
            AppendShortestNumber(out, m.ColumnMoment[i][k]);
            if (elastic)
                AppendElasticColumnCsv(out, *elastic, i, k);
            out += '\n';
        }
    }
}

} // namespace kestrum
