#pragma once

// The lateral load case in the results: the member "lateral" of the JSON with both quick methods'
// results, and the elastic check's own "lateral" with the elastic frame's and the ratios (the
// CSV's columns are in its column table).

#include "elastic/ElasticResults.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralResults.h"
#include "model/FrameModel.h"

#include <string>

namespace kestrum {

struct LateralAnalysis {
    LateralResults Portal;
    LateralResults Cantilever;
};

// The elastic frame under the lateral loads alone, and each method compared with it.
struct ElasticLateral {
    ElasticResults Results;
    LateralComparison Portal;
    LateralComparison Cantilever;
};

// ",\n  \"lateral\": {...}", to follow the JSON's "results" member.
void AppendLateralJson(std::string& out, const FrameModel& model, const LateralAnalysis& lateral);

// "    \"lateral\": {...}\n", the last member of the JSON's "elastic".
void AppendElasticLateralJson(std::string& out, const FrameModel& model,
                              const ElasticLateral& lateral);

} // namespace kestrum
