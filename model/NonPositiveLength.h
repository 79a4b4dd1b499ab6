#pragma once

// Spans and storey heights of 0 m or less, which describe no frame that could stand. The elastic
// check and the lateral methods refuse such a frame; the approximate analysis computes it as it
// stands, and its results say what they are worth.

#include "model/FrameModel.h"

#include <string>

namespace kestrum {

// What keeps the frame from being analysed to scale: the first span, then storey height, that is
// not above zero, as "span 3 is 0 m; every span must be longer than 0."; empty when there is none.
std::string NonPositiveLength(const FrameModel& model);

// What the approximate results of such a frame are worth, for the same length: "Span 2 is -4.5 m:
// the results describe no real frame." or "Storey height 3 is 0 m: ..."; empty when there is none.
std::string NoRealFrameWarning(const FrameModel& model);

} // namespace kestrum
