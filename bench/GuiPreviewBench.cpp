/*
 * Times DrawPreview painting a uniform frame into an in-memory QImage at two sizes, with model,
 * image and canvas state built outside the timed loop.
 */
#include "bench/PreviewFrames.h"
#include "preview/DrawPreview.h"
#include "widgets/PainterCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace kestrum;

namespace {

// One whole picture through the Qt canvas into an image the size of the paint box.
void drawOnImage(benchmark::State& state, int axes, int storeys, int width, int height) {
    // QGuiApplication keeps references to argc and argv and must be the only instance, so repeated
    // calls share these statics.
    static int argc = 1;
    static char name[] = "GuiPreviewBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    const FrameModel m = uniformFrame(axes, storeys);
    QImage image(width, height, QImage::Format_RGB32);
    CanvasState canvasState;
    canvasState.font = QFont("MS Sans Serif", 8);
    for (auto _ : state) {
        // Scoped to one iteration, since an image takes one active painter at a time; its set-up
        // and end are timed too.
        QPainter painter(&image);
        PainterCanvas canvas(painter, canvasState);
        DrawPreview(m, canvas, width, height);
    }
}

} // namespace

BENCHMARK_CAPTURE(drawOnImage, startup_frame_542x424, 4, 5, 542, 424);
BENCHMARK_CAPTURE(drawOnImage, frame_20x20_3000x2000, 20, 20, 3000, 2000);
