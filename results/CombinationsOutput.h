#pragma once

// The load combinations in the results: the member "combinations" of the JSON, and the CSV table of
// the combinations, a line per combination and member.

#include "combinations/CombinationAnalysis.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

// A frame's combinations, the quick method that took their lateral forces, and what
// AnalyseCombinations made of them.
struct CombinationsCheck {
    std::vector<LoadCombination> Combinations;
    LateralMethod Method = LateralMethod::Portal;
    CombinationAnalysis Analysis;
};

// ",\n  \"combinations\": {...}", to follow the JSON's last member: per case its factors, its
// approximate values, its elastic envelope and their ratios; then the envelope over all cases with
// the 0-based index of the case that governs each value (null without cases).
void AppendCombinationsJson(std::string& out, const FrameModel& model,
                            const CombinationsCheck& check);

// The header line of the combinations' CSV, the column names after leading.
void AppendCombinationsCsvHeader(std::string& out, std::string_view leading);

// Per combination in order, per storey from the top, a line per beam and a line per column
// segment, each started with prefix.
void AppendCombinationsCsvRows(std::string& out, const FrameModel& model,
                               const CombinationsCheck& check, std::string_view prefix);

// The header, then the rows.
std::string CombinationsCsv(const FrameModel& model, const CombinationsCheck& check);

} // namespace kestrum
