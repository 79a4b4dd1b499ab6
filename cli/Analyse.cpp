#include "cli/Analyse.h"

#include "cli/InputError.h"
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
    run(ComputeColumnResults, model, "column");
}

ElasticCheck RunElasticCheck(const FrameModel& analysed, const ElasticSections& sections) {
    try {
        ElasticCheck check{sections, SolveElastic(analysed, sections), {}};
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
