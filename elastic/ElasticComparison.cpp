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
            support[j][k] = {a.BeamMomentNeg[j][k], s * std::max(-s * b.MLeft, -s * b.MRight), {}};
            midspan[j][k] = {a.BeamMomentPos[j][k], s > 0 ? b.MMaxPos : b.MMin, {}};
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
            const Extended above = k > 1 ? a.ColumnMoment[i][k - 1] : 0.0;
            increment[i][k] = {
                StoreDouble(a.ColumnMoment[i][k] - above), e.Node[i][k].JointUnbalance, {}};
        }
    }
}

void setRatios(RatioKind kind, ElasticComparison& c) {
    auto& values = c.Values[static_cast<int>(kind)];
    const int members = IsBeamKind(kind) ? c.AxisCount - 1 : c.AxisCount;
    double largest = 0;
    for (int k = 1; k <= c.StoreyCount; ++k)
        for (int m = 1; m <= members; ++m)
            largest = std::max(largest, std::abs(values[m][k].Elastic));
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int m = 1; m <= members; ++m) {
            ComparedValue& v = values[m][k];
            const bool tooSmall = v.Elastic == 0 || std::abs(v.Elastic) < 0.01 * largest;
            const bool opposite =
                (v.Approximate > 0 && v.Elastic < 0) || (v.Approximate < 0 && v.Elastic > 0);
            if (!tooSmall && !opposite)
                v.Ratio = v.Approximate / v.Elastic + 0.0; // no "-0" for a zero estimate
        }
    }
}

} // namespace

ElasticComparison CompareWithApproximate(const FrameModel& analysed,
                                         const ElasticResults& elastic) {
    ElasticComparison c;
    c.AxisCount = elastic.AxisCount;
    c.StoreyCount = elastic.StoreyCount;
    pairBeams(analysed, elastic, c);
    pairColumns(analysed, elastic, c);
    for (int kind = 0; kind < RatioKindCount; ++kind)
        setRatios(static_cast<RatioKind>(kind), c);
    return c;
}

double ShownValue(RatioKind kind, double value) {
    return kind == RatioKind::BeamSupportMoment ? 0.0 - value : value; // never "-0"
}

std::optional<WorstRatio> FindWorstRatio(const ElasticComparison& c, RatioKind kind) {
    // Far above the rounding of a solve, far below the two decimals shown.
    constexpr double sameRatio = 1e-9;
    const int members = IsBeamKind(kind) ? c.AxisCount - 1 : c.AxisCount;
    std::optional<WorstRatio> worst;
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int m = 1; m <= members; ++m) {
            const ComparedValue& v = c.At(kind, m, k);
            if (v.Ratio && (!worst || *v.Ratio < worst->Ratio - sameRatio * std::abs(worst->Ratio)))
                worst = WorstRatio{kind,
                                   *v.Ratio,
                                   m,
                                   k,
                                   ShownValue(kind, v.Approximate),
                                   ShownValue(kind, v.Elastic)};
        }
    }
    return worst;
}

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
    return "";
}

std::string WorstRatioText(const WorstRatio& worst, char mark) {
    const std::string ratio = FormatRatio(worst.Ratio, mark);
    const std::string member =
        IsBeamKind(worst.Kind) ? BeamName(worst.Member) : ColumnName(worst.Member);
    std::string text = RatioKindName(worst.Kind);
    text.append(": approximate as low as ").append(ratio).append(" of elastic (");
    text.append(FormatShortNumber(worst.Approximate, mark)).append(" / ");
    text.append(FormatShortNumber(worst.Elastic, mark)).append("), ").append(member);
    return text.append(", storey ").append(FormatInteger(worst.Storey));
}

} // namespace kestrum
