#pragma once

// Everything the load combinations give a frame, in one call: what a window or the batch tool
// shows.

#include "combinations/ApproximateCombination.h"
#include "combinations/CombinationComparison.h"
#include "combinations/PatternEnvelope.h"
#include "elastic/ElasticSolver.h"
#include "model/ElasticSections.h"
#include "model/LoadCases.h"

#include <span>
#include <vector>

namespace kestrum {

struct CombinationAnalysis {
    std::vector<CombinationEnvelope> Envelopes;      // per combination, in the list's order
    GoverningEnvelope Overall;                       // over all combinations
    std::vector<ApproximateCombination> Approximate; // per combination
    std::vector<CombinationComparison> Comparisons;  // per combination
};

// The frame's pattern envelope for each combination and over all of them (one factorisation, kept
// by the solver for the next call), the approximate combinations with the lateral method given,
// and their comparison. Throws as ElasticSolver::Solve, SolveLateral and the approximate
// analysis do.
CombinationAnalysis AnalyseCombinations(ElasticSolver& solver, const FrameModel& frame,
                                        const ElasticSections& sections,
                                        std::span<const LoadCombination> combinations,
                                        LateralMethod method);

} // namespace kestrum
