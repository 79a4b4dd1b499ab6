// The portal and cantilever methods on the largest frame, against the approximate analysis of the
// same frame timed in the same run (x_approximate: how many times its time a method takes).

#include "lateral/LateralMethods.h"
#include "model/Analysis.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using kestrum::MaxCount;

// 20 x 20 with unequal spans, heights and beam loads, and a lateral force at every level.
kestrum::FrameModel loadedFrame() {
    kestrum::FrameModel m;
    kestrum::ApplyDefaults(m, MaxCount, MaxCount, "4.35", "3.2");
    for (int j = 1; j < MaxCount; ++j) {
        m.SpanLength[j] = 3.0 + 0.17 * j;
        for (int k = 1; k <= MaxCount; ++k)
            m.BeamLoad[j][k] = 750.0 + 13.7 * j - 4.1 * k;
    }
    for (int k = 1; k <= MaxCount; ++k) {
        m.StoreyHeight[k] = 2.8 + 0.05 * k;
        m.LateralLoad[k] = 1500.0 - 40.0 * k;
    }
    return m;
}

void runApproximate(kestrum::FrameModel& m) {
    kestrum::ComputeBeamResults(m);
    kestrum::ComputeColumnResults(m);
    benchmark::DoNotOptimize(m.ColumnMoment[MaxCount][MaxCount]);
}

// Seconds per approximate analysis, over about 50 ms of them.
double approximateSeconds() {
    static const double seconds = [] {
        kestrum::FrameModel m = loadedFrame();
        int calls = 0;
        const auto start = Clock::now();
        std::chrono::duration<double> spent{};
        for (; spent.count() < 0.05; spent = Clock::now() - start, calls += 64)
            for (int i = 0; i < 64; ++i)
                runApproximate(m);
        return spent.count() / calls;
    }();
    return seconds;
}

void Lateral(benchmark::State& state, kestrum::LateralMethod method) {
    const kestrum::FrameModel m = loadedFrame();
    const auto start = Clock::now();
    for (auto _ : state) {
        const kestrum::LateralResults r = kestrum::SolveLateral(m, method);
        benchmark::DoNotOptimize(r.Beam[MaxCount - 1][MaxCount].T);
    }
    const double perSolve =
        std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    state.counters["x_approximate"] = perSolve / approximateSeconds();
}
BENCHMARK_CAPTURE(Lateral, Portal, kestrum::LateralMethod::Portal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lateral, Cantilever, kestrum::LateralMethod::Cantilever)
    ->Unit(benchmark::kMicrosecond);

void ApproximateAnalysis(benchmark::State& state) {
    kestrum::FrameModel m = loadedFrame();
    for (auto _ : state)
        runApproximate(m);
}
BENCHMARK(ApproximateAnalysis)->Unit(benchmark::kMicrosecond);

} // namespace
