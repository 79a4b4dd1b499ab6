#pragma once

// A combination's approximate values set against its elastic envelope, with the ratio
// approximate / elastic where it means something: each approximate value against the envelope's
// bound on its side (the most hogging end moment for a hogging estimate, the largest shear for a
// positive one, mSpanMax for the mid-span moment).

#include "combinations/ApproximateCombination.h"
#include "combinations/PatternEnvelope.h"
#include "elastic/ElasticComparison.h"

#include <array>
#include <optional>

namespace kestrum {

enum class CombinedQuantity {
    BeamMLeft,
    BeamMRight,
    BeamMMid, // against mSpanMax
    BeamVLeft,
    BeamVRight,
    ColumnN,
    ColumnMTop,
    ColumnMBottom,
    ColumnV,
};
inline constexpr int CombinedQuantityCount = 9;

// The kinds whose largest elastic value decides which values are too small for a ratio, and of
// which the worst ratio is told.
enum class CombinedKind {
    BeamEndMoment,
    BeamMidSpanMoment,
    BeamShear,
    ColumnAxialForce,
    ColumnEndMoment,
    ColumnShear,
};
inline constexpr int CombinedKindCount = 6;

CombinedKind KindOf(CombinedQuantity quantity);

// Whether the quantity belongs to beams ([span][storey]) or to column lines ([line][storey]).
constexpr bool IsBeamQuantity(CombinedQuantity quantity) {
    return quantity <= CombinedQuantity::BeamVRight;
}

struct CombinationComparison {
    int AxisCount = 0;
    int StoreyCount = 0;
    // Per quantity, [span or column line][storey]. No ratio where the approximate value is 0,
    // where the elastic one is 0 or below 1% of the largest of its kind in the combination, or
    // where the two have opposite signs.
    std::array<MemberTable<ComparedValue>, CombinedQuantityCount> Values;

    const ComparedValue& At(CombinedQuantity quantity, int member, int storey) const {
        return Values[static_cast<int>(quantity)](member, storey);
    }
};

CombinationComparison CompareCombination(const ApproximateCombination& approximate,
                                         const CombinationEnvelope& envelope);

// The lowest ratio of a kind: where the quick method is furthest on the unsafe side (below 0.9:
// unsafe by more than 10%).
struct WorstCombinedRatio {
    CombinedQuantity Quantity;
    double Ratio;
    int Member; // span or column line
    int Storey;
    double Approximate;
    double Elastic;
};
// Ratios that differ only by rounding count as equal, and the first of them in reading order is
// the lowest: storeys from the top, then left to right, then the quantities in their order.
std::optional<WorstCombinedRatio> FindWorstRatio(const CombinationComparison& comparison,
                                                 CombinedKind kind);

} // namespace kestrum
