/*
 * Solves the frame's load parts and its lateral forces once, then works through the combinations,
 * taking envelope, quick estimate and comparison in turn. The three lists grow together, so one
 * index means the same combination in each of them. The envelope over the combinations comes last
 * because it needs the finished list.
 */
#include "combinations/CombinationAnalysis.h"

#include "lateral/LateralMethods.h"

namespace kestrum {

CombinationAnalysis AnalyseCombinations(ElasticSolver& solver, const FrameModel& frame,
                                        const ElasticSections& sections,
                                        std::span<const LoadCombination> combinations,
                                        LateralMethod method) {
    const std::unique_ptr<FrameParts> parts = SolvePatternParts(solver, frame, sections);
    const auto lateral = std::make_unique<LateralResults>(SolveLateral(frame, method));
    CombinationAnalysis a;
    for (const LoadCombination& c : combinations) {
        a.Envelopes.push_back(EnvelopeOf(*parts, c));
        a.Approximate.push_back(CombineApproximately(frame, *lateral, c));
        // Reads the two entries just pushed, so it has to stay after both.
        a.Comparisons.push_back(CompareCombination(a.Approximate.back(), a.Envelopes.back()));
    }
    a.Overall = EnvelopeOverCombinations(a.Envelopes);
    return a;
}

} // namespace kestrum
