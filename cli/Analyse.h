#pragma once

#include "elastic/ElasticSolver.h"
#include "framefile/FrameFile.h"
#include "model/FrameModel.h"
#include "results/CombinationsOutput.h"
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

// What --combinations and --lateral-method ask for: the combinations analysed, with the lateral
// method given in place of the frame file's.
struct CombinationsRequest {
    bool wanted = false;
    std::optional<LateralMethod> method;
};

// The frame file's combinations (the EN 1990 preset when it gives none) on its sections, with the
// requested lateral method, else the file's, else the portal method. Throws ElasticDomainError
// for a frame or section outside the elastic check's domain, and an InputError
// "load combinations: Floating point overflow" for results beyond the double range.
CombinationsCheck RunCombinations(ElasticSolver& solver, const FrameFileContent& content,
                                  std::optional<LateralMethod> method);

} // namespace kestrum::cli
