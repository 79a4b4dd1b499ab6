/*
 * Writes the lateral load case twice over: once as the quick methods' own results, and once as the
 * elastic frame's, with each method's ratios to it. Both go through appendMemberForces, so a beam
 * or column force has the same JSON name whichever analysis it came from. The pieces are appended
 * in reading order, and each caller passes the indent and says whether its piece is the last of
 * the enclosing object, so moving a piece means changing those flags too.
 */
#include "results/LateralOutput.h"

#include "results/StoreyListObject.h"

#include <limits>

namespace kestrum {

namespace {

// The objects "beam" and "column" of a frame's member forces at indent, from the quick methods'
// results or the elastic frame's, whose members share their names.
template <class Results>
void appendMemberForces(std::string& out, std::string_view indent, const Results& r, bool last) {
    // The counts come from the results and not from a model, so the template needs nothing but the
    // results it writes.
    StoreyListObject o{out, r.StoreyCount, indent};
    const int spans = r.AxisCount - 1, lines = r.AxisCount;
    // The readers below take const auto& because the beam and column types differ between the
    // quick methods and the elastic frame; only the field names must match.
    const auto beam = [&r](auto field) {
        return [&r, field](int j, int k) { return field(r.Beam[j][k]); };
    };
    const auto column = [&r](auto field) {
        return [&r, field](int i, int k) { return field(r.Column[i][k]); };
    };
    o.open("beam");
    o.member("mLeft", spans, beam([](const auto& b) { return b.MLeft; }), false);
    o.member("mRight", spans, beam([](const auto& b) { return b.MRight; }), false);
    o.member("vLeft", spans, beam([](const auto& b) { return b.VLeft; }), false);
    o.member("vRight", spans, beam([](const auto& b) { return b.VRight; }), false);
    o.member("axialForce", spans, beam([](const auto& b) { return b.T; }), true);
    o.close(false);
    o.open("column");
    o.member("axialForce", lines, column([](const auto& c) { return c.N; }), false);
    o.member("mTop", lines, column([](const auto& c) { return c.MTop; }), false);
    o.member("mBottom", lines, column([](const auto& c) { return c.MBottom; }), false);
    o.member("shear", lines, column([](const auto& c) { return c.V; }), true);
    o.close(last);
}

// A method's ratios to the elastic frame at indent, null where there is none.
void appendRatios(std::string& out, std::string_view indent, const char* name,
                  const LateralComparison& c, bool last) {
    StoreyListObject o{out, c.StoreyCount, indent};
    const int spans = c.AxisCount - 1, lines = c.AxisCount;
    const auto ratio = [&c](LateralKind kind) {
        return [&c, kind](int member, int k) {
            // NaN carries a missing ratio through a reader that can only return a double.
            return c.At(kind, member, k).Ratio.value_or(std::numeric_limits<double>::quiet_NaN());
        };
    };
    o.open(name);
    o.member("columnShear", lines, ratio(LateralKind::ColumnShear), false, AppendRatio);
    o.member("columnMoment", lines, ratio(LateralKind::ColumnMoment), false, AppendRatio);
    o.member("beamMoment", spans, ratio(LateralKind::BeamMoment), false, AppendRatio);
    o.member("columnAxialForce", lines, ratio(LateralKind::ColumnAxialForce), true, AppendRatio);
    o.close(last);
}

// "indent\"name\": [a, b, ...]" over the levels, then a comma and the line's end.
template <class Value>
void appendLevelList(std::string& out, std::string_view indent, const char* name, int levels,
                     Value value) {
    out.append(indent).append("\"").append(name).append("\": ");
    AppendJsonList(out, levels, value);
    // The comma is unconditional, so a level list can't be the last member of its object;
    // something must follow it.
    out += ",\n";
}

} // namespace

void AppendLateralJson(std::string& out, const FrameModel& m, const LateralAnalysis& lateral) {
    const int levels = m.StoreyCount;
    out += ",\n  \"lateral\": {\n";
    appendLevelList(out, "    ", "loads", levels, [&](int k) { return m.LateralLoad[k]; });
    // The storey shears are written once for both methods, from the portal results.
    appendLevelList(out, "    ", "storeyShear", levels,
                    [&](int k) { return lateral.Portal.StoreyShear[k]; });
    out += "    \"portal\": {\n";
    // Nothing follows the columns inside a method's object, hence true here, while the comma
    // between the two methods is in the literal text below.
    appendMemberForces(out, "      ", lateral.Portal, true);
    out += "    },\n    \"cantilever\": {\n";
    appendMemberForces(out, "      ", lateral.Cantilever, true);
    // There is no line break at the end, which lets a following member start with its own comma
    // and new line.
    out += "    }\n  }";
}

void AppendElasticLateralJson(std::string& out, const FrameModel& m, const ElasticLateral& e) {
    const ElasticResults& r = e.Results;
    out += "    \"lateral\": {\n";
    // The nodes come next in the same object, so the columns need their comma.
    appendMemberForces(out, "      ", r, false);
    StoreyListObject o{out, m.StoreyCount, "      "};
    // A pointer to member is enough here, as the nodes have a single type, unlike the beams and
    // columns above.
    const auto node = [&r](double ElasticNode::*field) {
        return [&r, field](int i, int k) { return r.Node[i][k].*field; };
    };
    o.open("node");
    o.member("u", m.AxisCount, node(&ElasticNode::U), false);
    o.member("v", m.AxisCount, node(&ElasticNode::V), false);
    o.member("rotation", m.AxisCount, node(&ElasticNode::Rotation), true);
    o.close(false);
    appendLevelList(out, "      ", "sway", m.StoreyCount, [&](int k) { return r.Sway[k]; });
    out += "      \"ratio\": {\n";
    appendRatios(out, "        ", "portal", e.Portal, false);
    appendRatios(out, "        ", "cantilever", e.Cantilever, true);
    out += "      }\n    }\n";
}

} // namespace kestrum
