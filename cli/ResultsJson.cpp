/*
 * Writes one JSON object by hand, with fixed indents: the units, the frame's inputs, then the
 * results. Each result goes through appendResult, which takes a lambda from span or column line
 * and storey to the value, in the order the model's tables are indexed.
 */
#include "cli/Results.h"
#include "framefile/FrameFile.h"
#include "framefile/JsonLists.h"

namespace kestrum::cli {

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

} // namespace

std::string ResultsJson(const FrameModel& m) {
    const int spans = m.AxisCount - 1;
    const int storeys = m.StoreyCount;
    std::string out = "{\n";
    // Only a first guess at the size. With 4 column lines a storey has 17 results and 4 inputs,
    // against room for 24 numbers of 24 bytes.
    out.reserve(static_cast<std::size_t>(storeys) * (6 * m.AxisCount) * 24);
    out += Units;
    out += "  \"frame\": ";
    AppendFrameFile(out, m, "  ");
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
    // The last argument is true here alone, as JSON allows no comma after the last member.
    appendResult(
        out, "columnMoment", storeys, m.AxisCount,
        [&](int i, int k) { return m.ColumnMoment[i][k]; }, true);
    out += "  }\n}\n";
    return out;
}

} // namespace kestrum::cli
