#pragma once

#include "elastic/ElasticSolver.h"
#include "framefile/FrameFile.h"
#include "model/FrameModel.h"
#include "results/CombinationsOutput.h"
#include "results/ElasticOutput.h"

#include <optional>

namespace kestrum::cli {

// Both stages of the analysis, as "Start Analys..." runs them. An overflow is an InputError that
// names its stage: "beam analysis: Floating point overflow" or "column analysis: ...".
void AnalyseFrame(FrameModel& model);

// Solves the analysed frame and pairs it with its approximate results. Throws
// ElasticDomainError for a frame or section outside the domain, and an InputError
// "elastic check: Floating point overflow" for results beyond the double range.
ElasticCheck RunElasticCheck(const FrameModel& analysed, const ElasticSections& sections);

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
