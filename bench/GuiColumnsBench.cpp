// Sizing the elastic check's table to its texts, as the window does at every keystroke, on the
// largest frame: the estimate that measures only the widest texts, against the view measuring
// every cell itself.

#include "bench/LargestFrame.h"
#include "elastic/ElasticComparison.h"
#include "elastic/ElasticSolver.h"
#include "model/Analysis.h"
#include "ui/ComparisonView.h"
#include "widgets/GridColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <functional>

using namespace kestrum;

namespace {

void fitTable(benchmark::State& state, const std::function<void(QTableView&)>& fit) {
    static int argc = 1;
    static char name[] = "GuiColumnsBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);

    FrameModel frame = bench::LargestFrame();
    ComputeBeamResults(frame);
    ComputeColumnResults(frame);
    const ElasticResults elastic = SolveElastic(frame, ElasticSections{});
    const std::vector<ComparisonRow> rows =
        ComparisonRows(CompareWithApproximate(frame, elastic), elastic);
    ComparisonItemModel model;
    model.SetRows(&rows);
    QTableView view;
    view.setModel(&model);
    view.resize(900, 500);
    for (auto _ : state)
        fit(view);
    state.counters["rows"] = double(rows.size());
}

} // namespace

BENCHMARK_CAPTURE(fitTable, widestTextsMeasured, [](QTableView& view) {
    FitColumnsToText(view);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fitTable, everyCellMeasured, [](QTableView& view) {
    view.horizontalHeader()->setResizeContentsPrecision(-1);
    view.resizeColumnsToContents();
})->Unit(benchmark::kMillisecond);
