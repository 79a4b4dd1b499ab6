/*
 * Runs the analyses the command line offers and turns an overflow in one of them into an
 * InputError that begins with the name of the analysis. Other exceptions, such as the domain
 * errors, pass through unchanged. AnalyseFrame writes its results into the model, and
 * RunElasticCheck needs the model in that state, since it compares against those results.
 */
#include "cli/Analyse.h"

#include "cli/InputError.h"
#include "elastic/ElasticSolver.h"
#include "lateral/LateralMethods.h"
#include "model/Analysis.h"

#include <string>

namespace kestrum::cli {

namespace {
template <class Stage> void run(Stage stage, FrameModel& model, const char* name) {
    try {
        stage(model);
    } catch (const OverflowError& e) {
        throw InputError(std::string(name) + " analysis: " + e.what());
    }
}
} // namespace

void AnalyseFrame(FrameModel& model) {
    run(ComputeBeamResults, model, "beam");
    // Not reached when the beam stage overflows, so the message names the first stage that failed.
    run(ComputeColumnResults, model, "column");
}

std::optional<LateralAnalysis> RunLateralMethods(const FrameModel& frame) {
    if (!HasLateralLoads(frame))
        return std::nullopt;
    try {
        // An overflow in either method fails the pair; there is no result with one method alone.
        return LateralAnalysis{SolveLateral(frame, LateralMethod::Portal),
                               SolveLateral(frame, LateralMethod::Cantilever)};
    } catch (const OverflowError& e) {
        throw InputError(std::string("lateral analysis: ") + e.what());
    }
}

ElasticCheck RunElasticCheck(const FrameModel& analysed, const ElasticSections& sections,
                             const LateralAnalysis* lateral) {
    try {
        ElasticCheck check{sections, {}, {}, {}};
        if (lateral) {
            // Both load cases on one factorisation.
            ElasticSolver solver;
            ElasticLoadCases cases = SolveElasticCases(solver, analysed, sections);
            check.Results = std::move(cases.BeamLoads);
            // The results move in first, with both comparisons still empty, because CompareLateral
            // then reads them from check.Lateral; cases.LateralLoads has been moved from by that
            // point.
            check.Lateral = ElasticLateral{std::move(cases.LateralLoads), {}, {}};
            check.Lateral->Portal = CompareLateral(lateral->Portal, check.Lateral->Results);
            check.Lateral->Cantilever = CompareLateral(lateral->Cantilever, check.Lateral->Results);
        } else {
            check.Results = SolveElastic(analysed, sections);
        }
        check.Comparison = CompareWithApproximate(analysed, check.Results);
        return check;
    } catch (const OverflowError& e) {
        throw InputError(std::string("elastic check: ") + e.what());
    }
}

CombinationsCheck RunCombinations(ElasticSolver& solver, const FrameFileContent& content,
                                  std::optional<LateralMethod> method) {
    CombinationsCheck check;
    check.Combinations = content.Combinations.value_or(En1990Combinations());
    // The request beats the file: portal requested over a file that says cantilever gives portal.
    check.Method = method.value_or(content.Lateral.value_or(LateralMethod::Portal));
    try {
        check.Analysis =
            AnalyseCombinations(solver, content.Frame, content.Sections.value_or(ElasticSections{}),
                                check.Combinations, check.Method);
    } catch (const OverflowError& e) {
        throw InputError(std::string("load combinations: ") + e.what());
    }
    return check;
}

} // namespace kestrum::cli
