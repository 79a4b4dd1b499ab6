#include "framefile/FrameFile.h"
#include "framefile/JsonLists.h"
#include "results/CombinationsOutput.h"
#include "results/ElasticOutput.h"
#include "results/LateralOutput.h"
#include "results/ResultsFormats.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

namespace {

constexpr const char* Units =
    R"(  "units": {"length": "m", "load": "kg/m", "force": "kg", "moment": "kg*m"},)"
    "\n";

// A result member of "results": one list per storey over the spans or column lines.
template <class Value>
void appendResult(std::string& out, const char* name, int storeys, int count, Value value,
                  bool last) {
    out.append("    \"").append(name).append("\": ");
    AppendStoreyLists(out, "    ", storeys, count, value);
    out += last ? "\n" : ",\n";
}

// Moves the indented text at out[from...] to out[to...] joined into one line: a line break and the
// indent after it become one space between two values and nothing next to a bracket or brace.
// Holds for the writer's own text, whose strings contain no line breaks.
void joinLines(std::string& out, std::size_t from, std::size_t to) {
    const std::size_t start = to;
    for (std::size_t at = from; at < out.size();) {
        // A line at a time up to its break.
        const std::size_t end = std::min(out.find('\n', at), out.size());
        std::memmove(out.data() + to, out.data() + at, end - at);
        to += end - at;
        at = end;
        while (at < out.size() && (out[at] == '\n' || out[at] == ' '))
            ++at;
        const bool spaced = to > start && out[to - 1] != '[' && out[to - 1] != '{';
        if (at < out.size() && spaced && out[at] != ']' && out[at] != '}')
            out[to++] = ' ';
    }
    out.resize(to);
}

} // namespace

std::string ResultsJson(const FrameFileContent& frame, const ElasticCheck* elastic,
                        const LateralAnalysis* lateral, const CombinationsCheck* combinations) {
    const FrameModel& m = frame.Frame;
    std::string out;
    out.reserve(static_cast<std::size_t>(m.StoreyCount) * (6 * m.AxisCount) * 24);
    AppendResultsJson(out, frame, elastic, lateral, combinations);
    return out;
}

void AppendResultsJsonLine(std::string& out, const FrameFileContent& frame, std::string_view input,
                           const LateralAnalysis* lateral, const CombinationsCheck* combinations) {
    out.append("{\"input\": ").append(input).append(", ");
    const std::size_t members = out.size();
    AppendResultsJson(out, frame, nullptr, lateral, combinations);
    // The line has opened the object: its members follow without their own opening brace.
    joinLines(out, members + 1, members);
    out += '\n';
}

void AppendResultsJson(std::string& out, const FrameFileContent& frame, const ElasticCheck* elastic,
                       const LateralAnalysis* lateral, const CombinationsCheck* combinations) {
    const FrameModel& m = frame.Frame;
    const int spans = m.AxisCount - 1;
    const int storeys = m.StoreyCount;
    out += "{\n";
    out += Units;
    out += "  \"frame\": ";
    AppendFrameFile(out, frame, "  ");
    out += ",\n  \"results\": {\n";
    appendResult(
        out, "beamSupportMoment", storeys, spans,
        [&](int j, int k) { return m.BeamMomentNeg[j][k]; }, false);
    appendResult(
        out, "beamMidspanMoment", storeys, spans,
        [&](int j, int k) { return m.BeamMomentPos[j][k]; }, false);
    appendResult(
        out, "beamShear", storeys, spans, [&](int j, int k) { return m.BeamShear[j][k]; }, false);
    appendResult(
        out, "columnAxialForce", storeys, m.AxisCount,
        [&](int i, int k) { return m.ColumnAxial[i][k]; }, false);
    appendResult(
        out, "columnMoment", storeys, m.AxisCount,
        [&](int i, int k) { return m.ColumnMoment[i][k]; }, true);
    out += "  }";
    if (lateral)
        AppendLateralJson(out, m, *lateral);
    if (elastic)
        AppendElasticJson(out, m, *elastic);
    if (combinations)
        AppendCombinationsJson(out, m, *combinations);
    out += "\n}\n";
}

} // namespace kestrum
