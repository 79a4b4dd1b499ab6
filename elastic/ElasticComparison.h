#pragma once

// The approximate results set beside their elastic counterparts, with the ratio
// approximate / elastic where it means something.

#include "elastic/ElasticResults.h"
#include "model/FrameModel.h"

#include <array>
#include <optional>
#include <string>

namespace kestrum {

enum class RatioKind {
    BeamSupportMoment,     // BeamMomentNeg against the larger hogging end moment
    BeamMidspanMoment,     // BeamMomentPos against the span moment of largest magnitude
    BeamShear,             // BeamShear against the larger end shear
    ColumnAxialForce,      // ColumnAxial against N
    ColumnMomentIncrement, // ColumnMoment's step from the storey above against the joint unbalance
};
inline constexpr int RatioKindCount = 5;

// Whether the kind belongs to beams ([span][storey]) or to column lines ([line][storey]).
constexpr bool IsBeamKind(RatioKind kind) {
    return kind <= RatioKind::BeamShear;
}

struct ComparedValue {
    double Approximate = 0;
    double Elastic = 0;
    // None when the elastic value is below 1% of the largest of its kind in the frame, or zero,
    // or of the opposite sign.
    std::optional<double> Ratio;
};

// Sets the ratio of each of a kind's values, [member 1..members][storey 1..storeys], as
// ComparedValue describes; a zero estimate against an elastic value that counts gives 0.
void SetRatios(MemberGrid<ComparedValue>& values, int members, int storeys);

struct ElasticComparison {
    int AxisCount = 0;
    int StoreyCount = 0;
    // Per kind, [span or column line][storey].
    std::array<MemberGrid<ComparedValue>, RatioKindCount> Values{};

    const ComparedValue& At(RatioKind kind, int member, int storey) const {
        return Values[static_cast<int>(kind)][member][storey];
    }
};

// Pairs the approximate results held in analysed (after ComputeBeamResults and
// ComputeColumnResults) with the elastic results of the same frame. The sense of each beam's load
// decides which elastic value is its counterpart, so negated loads give the same ratios.
ElasticComparison CompareWithApproximate(const FrameModel& analysed, const ElasticResults& elastic);

// A compared value as the user reads it. Support moments are compared as the hogging magnitudes
// the approximate analysis gives, and shown signed, hogging negative, as every other beam moment.
double ShownValue(RatioKind kind, double value);

// The lowest ratio of a kind: where the quick method is furthest on the unsafe side.
template <typename KindOf> struct WorstRatioOf {
    KindOf Kind;
    double Ratio;
    int Member; // span or column line
    int Storey;
    double Approximate = 0; // the compared values, as shown
    double Elastic = 0;
};
using WorstRatio = WorstRatioOf<RatioKind>;

// Where the lowest ratio of a kind's values, [member 1..members][storey 1..storeys], is. Ratios
// that differ only by rounding (mirrored members of a symmetric frame) count as equal, and the
// first of them in reading order is the lowest: storeys from the top, then left to right.
struct RatioPlace {
    int Member;
    int Storey;
};
std::optional<RatioPlace> FindLowestRatio(const MemberGrid<ComparedValue>& values, int members,
                                          int storeys);

std::optional<WorstRatio> FindWorstRatio(const ElasticComparison& comparison, RatioKind kind);

// "Support moments: approximate as low as 0.48 of elastic (-720 / -1500.4), beam 1-2, storey 1",
// the ratio with two decimals, the values with six digits, with the given decimal mark.
std::string WorstRatioText(const WorstRatio& worst, char mark);
// The same words for any kind of comparison, given the kind's and the member's names.
std::string WorstRatioText(const char* kindName, const std::string& member, int storey,
                           double ratio, double approximate, double elastic, char mark);

// "beam 1-2" (between column lines 1 and 2), "column 3".
std::string BeamName(int span);
std::string ColumnName(int line);

// "Support moments", "Mid-span moments", "Beam shears", "Column axial forces",
// "Column moment increments".
const char* RatioKindName(RatioKind kind);

} // namespace kestrum
