#pragma once

// A combination by the quick methods, which have no patterns: they take the full combined loads.
// The beams' loads w = γG·g + γQ·q go through the program's own approximate analysis, the lateral
// forces through the chosen lateral method scaled by γW, summed in the elastic check's signs.

#include "combinations/PatternEnvelope.h"
#include "lateral/LateralResults.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

namespace kestrum {

struct ApproximateBeam {
    double MLeft = 0;  // -M- + γW·M_left of the lateral method
    double MRight = 0; // -M- + γW·M_right of the lateral method
    double MMid = 0;   // M+: the lateral moment is zero at the mid-span hinge
    double VLeft = 0;  // V + γW·V_left of the lateral method
    double VRight = 0; // V + γW·V_right of the lateral method
};

struct ApproximateColumn {
    double N = 0;         // P + γW·N of the lateral method
    double MTop = 0;      // γW·M_top of the lateral method: the gravity method gives none
    double MBottom = 0;   // γW·M_bottom of the lateral method
    double V = 0;         // γW·V of the lateral method
    double Unbalance = 0; // the gravity method's ColumnMoment, an accumulated unbalance shown apart
};

struct ApproximateCombination {
    int AxisCount = 0;
    int StoreyCount = 0;
    MemberTable<ApproximateBeam> Beam;     // [span][storey]
    MemberTable<ApproximateColumn> Column; // [column line][storey]
};

// The combination of the frame's loads, lateral being the chosen method's results for the frame's
// lateral forces (SolveLateral, once for every combination). Each sum is formed in extended
// precision and rounded once; throws OverflowError as the approximate analysis does.
ApproximateCombination CombineApproximately(const FrameModel& frame, const LateralResults& lateral,
                                            const LoadCombination& combination);

} // namespace kestrum
