// The exact pattern envelope of every combination of the EN 1990 preset for the largest frame (380
// beams, so 382 load cases), against one elastic solve of the same frame from scratch (a fresh
// solver: pattern, ordering and factorisation found anew), timed in the same run.

#include "LargestFrame.h"
#include "combinations/PatternEnvelope.h"
#include "elastic/ElasticSolver.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

namespace {

// The largest frame with imposed loads on every beam and lateral forces at every level.
kestrum::FrameModel loadedFrame() {
    kestrum::FrameModel m = kestrum::bench::LargestFrame();
    for (int k = 1; k <= kestrum::MaxCount; ++k) {
        for (int j = 1; j < kestrum::MaxCount; ++j)
            m.ImposedLoad[j][k] = 400.0 + 9.3 * j + 2.9 * k;
        m.LateralLoad[k] = 400.0 + 25.0 * k;
    }
    return m;
}

// The processor time this thread has had, in seconds: what a call costs, without the time other
// programs on a shared machine take from it.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The least processor time of single calls of f, taken in turn with those of g, so that other
// work on the machine slows neither more than the other: the best of each, in seconds.
template <typename F, typename G> std::pair<double, double> bestInTurn(F&& f, G&& g) {
    const auto seconds = [](auto&& call) {
        const double start = threadSeconds();
        call();
        return threadSeconds() - start;
    };
    double bestF = INFINITY, bestG = INFINITY;
    for (int round = 0; round < 20; ++round) {
        bestF = std::min(bestF, seconds(f));
        bestG = std::min(bestG, seconds(g));
    }
    return {bestF, bestG};
}

// Every combination's envelope and the envelope over them all.
void envelopes(kestrum::ElasticSolver& solver, const kestrum::FrameModel& m,
               const kestrum::ElasticSections& sections,
               const std::vector<kestrum::LoadCombination>& combinations) {
    const std::unique_ptr<kestrum::FrameParts> parts =
        kestrum::SolvePatternParts(solver, m, sections);
    std::vector<kestrum::CombinationEnvelope> each;
    for (const kestrum::LoadCombination& c : combinations)
        each.push_back(kestrum::EnvelopeOf(*parts, c));
    const kestrum::GoverningEnvelope all = kestrum::EnvelopeOverCombinations(each);
    benchmark::DoNotOptimize(all.Sway[1].Max.Value);
}

// fresh: a new solver for every envelope, as for the baseline; otherwise one solver kept, as a
// window keeps it.
void PatternEnvelope(benchmark::State& state, bool axialDeformation, bool fresh) {
    const kestrum::FrameModel m = loadedFrame();
    kestrum::ElasticSections sections;
    sections.AxialDeformation = axialDeformation;
    const std::vector<kestrum::LoadCombination> combinations = kestrum::En1990Combinations();
    kestrum::ElasticSolver kept;
    const auto once = [&] {
        if (fresh) {
            kestrum::ElasticSolver solver;
            envelopes(solver, m, sections, combinations);
        } else {
            envelopes(kept, m, sections, combinations);
        }
    };
    for (auto _ : state)
        once();
    const auto [envelope, fromScratch] = bestInTurn(once, [&] {
        const kestrum::ElasticResults r = kestrum::ElasticSolver().Solve(m, sections);
        benchmark::DoNotOptimize(r.Column[1][1].MBottom);
    });
    state.counters["cases"] = 2 + (m.AxisCount - 1) * m.StoreyCount;
    state.counters["best_ms"] = envelope * 1e3;
    state.counters["solve_from_scratch_ms"] = fromScratch * 1e3;
    state.counters["x_solve_from_scratch"] = envelope / fromScratch;
}
BENCHMARK_CAPTURE(PatternEnvelope, WithAxialDeformation, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PatternEnvelope, AxiallyRigid, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PatternEnvelope, WithAxialDeformationSolverKept, true, false)
    ->Unit(benchmark::kMillisecond);

// For comparison: the same 382 cases through SolveCases, each handing over full ElasticResults
// and nothing done with them, the path the envelope would take without SolveForces.
void ManyCasesThroughSolveCases(benchmark::State& state) {
    const kestrum::FrameModel m = loadedFrame();
    const kestrum::ElasticSections sections;
    std::vector<kestrum::ElasticLoads> cases{kestrum::BeamLoadsOf(m), kestrum::LateralLoadsOf(m)};
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            kestrum::ElasticLoads q;
            q.BeamLoad[j][k] = m.ImposedLoad[j][k];
            cases.push_back(q);
        }
    }
    const auto once = [&] {
        kestrum::ElasticSolver solver;
        solver.SolveCases(m, sections, cases, [](std::size_t, const kestrum::ElasticResults& r) {
            benchmark::DoNotOptimize(r.Sway[1]);
        });
    };
    for (auto _ : state)
        once();
    const auto [all, fromScratch] = bestInTurn(once, [&] {
        const kestrum::ElasticResults r = kestrum::ElasticSolver().Solve(m, sections);
        benchmark::DoNotOptimize(r.Column[1][1].MBottom);
    });
    state.counters["best_ms"] = all * 1e3;
    state.counters["x_solve_from_scratch"] = all / fromScratch;
}
BENCHMARK(ManyCasesThroughSolveCases)->Unit(benchmark::kMillisecond);

} // namespace
