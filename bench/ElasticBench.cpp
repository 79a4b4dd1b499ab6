// The elastic check of the largest frame in both variants, against two baselines timed in the
// same run: the approximate analysis of the same frame, and one dense matrix-vector product of the
// size of the variant's equations (what even a precomputed inverse would cost per solve).

#include "LargestFrame.h"
#include "elastic/ElasticSolver.h"
#include "model/Analysis.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Mean seconds per call of f over enough calls to last about 50 ms.
template <typename F> double secondsPerCall(F&& f) {
    int calls = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> spent{};
    do {
        for (int i = 0; i < 16; ++i)
            f();
        calls += 16;
        spent = Clock::now() - start;
    } while (spent.count() < 0.05);
    return spent.count() / calls;
}

double approximateSeconds() {
    static const double seconds = [] {
        kestrum::FrameModel m = kestrum::bench::LargestFrame();
        return secondsPerCall([&] {
            kestrum::ComputeBeamResults(m);
            kestrum::ComputeColumnResults(m);
            benchmark::DoNotOptimize(m.ColumnMoment[kestrum::MaxCount][kestrum::MaxCount]);
        });
    }();
    return seconds;
}

double matrixVectorSeconds(int size) {
    std::vector<double> a(static_cast<std::size_t>(size) * size, 0.5), x(size, 1.0), y(size);
    return secondsPerCall([&] {
        for (int r = 0; r < size; ++r) {
            double sum = 0;
            for (int c = 0; c < size; ++c)
                sum += a[static_cast<std::size_t>(r) * size + c] * x[c];
            y[r] = sum;
        }
        benchmark::DoNotOptimize(y.data());
    });
}

void Elastic(benchmark::State& state, bool axialDeformation) {
    const kestrum::FrameModel m = kestrum::bench::LargestFrame();
    kestrum::ElasticSections sections;
    sections.AxialDeformation = axialDeformation;
    kestrum::ElasticSolver solver;
    const auto start = Clock::now();
    for (auto _ : state) {
        const kestrum::ElasticResults r = solver.Solve(m, sections);
        benchmark::DoNotOptimize(r.Column[kestrum::MaxCount][kestrum::MaxCount].MBottom);
    }
    const double perSolve =
        std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    const int unknowns = axialDeformation ? 3 * 20 * 20 : 20 * 20 + 20;
    state.counters["unknowns"] = unknowns;
    state.counters["x_approximate"] = perSolve / approximateSeconds();
    state.counters["x_dense_matvec"] = perSolve / matrixVectorSeconds(unknowns);
}
BENCHMARK_CAPTURE(Elastic, WithAxialDeformation, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Elastic, AxiallyRigid, false)->Unit(benchmark::kMicrosecond);

// A frame of another shape every time: the factorisation's ordering is found anew each solve.
void ElasticNewShape(benchmark::State& state) {
    const kestrum::FrameModel a = kestrum::bench::LargestFrame();
    kestrum::FrameModel b = a;
    b.StoreyCount -= 1;
    kestrum::ElasticSolver solver;
    bool flip = false;
    for (auto _ : state) {
        const kestrum::ElasticResults r = solver.Solve(flip ? a : b, {});
        flip = !flip;
        benchmark::DoNotOptimize(r.Column[1][1].MBottom);
    }
}
BENCHMARK(ElasticNewShape)->Unit(benchmark::kMicrosecond);

// The lateral load case solved with the beam loads' factorisation: the time both cases take
// together less the time of the beam loads alone, against a solve of the beam loads on a fresh
// solver (pattern, ordering and factorisation found anew), measured in the same run.
void ElasticLateralCase(benchmark::State& state, bool axialDeformation) {
    kestrum::FrameModel m = kestrum::bench::LargestFrame();
    for (int k = 1; k <= kestrum::MaxCount; ++k)
        m.LateralLoad[k] = 400.0 + 25.0 * k;
    kestrum::ElasticSections sections;
    sections.AxialDeformation = axialDeformation;
    const std::array both{kestrum::BeamLoadsOf(m), kestrum::LateralLoadsOf(m)};
    kestrum::ElasticSolver solver;
    const auto take = [](std::size_t, const kestrum::ElasticResults& r) {
        benchmark::DoNotOptimize(r.Column[1][1].MBottom);
    };
    for (auto _ : state)
        solver.SolveCases(m, sections, both, take);
    const double twoCases = secondsPerCall([&] { solver.SolveCases(m, sections, both, take); });
    const double beamLoadsOnly =
        secondsPerCall([&] { solver.SolveCases(m, sections, std::span(both.data(), 1), take); });
    const double fromScratch = secondsPerCall([&] {
        kestrum::ElasticSolver fresh;
        take(0, fresh.Solve(m, sections));
    });
    state.counters["x_beam_loads_from_scratch"] = (twoCases - beamLoadsOnly) / fromScratch;
}
BENCHMARK_CAPTURE(ElasticLateralCase, WithAxialDeformation, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ElasticLateralCase, AxiallyRigid, false)->Unit(benchmark::kMicrosecond);

void ApproximateAnalysis(benchmark::State& state) {
    kestrum::FrameModel m = kestrum::bench::LargestFrame();
    for (auto _ : state) {
        kestrum::ComputeBeamResults(m);
        kestrum::ComputeColumnResults(m);
        benchmark::DoNotOptimize(m.ColumnMoment[kestrum::MaxCount][kestrum::MaxCount]);
    }
}
BENCHMARK(ApproximateAnalysis)->Unit(benchmark::kMicrosecond);

} // namespace
