/*
 * Pairs the approximate analysis's beam and column values with elastic ones, divides approximate
 * by elastic, and finds and words the lowest ratio of a kind. CompareWithApproximate fills the
 * grids before it sets ratios, because the cut-off for small values depends on the largest elastic
 * value of a whole grid. Support moments stay hogging positive in the grids and change sign in
 * ShownValue on the way out.
 */
#include "elastic/ElasticComparison.h"

#include "elastic/ComparisonTable.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {

// +1 for a load acting downward (or none), -1 for one acting upward.
double senseOf(double w) {
    return w < 0 ? -1 : 1;
}

void pairBeams(const FrameModel& a, const ElasticResults& e, ElasticComparison& c) {
    auto& support = c.Values[static_cast<int>(RatioKind::BeamSupportMoment)];
    auto& midspan = c.Values[static_cast<int>(RatioKind::BeamMidspanMoment)];
    auto& shear = c.Values[static_cast<int>(RatioKind::BeamShear)];
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int j = 1; j < c.AxisCount; ++j) {
            const ElasticBeam& b = e.Beam[j][k];
            const double s = senseOf(a.BeamLoad[j][k]);
            // Takes the end that hogs most in the load's sense, not the larger magnitude. Under a
            // downward load, ends of -500 and -800 give 800; ends of +900 and -200 give 200, since
            // the sagging end does not count. Under an upward load, ends of 300 and 450 give -450.
            // The empty third field is the ratio, left for SetRatios.
            support[j][k] = {a.BeamMomentNeg[j][k], s * std::max(-s * b.MLeft, -s * b.MRight), {}};
            midspan[j][k] = {a.BeamMomentPos[j][k], s > 0 ? b.MMaxPos : b.MMin, {}};
            // The same choice without the sign flip: under an upward load, end shears of -400 and
            // -600 give -600.
            shear[j][k] = {a.BeamShear[j][k], s * std::max(s * b.VLeft, s * b.VRight), {}};
        }
    }
}

void pairColumns(const FrameModel& a, const ElasticResults& e, ElasticComparison& c) {
    auto& axial = c.Values[static_cast<int>(RatioKind::ColumnAxialForce)];
    auto& increment = c.Values[static_cast<int>(RatioKind::ColumnMomentIncrement)];
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int i = 1; i <= c.AxisCount; ++i) {
            axial[i][k] = {a.ColumnAxial[i][k], e.Column[i][k].N, {}};
            // The approximate column moments are turned into the step from one storey to the next,
            // to stand against the elastic joint unbalance. Moments of 120 and 300 at storeys 1
            // and 2 give increments of 120 and 180; the top storey has nothing above it and keeps
            // its whole moment.
            const Extended above = k > 1 ? a.ColumnMoment[i][k - 1] : 0.0;
            increment[i][k] = {
                StoreDouble(a.ColumnMoment[i][k] - above), e.Node[i][k].JointUnbalance, {}};
        }
    }
}

} // namespace

// Sets ratios but does not clear old ones, so the values must come in with Ratio empty. Those it
// sets are zero or positive, because pairs of opposite sign are left without one.
void SetRatios(MemberGrid<ComparedValue>& values, int members, int storeys) {
    double largest = 0;
    for (int k = 1; k <= storeys; ++k)
        for (int m = 1; m <= members; ++m)
            largest = std::max(largest, std::abs(values[m][k].Elastic));
    for (int k = 1; k <= storeys; ++k) {
        for (int m = 1; m <= members; ++m) {
            ComparedValue& v = values[m][k];
            // Elastic values under 1% of the grid's largest get no ratio: with a largest of 2000,
            // an elastic 15 is skipped. The test for zero is needed when the whole grid is zero,
            // as 0 < 0 would let the division through.
            const bool tooSmall = v.Elastic == 0 || std::abs(v.Elastic) < 0.01 * largest;
            const bool opposite =
                (v.Approximate > 0 && v.Elastic < 0) || (v.Approximate < 0 && v.Elastic > 0);
            if (!tooSmall && !opposite)
                v.Ratio = v.Approximate / v.Elastic + 0.0; // no "-0" for a zero estimate
        }
    }
}

// The counts come from the elastic results, so the analysed frame must have the same column lines
// and storeys.
ElasticComparison CompareWithApproximate(const FrameModel& analysed,
                                         const ElasticResults& elastic) {
    ElasticComparison c;
    c.AxisCount = elastic.AxisCount;
    c.StoreyCount = elastic.StoreyCount;
    pairBeams(analysed, elastic, c);
    pairColumns(analysed, elastic, c);
    for (int kind = 0; kind < RatioKindCount; ++kind) {
        const int members =
            IsBeamKind(static_cast<RatioKind>(kind)) ? c.AxisCount - 1 : c.AxisCount;
        SetRatios(c.Values[kind], members, c.StoreyCount);
    }
    return c;
}

// Subtracting from 0.0 gives +0.0 for a zero value, where a plain minus would give -0.0.
double ShownValue(RatioKind kind, double value) {
    return kind == RatioKind::BeamSupportMoment ? 0.0 - value : value; // never "-0"
}

std::optional<RatioPlace> FindLowestRatio(const MemberGrid<ComparedValue>& values, int members,
                                          int storeys) {
    // Far above the rounding of a solve, far below the two decimals shown.
    constexpr double sameRatio = 1e-9;
    std::optional<RatioPlace> lowest;
    double ratio = 0;
    for (int k = 1; k <= storeys; ++k) {
        for (int m = 1; m <= members; ++m) {
            const std::optional<double>& r = values[m][k].Ratio;
            // A later ratio must be lower by more than the tolerance to take over, so equal ratios
            // that differ by rounding name the topmost storey, then the lowest member number. With
            // 0.85 at storey 1 and 0.85 - 1e-12 at storey 3, storey 1 stays.
            if (r && (!lowest || *r < ratio - sameRatio * std::abs(ratio))) {
                lowest = RatioPlace{m, k};
                ratio = *r;
            }
        }
    }
    return lowest;
}

// Empty when no pair of this kind has a ratio. The place found has one by construction, so it is
// dereferenced without a test.
std::optional<WorstRatio> FindWorstRatio(const ElasticComparison& c, RatioKind kind) {
    const int members = IsBeamKind(kind) ? c.AxisCount - 1 : c.AxisCount;
    const auto at = FindLowestRatio(c.Values[static_cast<int>(kind)], members, c.StoreyCount);
    if (!at)
        return std::nullopt;
    const ComparedValue& v = c.At(kind, at->Member, at->Storey);
    return WorstRatio{kind,
                      *v.Ratio,
                      at->Member,
                      at->Storey,
                      ShownValue(kind, v.Approximate),
                      ShownValue(kind, v.Elastic)};
}

// Span j runs between column lines j and j + 1, so span 2 is "beam 2-3".
std::string BeamName(int span) {
    return "beam " + FormatInteger(span) + "-" + FormatInteger(span + 1);
}

std::string ColumnName(int line) {
    return "column " + FormatInteger(line);
}

const char* RatioKindName(RatioKind kind) {
    switch (kind) {
    case RatioKind::BeamSupportMoment:
        return "Support moments";
    case RatioKind::BeamMidspanMoment:
        return "Mid-span moments";
    case RatioKind::BeamShear:
        return "Beam shears";
    case RatioKind::ColumnAxialForce:
        return "Column axial forces";
    case RatioKind::ColumnMomentIncrement:
        return "Column moment increments";
    }
    // Reached only by a value that none of the cases lists.
    return "";
}

std::string WorstRatioText(const WorstRatio& worst, char mark) {
    const std::string member =
        IsBeamKind(worst.Kind) ? BeamName(worst.Member) : ColumnName(worst.Member);
    return WorstRatioText(RatioKindName(worst.Kind), member, worst.Storey, worst.Ratio,
                          worst.Approximate, worst.Elastic, mark);
}

// Expects the two values with their signs as shown, as FindWorstRatio supplies them. A result
// reads "Beam shears: approximate as low as 0.85 of elastic (850 / 1000), beam 1-2, storey 3".
std::string WorstRatioText(const char* kindName, const std::string& member, int storey,
                           double ratio, double approximate, double elastic, char mark) {
    std::string text = kindName;
    const std::string shownRatio = FormatRatio(ratio, mark);
    text.append(": approximate as low as ").append(shownRatio).append(" of elastic (");
    text.append(FormatShortNumber(approximate, mark)).append(" / ");
    text.append(FormatShortNumber(elastic, mark)).append("), ").append(member);
    return text.append(", storey ").append(FormatInteger(storey));
}

} // namespace kestrum
