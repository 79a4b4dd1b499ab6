#pragma once

#include "model/FrameModel.h"
#include "results/ElasticOutput.h"

namespace kestrum::cli {

// Both stages of the analysis, as "Start Analys..." runs them. An overflow is an InputError that
// names its stage: "beam analysis: Floating point overflow" or "column analysis: ...".
void AnalyseFrame(FrameModel& model);

// Solves the analysed frame and pairs it with its approximate results. Throws
// ElasticDomainError for a frame or section outside the domain, and an InputError
// "elastic check: Floating point overflow" for results beyond the double range.
ElasticCheck RunElasticCheck(const FrameModel& analysed, const ElasticSections& sections);

} // namespace kestrum::cli
