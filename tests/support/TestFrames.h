#pragma once

// The frames the tests start from, built one way each.

#include "model/Analysis.h"
#include "model/FrameModel.h"

#include <initializer_list>

namespace kestrum {

// As the main window starts it, with other counts: spans of 4 m, storeys of 3 m, loads of
// 1000 kg/m, the uniform spacings read from their texts.
inline FrameModel StartUpFrame(int axes = 4, int storeys = 5) {
    FrameModel m;
    ApplyDefaults(m, axes, storeys, "4", "3");
    return m;
}

// Spans and storey heights as listed, set directly so that nothing depends on number parsing;
// every load is 1000 kg/m.
inline FrameModel FrameOf(std::initializer_list<double> spans,
                          std::initializer_list<double> heights) {
    FrameModel m;
    m.AxisCount = static_cast<int>(spans.size()) + 1;
    m.StoreyCount = static_cast<int>(heights.size());
    int j = 1;
    for (double span : spans)
        m.SpanLength[j++] = span;
    int k = 1;
    for (double height : heights)
        m.StoreyHeight[k++] = height;
    for (auto& storeys : m.BeamLoad)
        storeys.fill(DefaultBeamLoad);
    return m;
}

// The frame with the results of its analysis.
inline FrameModel Analysed(FrameModel m) {
    ComputeBeamResults(m);
    ComputeColumnResults(m);
    return m;
}

} // namespace kestrum
