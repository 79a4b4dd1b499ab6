#include "cli/Analyse.h"

#include "cli/InputError.h"
#include "elastic/ElasticSolver.h"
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

} // namespace kestrum::cli
