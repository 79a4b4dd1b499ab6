/*
 * Sets a combination's quick values against its elastic envelope in two passes. The first pass
 * fills the table with pairs of values; the second adds ratios kind by kind, because the limit for
 * a value too small to compare depends on the largest elastic value of its kind over the whole
 * frame. The search for the worst ratio then reads the finished table and passes over entries left
 * without a ratio.
 */
#include "combinations/CombinationComparison.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {

// The order matters: FindWorstRatio walks this list, so on equal ratios at one member the earlier
// quantity wins.
constexpr std::array AllQuantities = {
    CombinedQuantity::BeamMLeft,  CombinedQuantity::BeamMRight,    CombinedQuantity::BeamMMid,
    CombinedQuantity::BeamVLeft,  CombinedQuantity::BeamVRight,    CombinedQuantity::ColumnN,
    CombinedQuantity::ColumnMTop, CombinedQuantity::ColumnMBottom, CombinedQuantity::ColumnV};

// A frame with 4 column lines has 3 spans, so beam quantities run to 3 and column quantities to 4.
int membersOf(const CombinationComparison& c, CombinedQuantity q) {
    return IsBeamQuantity(q) ? c.AxisCount - 1 : c.AxisCount;
}

// The envelope's bound on the approximate value's side: the lower one for a negative value, the
// upper one otherwise.
double boundOnItsSide(double approximate, const Range<double>& range) {
    return approximate < 0 ? range.Min : range.Max;
}

// Fills both values of each entry and leaves the ratio empty for setRatios. The sizes in c must be
// set before the call, as they bound the loops.
void pair(const ApproximateCombination& a, const CombinationEnvelope& e, CombinationComparison& c) {
    const auto set = [&](CombinedQuantity q, int member, int storey, double approximate,
                         double elastic) {
        c.Values[static_cast<int>(q)](member, storey) = {approximate, elastic, {}};
    };
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int j = 1; j < c.AxisCount; ++j) {
            const ApproximateBeam& b = a.Beam(j, k);
            const BeamResults<Range<double>>& r = e.Beam(j, k);
            set(CombinedQuantity::BeamMLeft, j, k, b.MLeft, boundOnItsSide(b.MLeft, r.MLeft));
            set(CombinedQuantity::BeamMRight, j, k, b.MRight, boundOnItsSide(b.MRight, r.MRight));
            set(CombinedQuantity::BeamMMid, j, k, b.MMid, e.MSpan(j, k).Max);
            // A shear of 0 has no ratio; its side is then the lower bound.
            set(CombinedQuantity::BeamVLeft, j, k, b.VLeft,
                b.VLeft > 0 ? r.VLeft.Max : r.VLeft.Min);
            set(CombinedQuantity::BeamVRight, j, k, b.VRight,
                b.VRight > 0 ? r.VRight.Max : r.VRight.Min);
        }
        // An axial force of 0 takes the lower bound, as the beam shears do, while column moments
        // and column shears of 0 take the upper one.
        for (int i = 1; i <= c.AxisCount; ++i) {
            const ApproximateColumn& col = a.Column(i, k);
            const ColumnResults<Range<double>>& r = e.Column(i, k);
            set(CombinedQuantity::ColumnN, i, k, col.N, col.N > 0 ? r.N.Max : r.N.Min);
            set(CombinedQuantity::ColumnMTop, i, k, col.MTop, boundOnItsSide(col.MTop, r.MTop));
            set(CombinedQuantity::ColumnMBottom, i, k, col.MBottom,
                boundOnItsSide(col.MBottom, r.MBottom));
            set(CombinedQuantity::ColumnV, i, k, col.V, boundOnItsSide(col.V, r.V));
        }
    }
}

// Needs the elastic values of the whole kind in place, so it runs after pair. If the largest
// elastic end moment is 200, the limit is 2: an elastic -1.5 gets no ratio, while -120 against
// -150 gets 0.8.
void setRatios(CombinedKind kind, CombinationComparison& c) {
    double largest = 0;
    for (const CombinedQuantity q : AllQuantities)
        if (KindOf(q) == kind)
            for (int k = 1; k <= c.StoreyCount; ++k)
                for (int m = 1; m <= membersOf(c, q); ++m)
                    largest = std::max(largest, std::abs(c.At(q, m, k).Elastic));
    for (const CombinedQuantity q : AllQuantities) {
        if (KindOf(q) != kind)
            continue;
        for (int k = 1; k <= c.StoreyCount; ++k) {
            for (int m = 1; m <= membersOf(c, q); ++m) {
                ComparedValue& v = c.Values[static_cast<int>(q)](m, k);
                // The test for 0 is needed on its own: when the whole kind is 0 the limit is 0
                // too, and 0 < 0 would let a division by zero through.
                const bool tooSmall = v.Elastic == 0 || std::abs(v.Elastic) < 0.01 * largest;
                // Signs can differ even though the bound was picked by side: for an estimate of -5
                // and a range from 3 to 8 the lower bound is 3.
                const bool opposite =
                    (v.Approximate > 0 && v.Elastic < 0) || (v.Approximate < 0 && v.Elastic > 0);
                if (!tooSmall && !opposite && v.Approximate != 0)
                    v.Ratio = v.Approximate / v.Elastic;
            }
        }
    }
}

} // namespace

CombinedKind KindOf(CombinedQuantity q) {
    switch (q) {
    case CombinedQuantity::BeamMLeft:
    case CombinedQuantity::BeamMRight:
        return CombinedKind::BeamEndMoment;
    case CombinedQuantity::BeamMMid:
        return CombinedKind::BeamMidSpanMoment;
    case CombinedQuantity::BeamVLeft:
    case CombinedQuantity::BeamVRight:
        return CombinedKind::BeamShear;
    case CombinedQuantity::ColumnN:
        return CombinedKind::ColumnAxialForce;
    case CombinedQuantity::ColumnMTop:
    case CombinedQuantity::ColumnMBottom:
        return CombinedKind::ColumnEndMoment;
    case CombinedQuantity::ColumnV:
        return CombinedKind::ColumnShear;
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return CombinedKind::ColumnShear;
}

CombinationComparison CompareCombination(const ApproximateCombination& approximate,
                                         const CombinationEnvelope& envelope) {
    CombinationComparison c;
    c.AxisCount = envelope.AxisCount;
    c.StoreyCount = envelope.StoreyCount;
    pair(approximate, envelope, c);
    for (int kind = 0; kind < CombinedKindCount; ++kind)
        setRatios(static_cast<CombinedKind>(kind), c);
    return c;
}

// Returns nothing when no entry of the kind has a ratio. Members are looped outside the
// quantities, which gives the left-to-right order on ties.
std::optional<WorstCombinedRatio> FindWorstRatio(const CombinationComparison& c,
                                                 CombinedKind kind) {
    // Far above the rounding of a solve, far below the two decimals shown.
    constexpr double sameRatio = 1e-9;
    std::optional<WorstCombinedRatio> worst;
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int m = 1; m <= c.AxisCount; ++m) {
            for (const CombinedQuantity q : AllQuantities) {
                // The member loop runs to the last column line, so beam quantities must be skipped
                // there: they have one member fewer.
                if (KindOf(q) != kind || m > membersOf(c, q))
                    continue;
                const ComparedValue& v = c.At(q, m, k);
                // A later ratio must be lower by more than the tolerance. After 0.8, a ratio of
                // 0.8 - 1e-12 does not replace it, since the limit is 0.8 - 8e-10.
                if (v.Ratio &&
                    (!worst || *v.Ratio < worst->Ratio - sameRatio * std::abs(worst->Ratio)))
                    worst = WorstCombinedRatio{q, *v.Ratio, m, k, v.Approximate, v.Elastic};
            }
        }
    }
    return worst;
}

} // namespace kestrum
