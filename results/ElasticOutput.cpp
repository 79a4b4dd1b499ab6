/*
 * Appends the elastic check to the JSON as one object: the sections, the beam, column and node
 * results, the sway, the ratios to the approximate results and, when there is one, the lateral
 * case. Text goes straight onto the end of out, so the order of the calls is the order of the
 * members. The bool passed to member and close marks the last one of its object, which must have
 * no comma after it. Small lambdas turn a struct's field or a kind of ratio into the function of
 * member and storey that StoreyListObject calls.
 */
#include "results/ElasticOutput.h"

#include "results/StoreyListObject.h"

#include <limits>

namespace kestrum {

namespace {

// "name": {"A": ..., "I": ...}
void appendSection(std::string& out, const char* name, double area, double inertia) {
    out.append("\"").append(name).append("\": {\"A\": ");
    AppendShortestNumber(out, area);
    out += ", \"I\": ";
    AppendShortestNumber(out, inertia);
    out += "}";
}

} // namespace

void AppendElasticJson(std::string& out, const FrameModel& m, const ElasticCheck& check) {
    const ElasticSections& s = check.Sections;
    const ElasticResults& r = check.Results;
    // Beam lists run over the spans and column and node lists over the axes: 4 axes give 3 spans
    // and 4 lines.
    const int spans = m.AxisCount - 1, lines = m.AxisCount;
    out += ",\n  \"elastic\": {\n    \"sections\": {\"E\": ";
    AppendShortestNumber(out, s.E);
    out += ", ";
    appendSection(out, "beam", s.BeamArea, s.BeamInertia);
    out += ", ";
    appendSection(out, "column", s.ColumnArea, s.ColumnInertia);
    out.append(", \"axialDeformation\": ").append(s.AxialDeformation ? "true" : "false");
    out += "},\n";

    StoreyListObject o{out, m.StoreyCount};
    // The returned reader holds field by value, because the parameter is gone once this lambda
    // returns, and r by reference, because the results outlive the writing.
    const auto beam = [&](auto field) {
        return [&r, field](int j, int k) { return field(r.Beam[j][k]); };
    };
    const auto column = [&](auto field) {
        return [&r, field](int i, int k) { return field(r.Column[i][k]); };
    };
    const auto node = [&](auto field) {
        return [&r, field](int i, int k) { return field(r.Node[i][k]); };
    };
    o.open("beam");
    o.member("mLeft", spans, beam([](const ElasticBeam& b) { return b.MLeft; }), false);
    o.member("mRight", spans, beam([](const ElasticBeam& b) { return b.MRight; }), false);
    o.member("mMaxPos", spans, beam([](const ElasticBeam& b) { return b.MMaxPos; }), false);
    o.member("mMin", spans, beam([](const ElasticBeam& b) { return b.MMin; }), false);
    o.member("mMid", spans, beam([](const ElasticBeam& b) { return b.MMid; }), false);
    o.member("vLeft", spans, beam([](const ElasticBeam& b) { return b.VLeft; }), false);
    o.member("vRight", spans, beam([](const ElasticBeam& b) { return b.VRight; }), false);
    o.member("axialForce", spans, beam([](const ElasticBeam& b) { return b.T; }), true);
    o.close(false);
    o.open("column");
    o.member("axialForce", lines, column([](const ElasticColumn& c) { return c.N; }), false);
    o.member("mTop", lines, column([](const ElasticColumn& c) { return c.MTop; }), false);
    o.member("mBottom", lines, column([](const ElasticColumn& c) { return c.MBottom; }), false);
    o.member("shear", lines, column([](const ElasticColumn& c) { return c.V; }), true);
    o.close(false);
    o.open("node");
    o.member("u", lines, node([](const ElasticNode& n) { return n.U; }), false);
    o.member("v", lines, node([](const ElasticNode& n) { return n.V; }), false);
    o.member("rotation", lines, node([](const ElasticNode& n) { return n.Rotation; }), false);
    o.member("jointUnbalance", lines, node([](const ElasticNode& n) { return n.JointUnbalance; }),
             true);
    o.close(false);
    // Sway has one value per storey and no member index, so it is written as a plain list, with
    // its indent and comma added by hand.
    out += "    \"sway\": ";
    AppendJsonList(out, m.StoreyCount, [&](int k) { return r.Sway[k]; });
    out += ",\n";
    o.open("ratio");
    const auto ratio = [&](RatioKind kind) {
        return [&check, kind](int member, int k) {
            // The reader must return a plain double, so a missing ratio travels as NaN, which
            // AppendRatio has to handle.
            return check.Comparison.At(kind, member, k)
                .Ratio.value_or(std::numeric_limits<double>::quiet_NaN());
        };
    };
    o.member("beamSupportMoment", spans, ratio(RatioKind::BeamSupportMoment), false, AppendRatio);
    o.member("beamMidspanMoment", spans, ratio(RatioKind::BeamMidspanMoment), false, AppendRatio);
    o.member("beamShear", spans, ratio(RatioKind::BeamShear), false, AppendRatio);
    o.member("columnAxialForce", lines, ratio(RatioKind::ColumnAxialForce), false, AppendRatio);
    o.member("columnMomentIncrement", lines, ratio(RatioKind::ColumnMomentIncrement), true,
             AppendRatio);
    // The ratios end the object unless the lateral case follows, and only then is a comma needed.
    o.close(!check.Lateral);
    if (check.Lateral)
        AppendElasticLateralJson(out, m, *check.Lateral);
    out += "  }";
}

} // namespace kestrum
