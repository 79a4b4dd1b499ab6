#pragma once

// The portal and cantilever methods: hand methods for the frame under its lateral loads, with a
// hinge at mid-height of every column and at mid-span of every beam. They differ in how a storey's
// shear is shared: the portal method gives every interior column twice an outer one's shear, the
// cantilever method gives the columns axial forces in proportion to their distance from the
// centroid of the column lines.

#include "lateral/LateralResults.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"
#include "numeric/Errors.h"

namespace kestrum {

// A frame whose spacing the lateral methods cannot use, named in the message.
class LateralDomainError : public KestrumError {
public:
    using KestrumError::KestrumError;
};

// Whether some level of the frame has a lateral force other than zero: only then has the frame a
// lateral load case to report.
bool HasLateralLoads(const FrameModel& frame);

// Throws LateralDomainError for the first span or storey height in range that is not above zero,
// e.g. "Lateral analysis: span 3 is 0 m; every span must be longer than 0."
void CheckLateralDomain(const FrameModel& frame);

// The method's results for the frame's meaningful entries (counts, spans, storey heights, lateral
// loads). Throws LateralDomainError as CheckLateralDomain does, and OverflowError when a result
// lies beyond the double range.
LateralResults SolveLateral(const FrameModel& frame, LateralMethod method);

} // namespace kestrum
