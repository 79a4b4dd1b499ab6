#pragma once

// The largest frame the program takes, 20 x 20, with spans, heights and beam loads that differ
// from beam to beam, for the benchmarks of its analyses.

#include "model/FrameModel.h"

namespace kestrum::bench {

inline FrameModel LargestFrame() {
    FrameModel m;
    ApplyDefaults(m, MaxCount, MaxCount, "4.35", "3.2");
    for (int j = 1; j < MaxCount; ++j) {
        m.SpanLength[j] = 3.0 + 0.17 * j;
        for (int k = 1; k <= MaxCount; ++k)
            m.BeamLoad[j][k] = 750.0 + 13.7 * j - 4.1 * k;
    }
    for (int k = 1; k <= MaxCount; ++k)
        m.StoreyHeight[k] = 2.8 + 0.05 * k;
    return m;
}

} // namespace kestrum::bench
