// The program as a user meets it, offscreen: start-up to the main window's first completed
// paint, and the analysis command for the largest frame up to the results window painted.
// Also reports the process's peak memory.

#include "framefile/FrameDocument.h"
#include "ui/Windows.h"
#include "widgets/PaintBox.h"
#include "widgets/SpinEdit.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The windows as the program's entry creates them, with their document.
struct Program {
    kestrum::FrameDocument document;
    kestrum::Windows windows{document};
    kestrum::TfrmMain& frmMain = windows.frmMain;
    kestrum::TfrmAnalys& frmAnalys = windows.frmAnalys;
};

// Shows the main window and returns once its preview has been painted.
void showUntilPainted(Program& program) {
    bool painted = false;
    auto* preview = program.frmMain.findChild<kestrum::PaintBox*>("pbPreview");
    const auto connection =
        QObject::connect(preview, &kestrum::PaintBox::paint, [&] { painted = true; });
    program.frmMain.show();
    while (!painted)
        QApplication::processEvents();
    QObject::disconnect(connection);
}

double peakMemoryMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // the figure is in kB
    return 0;
}

void StartupToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto program = std::make_unique<Program>();
        showUntilPainted(*program);
        state.PauseTiming();
        program.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(StartupToFirstPaint)->Unit(benchmark::kMillisecond);

// Closes a window right after its table has been painted for the first time.
class CloseAfterPaint : public QObject {
public:
    CloseAfterPaint(QWidget* window, QWidget* table) : window_(window) {
        table->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, window_, [this] { window_->close(); });
        return false;
    }

private:
    QWidget* window_;
};

void LargestAnalysisShown(benchmark::State& state) {
    Program program;
    showUntilPainted(program);
    program.frmMain.findChild<kestrum::SpinEdit*>("seX")->setValue(kestrum::MaxCount);
    program.frmMain.findChild<kestrum::SpinEdit*>("seY")->setValue(kestrum::MaxCount);
    auto* start = program.frmMain.findChild<QPushButton*>("btnAnalys");
    const CloseAfterPaint closer(
        &program.frmAnalys, program.frmAnalys.findChild<kestrum::StringGrid*>("sgOut")->viewport());
    for (auto _ : state)
        start->click(); // returns when the results window, painted, has been closed
    state.counters["peak MB"] = peakMemoryMegabytes();
}
BENCHMARK(LargestAnalysisShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    {
        Program program;
        showUntilPainted(program);
        std::printf("Cold start-up to first paint (QApplication included): %.1f ms\n",
                    sinceStart.nsecsElapsed() / 1e6);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Peak memory: %.1f MB\n", peakMemoryMegabytes());
    return 0;
}
