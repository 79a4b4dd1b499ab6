#include "diagrams/DiagramCurves.h"

#include "elastic/ElasticSolver.h"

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

MemberDiagram elasticBeamMoment(const FrameModel& m, const ElasticBeam& b, int j, int k) {
    const double w = m.BeamLoad[j][k], L = m.SpanLength[j];
    const auto M = [&](double t) {
        return b.MLeft * (1 - t) + b.MRight * t + w * (t * L) * (L - t * L) / 2;
    };
    MemberDiagram d{true, j, k, DiagramSource::Elastic, {}, {}};
    // The extreme where the shear changes sign, when that lies inside the span.
    const double extreme = w != 0 ? 0.5 + (b.MRight - b.MLeft) / (w * L * L) : -1;
    const bool inside = extreme > 0 && extreme < 1;
    for (int i = 0; i <= CurveSteps; ++i) {
        if (inside && extreme > step(i - 1) && extreme < step(i))
            d.curve.push_back({extreme, M(extreme)});
        d.curve.push_back({step(i), M(step(i))});
    }
    if (inside)
        d.labels.push_back({extreme, M(extreme), "", 0});
    d.labels.push_back({0.0, b.MLeft, "", 1});
    d.labels.push_back({1.0, b.MRight, "", 1});
    return d;
}

MemberDiagram elasticConstant(bool isBeam, int line, int k, double value) {
    return {isBeam,
            line,
            k,
            DiagramSource::Elastic,
            {{0.0, value}, {1.0, value}},
            {{0.5, value, "", 0}}};
}

} // namespace

std::vector<MemberDiagram> ElasticDiagrams(const FrameModel& m, const ElasticResults& r,
                                           DiagramQuantity quantity) {
    std::vector<MemberDiagram> diagrams;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            const ElasticBeam& b = r.Beam[j][k];
            if (quantity == DiagramQuantity::Moment)
                diagrams.push_back(elasticBeamMoment(m, b, j, k));
            else if (quantity == DiagramQuantity::Shear)
                diagrams.push_back({true,
                                    j,
                                    k,
                                    DiagramSource::Elastic,
                                    {{0.0, b.VLeft}, {1.0, -b.VRight}},
                                    {{0.0, b.VLeft, "", 1}, {1.0, -b.VRight, "", 1}}});
            else
                diagrams.push_back(elasticConstant(true, j, k, b.T)); // tension +, as everywhere
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            const ElasticColumn& c = r.Column[i][k];
            if (quantity == DiagramQuantity::Moment)
                diagrams.push_back({false,
                                    i,
                                    k,
                                    DiagramSource::Elastic,
                                    {{0.0, c.MTop}, {1.0, c.MBottom}},
                                    {{0.0, c.MTop, "", 1}, {1.0, c.MBottom, "", 1}}});
            else if (quantity == DiagramQuantity::Shear)
                diagrams.push_back(elasticConstant(false, i, k, c.V));
            else
                diagrams.push_back(elasticConstant(false, i, k, c.N));
        }
    }
    return diagrams;
}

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

std::vector<MemberDiagram> Diagrams(const FrameModel& model, DiagramAnalysis analysis,
                                    DiagramQuantity quantity, const ElasticSections& sections) {
    std::vector<MemberDiagram> diagrams;
    if (analysis != DiagramAnalysis::Elastic)
        diagrams = ApproximateDiagrams(model, quantity);
    if (analysis != DiagramAnalysis::Approximate) {
        const std::vector<MemberDiagram> elastic =
            ElasticDiagrams(model, SolveElastic(model, sections), quantity);
        diagrams.insert(diagrams.end(), elastic.begin(), elastic.end());
    }
    return diagrams;
}

} // namespace kestrum
