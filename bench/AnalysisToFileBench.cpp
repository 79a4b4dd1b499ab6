// The path from the model to the results file's text for the largest frame: each stage alone
// and all three together. The allocation counter shows the analysis allocates nothing.

#include "model/Analysis.h"
#include "results/ResultsFile.h"
#include "results/ResultsTable.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Raised by the replacement operator new at the end of the file, so it counts allocations of the
// whole process, the benchmark library's included. Only the difference between two readings means
// anything.
std::atomic<long> allocations{0};

kestrum::FrameModel largestFrame() {
    kestrum::FrameModel m;
    kestrum::ApplyDefaults(m, kestrum::MaxCount, kestrum::MaxCount, "4.35", "3.2");
    // Beams span between neighbouring axes, so j stops one short of MaxCount while the storeys k
    // run up to it. Beam 1 on storey 1 gets 750 + 13.7 - 4.1 = 759.6.
    for (int j = 1; j < kestrum::MaxCount; ++j)
        for (int k = 1; k <= kestrum::MaxCount; ++k)
            m.BeamLoad[j][k] = 750.0 + 13.7 * j - 4.1 * k; // fractional results, varied lengths
    return m;
}

// The caller must read before after its setup and directly ahead of the loop, or setup allocations
// are charged to the iterations. kAvgIterations divides the difference by the iteration count:
// 3000 allocations over 1000 iterations show as 3.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations - before),
                                                       benchmark::Counter::kAvgIterations);
}

void Analysis(benchmark::State& state) {
    kestrum::FrameModel m = largestFrame();
    const long before = allocations;
    for (auto _ : state) {
        kestrum::ComputeBeamResults(m);
        kestrum::ComputeColumnResults(m);
        benchmark::DoNotOptimize(m.ColumnMoment[kestrum::MaxCount][kestrum::MaxCount]);
    }
    reportAllocations(state, before);
}
BENCHMARK(Analysis);

void TableFill(benchmark::State& state) {
    kestrum::FrameModel m = largestFrame();
    kestrum::ComputeBeamResults(m);
    kestrum::ComputeColumnResults(m);
    // Made outside the loop, so its construction is neither timed nor counted; each iteration
    // refills the same table.
    kestrum::TextTable table;
    const long before = allocations;
    for (auto _ : state) {
        kestrum::FillResultsTable(m, table);
        benchmark::DoNotOptimize(table.Cell(1, 1).data());
    }
    reportAllocations(state, before);
}
BENCHMARK(TableFill);

void FileText(benchmark::State& state) {
    kestrum::FrameModel m = largestFrame();
    kestrum::ComputeBeamResults(m);
    kestrum::ComputeColumnResults(m);
    kestrum::TextTable table;
    kestrum::FillResultsTable(m, table);
    // The returned text is a temporary, so each iteration pays for building it and for releasing
    // it.
    for (auto _ : state)
        benchmark::DoNotOptimize(kestrum::BuildResultsText(table));
}
BENCHMARK(FileText);

void AnalysisToFileText(benchmark::State& state) {
    kestrum::FrameModel m = largestFrame();
    kestrum::TextTable table;
    for (auto _ : state) {
        kestrum::ComputeBeamResults(m);
        kestrum::ComputeColumnResults(m);
        kestrum::FillResultsTable(m, table);
        benchmark::DoNotOptimize(kestrum::BuildResultsText(table));
    }
}
BENCHMARK(AnalysisToFileText);

// The baseline: copying a text of the same size into a buffer of its own.
void CopyOfTheFileText(benchmark::State& state) {
    kestrum::FrameModel m = largestFrame();
    kestrum::ComputeBeamResults(m);
    kestrum::ComputeColumnResults(m);
    kestrum::TextTable table;
    kestrum::FillResultsTable(m, table);
    const std::string text = kestrum::BuildResultsText(table);
    // Sized in full beforehand, so the loop times the copy alone and memcpy stays within the
    // buffer.
    std::string copy(text.size(), ' ');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the repeated,
        // identical copies.
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(CopyOfTheFileText);

} // namespace

// The counting operator new below pairs malloc with free correctly; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size))
        return p;
    // This form of operator new must not return null, so failure has to leave by exception.
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form instead of the plain one; both must release with free
// because the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
