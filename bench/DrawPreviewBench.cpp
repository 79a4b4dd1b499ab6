#include "bench/PreviewFrames.h"
#include "drawing/NullCanvas.h"
#include "preview/DrawPreview.h"

#include <benchmark/benchmark.h>

using namespace kestrum;

namespace {

// The drawing's own cost: margins, sums, scaling and the number texts, on a canvas that keeps
// nothing.
void drawOnNothing(benchmark::State& state, int axes, int storeys, int width, int height) {
    const FrameModel m = uniformFrame(axes, storeys);
    NullCanvas canvas(8);
    for (auto _ : state)
        DrawPreview(m, canvas, width, height);
}

} // namespace

BENCHMARK_CAPTURE(drawOnNothing, startup_frame_542x424, 4, 5, 542, 424);
BENCHMARK_CAPTURE(drawOnNothing, frame_20x20_3000x2000, 20, 20, 3000, 2000);
