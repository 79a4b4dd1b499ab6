#pragma once

// The elastic check in the results: the member "elastic" of the JSON (the CSV's columns are in its
// column table).

#include "elastic/ElasticComparison.h"
#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "results/LateralOutput.h"

#include <optional>
#include <string>

namespace kestrum {

struct ElasticCheck {
    ElasticSections Sections;
    ElasticResults Results;
    ElasticComparison Comparison;
    std::optional<ElasticLateral> Lateral; // for a frame with lateral loads
};

// ",\n  \"elastic\": {...}", to follow the JSON's "results" member.
void AppendElasticJson(std::string& out, const FrameModel& model, const ElasticCheck& check);

} // namespace kestrum
