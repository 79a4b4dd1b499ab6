#pragma once

// A quick lateral method's results beside the elastic frame's under the same loads, as rows of a
// table: per storey from the top, its storey shear, then per beam, then per column line, each
// quantity with its elastic counterpart and, where the comparison pairs them, their ratio.

#include "elastic/ComparisonTable.h"
#include "elastic/ElasticResults.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralResults.h"

#include <vector>

namespace kestrum {

// Every row has both values; the elastic storey shear is what its columns hold, -sum of V.
std::vector<ComparisonRow> LateralRows(const LateralResults& quick, const ElasticResults& elastic,
                                       const LateralComparison& comparison);

} // namespace kestrum
