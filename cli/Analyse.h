#pragma once

#include "model/FrameModel.h"
#include "results/ElasticOutput.h"
#include "results/LateralOutput.h"

#include <optional>

namespace kestrum::cli {

// Both stages of the analysis, as "Start Analys..." runs them. An overflow is an InputError that
// names its stage: "beam analysis: Floating point overflow" or "column analysis: ...".
void AnalyseFrame(FrameModel& model);

// Both quick methods under the frame's lateral loads; none for a frame without lateral loads.
// Throws LateralDomainError for a frame outside the methods' domain, and an InputError
// "lateral analysis: Floating point overflow" for results beyond the double range.
std::optional<LateralAnalysis> RunLateralMethods(const FrameModel& frame);

// Solves the analysed frame and pairs it with its approximate results; with lateral, also the
// lateral load case on its own, paired with both methods. Throws ElasticDomainError for a frame
// or section outside the domain, and an InputError "elastic check: Floating point overflow" for
// results beyond the double range.
ElasticCheck RunElasticCheck(const FrameModel& analysed, const ElasticSections& sections,
                             const LateralAnalysis* lateral = nullptr);

} // namespace kestrum::cli
