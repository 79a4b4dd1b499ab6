#pragma once

#include "model/FrameModel.h"

namespace kestrum {

// Mid-span moment, support moment and end shear of every beam in range, from its own load and
// span by fixed coefficients, in extended precision. Throws OverflowError at the first result
// beyond the double range, keeping what was stored before it.
void ComputeBeamResults(FrameModel& model);

// Axial force and moment of every column line in every storey, accumulated from the top storey
// down out of the beam results of the same run. Throws OverflowError like the beam stage.
void ComputeColumnResults(FrameModel& model);

} // namespace kestrum
