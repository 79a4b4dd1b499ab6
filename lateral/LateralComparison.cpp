/*
 * Sets the approximate lateral results beside the elastic ones, member by member, and finds where
 * their ratio is lowest. CompareLateral fills one table of value pairs for each kind, then has the
 * ratios computed from them. FindWorstRatio reads those tables afterwards, and WorstRatioText
 * words what it found.
 */
#include "lateral/LateralComparison.h"

#include <cmath>

namespace kestrum {

namespace {

void pairColumns(const LateralResults& a, const ElasticResults& e, LateralComparison& c) {
    auto& shear = c.Values[static_cast<int>(LateralKind::ColumnShear)];
    auto& moment = c.Values[static_cast<int>(LateralKind::ColumnMoment)];
    auto& axial = c.Values[static_cast<int>(LateralKind::ColumnAxialForce)];
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int i = 1; i <= c.AxisCount; ++i) {
            const LateralColumn& quick = a.Column[i][k];
            const ElasticColumn& col = e.Column[i][k];
            // The elastic result picks the end, and both moments are taken there, even if the
            // approximate one peaks at the other. With elastic moments of -50 at the bottom and 40
            // at the top, the bottom is compared; equal sizes give the top.
            const bool bottom = std::abs(col.MBottom) > std::abs(col.MTop);
            c.ColumnAtBottom[i][k] = bottom;
            // The ratio starts empty and is set only once all pairs are in place.
            shear[i][k] = {quick.V, col.V, {}};
            moment[i][k] = {
                bottom ? quick.MBottom : quick.MTop, bottom ? col.MBottom : col.MTop, {}};
            axial[i][k] = {quick.N, col.N, {}};
        }
    }
}

void pairBeams(const LateralResults& a, const ElasticResults& e, LateralComparison& c) {
    auto& moment = c.Values[static_cast<int>(LateralKind::BeamMoment)];
    for (int k = 1; k <= c.StoreyCount; ++k) {
        // Beams lie between neighbouring axes, so 4 axes give beams 1 to 3.
        for (int j = 1; j < c.AxisCount; ++j) {
            const LateralBeam& quick = a.Beam[j][k];
            const ElasticBeam& beam = e.Beam[j][k];
            const bool right = std::abs(beam.MRight) > std::abs(beam.MLeft);
            c.BeamAtRight[j][k] = right;
            moment[j][k] = {
                right ? quick.MRight : quick.MLeft, right ? beam.MRight : beam.MLeft, {}};
        }
    }
}

int membersOf(const LateralComparison& c, LateralKind kind) {
    return IsBeamKind(kind) ? c.AxisCount - 1 : c.AxisCount;
}

} // namespace

LateralComparison CompareLateral(const LateralResults& approximate, const ElasticResults& elastic) {
    LateralComparison c;
    // The counts come first because the pairing loops and membersOf read them from c. They are the
    // elastic result's, so the approximate results must cover the same frame.
    c.AxisCount = elastic.AxisCount;
    c.StoreyCount = elastic.StoreyCount;
    pairColumns(approximate, elastic, c);
    pairBeams(approximate, elastic, c);
    for (int kind = 0; kind < LateralKindCount; ++kind)
        SetRatios(c.Values[kind], membersOf(c, static_cast<LateralKind>(kind)), c.StoreyCount);
    return c;
}

std::optional<LateralWorstRatio> FindWorstRatio(const LateralComparison& c, LateralKind kind) {
    const auto at =
        FindLowestRatio(c.Values[static_cast<int>(kind)], membersOf(c, kind), c.StoreyCount);
    if (!at)
        return std::nullopt;
    // Reading the ratio here relies on the search returning only a place that has one.
    const ComparedValue& v = c.At(kind, at->Member, at->Storey);
    return LateralWorstRatio{kind, *v.Ratio, at->Member, at->Storey, v.Approximate, v.Elastic};
}

std::string WorstRatioText(const LateralWorstRatio& worst, char mark) {
    const std::string member =
        IsBeamKind(worst.Kind) ? BeamName(worst.Member) : ColumnName(worst.Member);
    return WorstRatioText(RatioKindName(worst.Kind), member, worst.Storey, worst.Ratio,
                          worst.Approximate, worst.Elastic, mark);
}

const char* RatioKindName(LateralKind kind) {
    switch (kind) {
    case LateralKind::ColumnShear:
        return "Column shears";
    case LateralKind::ColumnMoment:
        return "Column moments";
    case LateralKind::BeamMoment:
        return "Beam moments";
    case LateralKind::ColumnAxialForce:
        return "Column axial forces";
    }
    // Reached only by a value outside the enumerators; the caller still gets a valid string.
    return "";
}

} // namespace kestrum
