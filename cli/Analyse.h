#pragma once

#include "model/FrameModel.h"

namespace kestrum::cli {

// Both stages of the analysis, as "Start Analys..." runs them. An overflow is an InputError that
// names its stage: "beam analysis: Floating point overflow" or "column analysis: ...".
void AnalyseFrame(FrameModel& model);

} // namespace kestrum::cli
