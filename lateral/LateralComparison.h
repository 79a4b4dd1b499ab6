#pragma once

// A quick lateral method's results set beside the elastic frame's under the same lateral loads,
// with the ratio approximate / elastic where it means something (ComparedValue's rules).

#include "elastic/ElasticComparison.h"
#include "elastic/ElasticResults.h"
#include "lateral/LateralResults.h"
#include "model/FrameModel.h"

#include <array>
#include <optional>
#include <string>

namespace kestrum {

enum class LateralKind {
    ColumnShear,      // V against V
    ColumnMoment,     // the end moment where the elastic |M| is larger, the top on a tie
    BeamMoment,       // the end moment where the elastic |M| is larger, the left on a tie
    ColumnAxialForce, // N against N
};
inline constexpr int LateralKindCount = 4;

// Whether the kind belongs to beams ([span][storey]) or to column lines ([line][storey]).
constexpr bool IsBeamKind(LateralKind kind) {
    return kind == LateralKind::BeamMoment;
}

struct LateralComparison {
    int AxisCount = 0;
    int StoreyCount = 0;
    // Per kind, [span or column line][storey], signs as both results give them.
    std::array<MemberGrid<ComparedValue>, LateralKindCount> Values{};
    // The end each moment is compared at.
    MemberGrid<bool> ColumnAtBottom{}; // else at the top
    MemberGrid<bool> BeamAtRight{};    // else at the left end

    const ComparedValue& At(LateralKind kind, int member, int storey) const {
        return Values[static_cast<int>(kind)][member][storey];
    }
};

// Pairs a method's results with the elastic results of the frame's lateral load case.
LateralComparison CompareLateral(const LateralResults& approximate, const ElasticResults& elastic);

using LateralWorstRatio = WorstRatioOf<LateralKind>;
std::optional<LateralWorstRatio> FindWorstRatio(const LateralComparison& comparison,
                                                LateralKind kind);

// "Column moments: approximate as low as 0.62 of elastic (-1500 / -2419.4), column 1, storey 5".
std::string WorstRatioText(const LateralWorstRatio& worst, char mark);

// "Column shears", "Column moments", "Beam moments", "Column axial forces".
const char* RatioKindName(LateralKind kind);

} // namespace kestrum
