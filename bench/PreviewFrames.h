#pragma once

// The frames the preview benchmarks draw: every span 4 m and every storey 3 m, as at start-up.

#include "model/FrameModel.h"

inline kestrum::FrameModel uniformFrame(int axes, int storeys) {
    kestrum::FrameModel m;
    m.AxisCount = axes;
    m.StoreyCount = storeys;
    for (int j = 1; j < axes; ++j)
        m.SpanLength[j] = 4.0;
    for (int k = 1; k <= storeys; ++k)
        m.StoreyHeight[k] = 3.0;
    return m;
}
