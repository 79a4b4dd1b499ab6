#pragma once

#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"
#include "report/ReportPages.h"

#include <span>

namespace kestrum {

// Whether some beam has an imposed load or some level a lateral force other than zero: only then
// does the report have a section on the load combinations.
bool HasCombinedLoads(const FrameModel& model);

// The report's section on the load combinations: their factors, for each combination the worst
// ratio of each kind with the values compared, a line of as many rows whatever the frame's size,
// and the moment diagram of the envelope of all combinations; or why they cannot be given.
void CombinationPages(ReportPages& pages, const FrameModel& model, const ElasticSections& sections,
                      std::span<const LoadCombination> combinations, LateralMethod method);

} // namespace kestrum
