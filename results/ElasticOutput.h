#pragma once

// The elastic check in the batch tool's results: the member "elastic" of the JSON and the elastic
// and ratio columns of the CSV.

#include "elastic/ElasticComparison.h"
#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"

#include <string>

namespace kestrum {

struct ElasticCheck {
    ElasticSections Sections;
    ElasticResults Results;
    ElasticComparison Comparison;
};

// ",\n  \"elastic\": {...}", to follow the JSON's "results" member.
void AppendElasticJson(std::string& out, const FrameModel& model, const ElasticCheck& check);

// The CSV's further columns: the compared elastic values with their ratios (empty where there is
// none), then the elastic values that have no approximate counterpart.
inline constexpr const char* ElasticCsvHeader =
    ",elastic_support_moment_kgm,support_moment_ratio,elastic_midspan_moment_kgm,"
    "midspan_moment_ratio,elastic_shear_kg,shear_ratio,elastic_axial_force_kg,axial_force_ratio,"
    "elastic_joint_unbalance_kgm,moment_increment_ratio,elastic_left_moment_kgm,"
    "elastic_right_moment_kgm,elastic_beam_axial_force_kg,elastic_top_moment_kgm,"
    "elastic_bottom_moment_kgm";
void AppendElasticBeamCsv(std::string& out, const ElasticCheck& check, int span, int storey);
void AppendElasticColumnCsv(std::string& out, const ElasticCheck& check, int line, int storey);

} // namespace kestrum
