#pragma once

// Frames and sections shared by the elastic check's tests.

#include "model/ElasticSections.h"
#include "model/FrameModel.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrum::test {

// Spans left to right, storey heights from the top, load w(j, k) on every beam.
inline FrameModel ElasticFrame(const std::vector<double>& spans, const std::vector<double>& heights,
                               const std::function<double(int j, int k)>& load) {
    FrameModel f;
    f.AxisCount = static_cast<int>(spans.size()) + 1;
    f.StoreyCount = static_cast<int>(heights.size());
    for (int j = 1; j < f.AxisCount; ++j)
        f.SpanLength[j] = spans[j - 1];
    for (int k = 1; k <= f.StoreyCount; ++k)
        f.StoreyHeight[k] = heights[k - 1];
    for (int k = 1; k <= f.StoreyCount; ++k)
        for (int j = 1; j < f.AxisCount; ++j)
            f.BeamLoad[j][k] = load(j, k);
    return f;
}

// Unequal spans and heights, a short span, a zero and an upward load: nothing cancels by symmetry.
inline FrameModel IrregularFrame() {
    return ElasticFrame({3.0, 6.5, 0.8, 5.0}, {2.8, 3.5, 4.2}, [](int j, int k) {
        if (j == 3 && k == 2)
            return 0.0;
        if (j == 1 && k == 3)
            return -600.0;
        return 900.0 + 350.0 * j - 200.0 * k;
    });
}

// The irregular frame with imposed loads of both signs and one beam without, and lateral forces
// of both signs: 12 beams.
inline FrameModel LoadedIrregularFrame() {
    FrameModel f = IrregularFrame();
    for (int k = 1; k <= f.StoreyCount; ++k)
        for (int j = 1; j < f.AxisCount; ++j)
            f.ImposedLoad[j][k] = 300.0 + 170.0 * j + 90.0 * k;
    f.ImposedLoad[2][1] = 0;
    f.ImposedLoad[4][3] = -250;
    f.LateralLoad[1] = 2500;
    f.LateralLoad[3] = -1200;
    return f;
}

inline FrameModel WithNegatedLoads(FrameModel f) {
    for (auto& row : f.BeamLoad)
        for (double& w : row)
            w = -w;
    return f;
}

inline FrameModel MirroredLeftRight(const FrameModel& f) {
    FrameModel m = f;
    const int n = f.AxisCount;
    for (int j = 1; j < n; ++j) {
        m.SpanLength[j] = f.SpanLength[n - j];
        for (int k = 1; k <= f.StoreyCount; ++k)
            m.BeamLoad[j][k] = f.BeamLoad[n - j][k];
    }
    return m;
}

struct Variant {
    std::string Name;
    bool AxialDeformation;
};
inline const std::vector<Variant> BothVariants = {{"with axial deformation", true},
                                                  {"axially rigid", false}};

// The default sections in the variant; with axial deformation the areas are scaled by
// areaFactor (large factors approach the axially rigid frame of the hand methods).
inline ElasticSections SectionsFor(const Variant& variant, double areaFactor = 1) {
    ElasticSections s;
    s.AxialDeformation = variant.AxialDeformation;
    s.BeamArea *= areaFactor;
    s.ColumnArea *= areaFactor;
    return s;
}

} // namespace kestrum::test
