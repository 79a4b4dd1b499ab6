#pragma once

// The elastic check: a direct-stiffness analysis of the frame with fixed bases, rigid joints and
// prismatic members under the beams' uniform loads.

#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "numeric/Errors.h"

#include <memory>

namespace kestrum {

// A frame or a section outside the elastic check's domain, named in the message.
class ElasticDomainError : public KestrumError {
public:
    using KestrumError::KestrumError;
};

// Throws ElasticDomainError for the first span, storey height or section value in range that is
// not above zero, e.g. "Elastic check: span 3 is 0 m; every span must be longer than 0."
void CheckElasticDomain(const FrameModel& frame, const ElasticSections& sections);

struct ElasticFactorCache;

// Solves frames one after another, keeping the factorisation of the last frame shape (counts and
// variant): a frame of that shape with other values, as the elastic window solves on every
// keystroke, refills the matrix and factorises its numbers only. The results never depend on
// what was solved before.
class ElasticSolver {
public:
    ElasticSolver();
    ~ElasticSolver();
    ElasticSolver(const ElasticSolver&) = delete;
    ElasticSolver& operator=(const ElasticSolver&) = delete;

    // Solves the frame's meaningful entries (counts, spans, storey heights, loads) in the variant
    // the sections choose. Throws ElasticDomainError as CheckElasticDomain does, and
    // OverflowError when a result lies beyond the double range.
    ElasticResults Solve(const FrameModel& frame, const ElasticSections& sections);

private:
    std::unique_ptr<ElasticFactorCache> cache_;
};

// ElasticSolver::Solve on a fresh solver, for a frame solved once.
ElasticResults SolveElastic(const FrameModel& frame, const ElasticSections& sections);

} // namespace kestrum
