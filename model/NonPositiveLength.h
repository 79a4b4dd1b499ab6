#pragma once

// Spans and storey heights of 0 m or less, which describe no frame that could stand.

#include "model/FrameModel.h"

#include <string>

namespace kestrum {

// What keeps the frame from being analysed to scale: the first span, then storey height, that is
// not above zero, as "span 3 is 0 m; every span must be longer than 0."; empty when there is none.
std::string NonPositiveLength(const FrameModel& model);

} // namespace kestrum
