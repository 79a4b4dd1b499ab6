// kestrum-cli's work on a batch of 10,000 random frames: the analysis and each output form, and
// the whole path from frame file text to results text. Items are frames.

#include "cli/Analyse.h"
#include "framefile/FrameFile.h"
#include "results/ResultsFormats.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

using namespace kestrum;
using namespace kestrum::cli;

namespace {

constexpr int BatchSize = 10'000;

// A frame's inputs only: 10,000 whole models would take 200 MB.
struct FrameInputs {
    int axes;
    int storeys;
    std::vector<double> spans;
    std::vector<double> heights;
    std::vector<double> loads; // storey by storey, span by span
};

// Values as an engineer types them, to the centimetre or the tenth of a kilogram.
std::vector<FrameInputs> makeBatch(bool largest) {
    std::mt19937_64 random(20'240'601);
    std::uniform_int_distribution<int> axes(2, MaxCount);
    std::uniform_int_distribution<int> storeys(1, MaxCount);
    std::uniform_real_distribution<double> span(2.0, 12.0);
    std::uniform_real_distribution<double> height(2.5, 5.0);
    std::uniform_real_distribution<double> load(0.0, 5000.0);
    const auto to = [](double value, double step) { return std::round(value / step) * step; };

    std::vector<FrameInputs> batch(BatchSize);
    for (FrameInputs& f : batch) {
        f.axes = largest ? MaxCount : axes(random);
        f.storeys = largest ? MaxCount : storeys(random);
        for (int j = 1; j < f.axes; ++j)
            f.spans.push_back(to(span(random), 0.01));
        for (int k = 1; k <= f.storeys; ++k)
            f.heights.push_back(to(height(random), 0.01));
        for (int n = 0; n < (f.axes - 1) * f.storeys; ++n)
            f.loads.push_back(to(load(random), 0.1));
    }
    return batch;
}

const std::vector<FrameInputs>& batch(bool largest) {
    static const std::vector<FrameInputs> mixed = makeBatch(false);
    static const std::vector<FrameInputs> big = makeBatch(true);
    return largest ? big : mixed;
}

void load(const FrameInputs& f, FrameModel& m) {
    m.AxisCount = f.axes;
    m.StoreyCount = f.storeys;
    auto value = f.loads.begin();
    for (int k = 1; k <= f.storeys; ++k) {
        m.StoreyHeight[k] = f.heights[k - 1];
        for (int j = 1; j < f.axes; ++j)
            m.BeamLoad[j][k] = *value++;
    }
    for (int j = 1; j < f.axes; ++j)
        m.SpanLength[j] = f.spans[j - 1];
}

// Arguments: the output form (0 text, 1 CSV, 2 JSON), and 1 for a batch of 20 x 20 frames only.
void analyseAndWrite(benchmark::State& state) {
    const auto format = static_cast<OutputFormat>(state.range(0));
    const std::vector<FrameInputs>& frames = batch(state.range(1) == 1);
    FrameFileContent frame;
    std::string results;
    for (auto _ : state) {
        for (const FrameInputs& f : frames) {
            load(f, frame.Frame);
            AnalyseFrame(frame.Frame);
            results = BuildResults(frame, format);
            benchmark::DoNotOptimize(results);
        }
    }
    state.SetItemsProcessed(state.iterations() * BatchSize);
}

// What the tool does for each file, less starting the process: read, analyse, write text.
void frameFileToText(benchmark::State& state) {
    std::vector<std::string> files;
    FrameModel model;
    for (const FrameInputs& f : batch(state.range(0) == 1)) {
        load(f, model);
        files.push_back(FrameFileText(model));
    }
    for (auto _ : state) {
        for (const std::string& file : files) {
            FrameModel m = ReadFrameFile(file, "").Frame;
            AnalyseFrame(m);
            benchmark::DoNotOptimize(ResultsText(m));
        }
    }
    state.SetItemsProcessed(state.iterations() * BatchSize);
}

} // namespace

BENCHMARK(analyseAndWrite)
    ->ArgNames({"format", "largest"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frameFileToText)->ArgNames({"largest"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
