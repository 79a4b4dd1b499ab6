#include "preview/DrawPreview.h"
#include "preview/NullCanvas.h"

#include <benchmark/benchmark.h>

using namespace kestrum;

namespace {

FrameModel uniformFrame(int axes, int storeys) {
    FrameModel m;
    m.AxisCount = axes;
    m.StoreyCount = storeys;
    for (int j = 1; j < axes; ++j)
        m.SpanLength[j] = 4.0;
    for (int k = 1; k <= storeys; ++k)
        m.StoreyHeight[k] = 3.0;
    return m;
}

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
