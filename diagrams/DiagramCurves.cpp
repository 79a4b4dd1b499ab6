#include "diagrams/DiagramCurves.h"

namespace kestrum {

namespace {

double step(int i) {
    return double(i) / CurveSteps;
}

MemberDiagram beamMoment(const FrameModel& m, int j, int k) {
    const double neg = m.BeamMomentNeg[j][k], pos = m.BeamMomentPos[j][k];
    MemberDiagram d{true, j, k, DiagramSource::Approximate, {}, {}};
    for (int i = 0; i <= CurveSteps; ++i) {
        const double u = 2 * step(i) - 1;
        d.curve.push_back({step(i), pos - (pos + neg) * u * u});
    }
    d.labels = {{0.5, pos, "", 0}, {0.0, -neg, "", 1}, {1.0, -neg, "", 1}};
    return d;
}

MemberDiagram beamShear(const FrameModel& m, int j, int k) {
    const double v = m.BeamShear[j][k];
    return {true,
            j,
            k,
            DiagramSource::Approximate,
            {{0.0, v}, {1.0, -v}},
            {{0.0, v, "", 1}, {1.0, -v, "", 1}}};
}

MemberDiagram columnAxial(const FrameModel& m, int i, int k) {
    const double p = m.ColumnAxial[i][k];
    return {false, i, k, DiagramSource::Approximate, {{0.0, p}, {1.0, p}}, {{0.5, p, "", 0}}};
}

} // namespace

std::vector<MemberDiagram> ApproximateDiagrams(const FrameModel& m, DiagramQuantity quantity) {
    std::vector<MemberDiagram> diagrams;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            if (quantity == DiagramQuantity::Moment)
                diagrams.push_back(beamMoment(m, j, k));
            else if (quantity == DiagramQuantity::Shear)
                diagrams.push_back(beamShear(m, j, k));
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            if (quantity == DiagramQuantity::Axial) {
                diagrams.push_back(columnAxial(m, i, k));
            } else if (quantity == DiagramQuantity::Moment) {
                MemberDiagram d{false, i, k, DiagramSource::Approximate, {}, {}};
                d.labels.push_back({0.5, m.ColumnMoment[i][k], "\u03A3M=", 0});
                diagrams.push_back(std::move(d));
            }
        }
    }
    return diagrams;
}

} // namespace kestrum
