#pragma once

// The elastic check: a direct-stiffness analysis of the frame with fixed bases, rigid joints and
// prismatic members under the beams' uniform loads, the levels' lateral forces, or any other load
// case of the same two kinds.

#include "elastic/CaseForces.h"
#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "numeric/Errors.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace kestrum {

// A frame or a section outside the elastic check's domain, named in the message.
class ElasticDomainError : public KestrumError {
public:
    using KestrumError::KestrumError;
};

// Throws ElasticDomainError for the first span, storey height or section value in range that is
// not above zero, e.g. "Elastic check: span 3 is 0 m; every span must be longer than 0."
void CheckElasticDomain(const FrameModel& frame, const ElasticSections& sections);

// One load case: uniform loads on the beams and horizontal forces at the levels' left ends.
struct ElasticLoads {
    MemberArray BeamLoad{};   // kg/m, [span j][storey k], downward positive
    EntryArray LateralLoad{}; // kg at node (1, k) of level k, positive to the right
};

// The frame's beam loads alone: the case every original result is for.
ElasticLoads BeamLoadsOf(const FrameModel& frame);

// The frame's lateral forces alone.
ElasticLoads LateralLoadsOf(const FrameModel& frame);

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

    // Solves each load case on the frame's counts, spans and storey heights with one
    // factorisation, handing over the results of case c as take(c, results) in order. Throws as
    // Solve does, for the first case that fails.
    void SolveCases(const FrameModel& frame, const ElasticSections& sections,
                    std::span<const ElasticLoads> cases,
                    const std::function<void(std::size_t, const ElasticResults&)>& take);

    // Solves the load cases on the frame's counts, spans and storey heights with one
    // factorisation for their members' end forces and levels' sways alone (CaseForces.h), with the
    // values SolveCases gives the same cases. Hands them over a block of consecutive cases at a
    // time, levels from the top; throws as SolveCases does.
    void SolveForces(const FrameModel& frame, const ElasticSections& sections,
                     std::span<const CaseLoads> cases,
                     const std::function<void(const LevelForces&)>& take);

    // SolveCases collected: one ElasticResults per case.
    std::vector<ElasticResults> SolveCases(const FrameModel& frame, const ElasticSections& sections,
                                           std::span<const ElasticLoads> cases);

private:
    std::unique_ptr<ElasticFactorCache> cache_;
};

// ElasticSolver::Solve on a fresh solver, for a frame solved once.
ElasticResults SolveElastic(const FrameModel& frame, const ElasticSections& sections);

// The frame's beam loads and its lateral forces as two load cases, with one factorisation.
struct ElasticLoadCases {
    ElasticResults BeamLoads;
    ElasticResults LateralLoads;
};
ElasticLoadCases SolveElasticCases(ElasticSolver& solver, const FrameModel& frame,
                                   const ElasticSections& sections);

} // namespace kestrum
