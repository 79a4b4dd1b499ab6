#pragma once

#include "lateral/LateralMethods.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "report/ReportPages.h"

namespace kestrum {

// The report's section on the lateral loads alone: the forces and storey shears, the portal and
// cantilever methods' results storey by storey, each method's ratios to the elastic frame's
// results with the frame's sections and its worst ratio of each kind, and the moment diagram of
// that load case, the portal method's beside the elastic frame's; or why they cannot be given.
void LateralPages(ReportPages& pages, const FrameModel& model, const ElasticSections& sections);

} // namespace kestrum
