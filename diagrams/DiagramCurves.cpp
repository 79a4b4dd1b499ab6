/*
 * Turns the results of the frame analyses into plain lists of member diagrams, each with curve
 * points in the units of the results and labels to set beside them. Small builders make one
 * member's diagram; the loops above them go storey by storey, beams before columns, with indices
 * starting at 1. The functions that take a DiagramAnalysis run the solvers they need and put the
 * approximate diagrams before the elastic ones. The approximate beam-load diagrams only read
 * values stored in the model, so that analysis must have filled them in first.
 */
#include "diagrams/DiagramCurves.h"

#include "elastic/ElasticSolver.h"

namespace kestrum {

namespace {

double step(int i) {
    // The cast comes before the division, because i / CurveSteps in integers would be 0 for every
    // i from 0 to 39. With 40 steps, step(4) is 0.1.
    return double(i) / CurveSteps;
}

// The parabola is written in u, which runs from -1 at the left end to 1 at the right, so it gives
// pos at mid-span and -neg at both ends. BeamMomentNeg is taken as a magnitude and gets its sign
// here. With pos = 64 and neg = 36, step 4 has u = -0.8 and the value 64 - 100 * 0.64 = 0.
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

// The moment is the straight line between the end moments plus the parabola of the uniform load, w
// * x * (L - x) / 2 with x = t * L. Setting its slope to zero gives the extreme at t = 0.5 +
// (MRight - MLeft) / (w * L * L). With w = 10, L = 4, MLeft = -20 and MRight = -4 that is 0.5 + 16
// / 160 = 0.6, where M = -8 - 2.4 + 19.2 = 8.8.
MemberDiagram elasticBeamMoment(const FrameModel& m, const ElasticBeam& b, int j, int k) {
    const double w = m.BeamLoad[j][k], L = m.SpanLength[j];
    const auto M = [&](double t) {
        return b.MLeft * (1 - t) + b.MRight * t + w * (t * L) * (L - t * L) / 2;
    };
    MemberDiagram d{true, j, k, DiagramSource::Elastic, {}, {}};
    // The extreme where the shear changes sign, when that lies inside the span.
    const double extreme = w != 0 ? 0.5 + (b.MRight - b.MLeft) / (w * L * L) : -1;
    // Without load the moment is a straight line and the division would be by zero; the -1 chosen
    // then fails this test. An extreme at or beyond a support adds no point either, as the end
    // labels already give those values.
    const bool inside = extreme > 0 && extreme < 1;
    for (int i = 0; i <= CurveSteps; ++i) {
        // The extreme goes in as a point of its own between the two steps around it, so the curve
        // reaches the labelled value and its positions stay in rising order. Both comparisons are
        // strict, so an extreme that falls on a step is not entered twice. At i = 0 the test
        // fails, since the extreme is above 0.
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

MemberDiagram constant(bool isBeam, int line, int k, DiagramSource source, double value) {
    return {isBeam, line, k, source, {{0.0, value}, {1.0, value}}, {{0.5, value, "", 0}}};
}

MemberDiagram straight(bool isBeam, int line, int k, DiagramSource source, double from, double to) {
    return {isBeam, line, k, source, SampledLine(from, to), {{0.0, from, "", 1}, {1.0, to, "", 1}}};
}

// Unlike constant, this puts a point at every step, so that a label at mid-length has curve points
// beside it to keep clear of.
MemberDiagram sampledConstant(bool isBeam, int line, int k, DiagramSource source, double value) {
    return {isBeam, line, k, source, SampledLine(value, value), {{0.5, value, "", 0}}};
}

// Both lateral analyses give the same end values under the same names.
template <typename Results>
std::vector<MemberDiagram> lateralDiagrams(const FrameModel& m, const Results& r,
                                           DiagramQuantity quantity, DiagramSource source) {
    // The template needs only that both result types offer Beam[j][k] and Column[i][k] with these
    // field names. There is one beam fewer than column lines on each storey, hence j < AxisCount
    // but i <= AxisCount.
    std::vector<MemberDiagram> diagrams;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            const auto& b = r.Beam[j][k];
            if (quantity == DiagramQuantity::Moment)
                diagrams.push_back(straight(true, j, k, source, b.MLeft, b.MRight));
            else if (quantity == DiagramQuantity::Shear)
                diagrams.push_back(sampledConstant(true, j, k, source, b.VLeft));
            else
                diagrams.push_back(sampledConstant(true, j, k, source, b.T));
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            const auto& c = r.Column[i][k];
            if (quantity == DiagramQuantity::Moment)
                diagrams.push_back(straight(false, i, k, source, c.MTop, c.MBottom));
            else if (quantity == DiagramQuantity::Shear)
                diagrams.push_back(sampledConstant(false, i, k, source, c.V));
            else
                diagrams.push_back(sampledConstant(false, i, k, source, c.N));
        }
    }
    return diagrams;
}

// The approximate role's diagrams, the elastic role's, or both in that order.
template <typename Approximate, typename Elastic>
std::vector<MemberDiagram> ofAnalysis(DiagramAnalysis analysis, Approximate approximate,
                                      Elastic elastic) {
    std::vector<MemberDiagram> diagrams;
    // Each callable runs only when its analysis is wanted, so a request for the approximate
    // diagrams alone neither pays for an elastic solve nor fails with its exceptions.
    if (analysis != DiagramAnalysis::Elastic)
        diagrams = approximate();
    if (analysis != DiagramAnalysis::Approximate) {
        const std::vector<MemberDiagram> more = elastic();
        diagrams.insert(diagrams.end(), more.begin(), more.end());
    }
    return diagrams;
}

} // namespace

std::vector<DiagramValue> SampledLine(double from, double to) {
    std::vector<DiagramValue> curve;
    // The last point is set to the end value itself, because the interpolation can miss it by
    // rounding. From 1e17 to 1, for example, to - from rounds to -1e17 and the sum would be 0
    // instead of 1.
    for (int i = 0; i <= CurveSteps; ++i)
        curve.push_back({step(i), i == CurveSteps ? to : from + (to - from) * step(i)});
    return curve;
}

std::vector<MemberDiagram> ElasticDiagrams(const FrameModel& m, const ElasticResults& r,
                                           DiagramQuantity quantity) {
    std::vector<MemberDiagram> diagrams;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            const ElasticBeam& b = r.Beam[j][k];
            // VRight changes sign on its way into the shear diagram: end values of 5 and 5 become
            // a line from 5 down to -5. Two points are enough for the straight shear, whereas the
            // moment needs the sampled curve.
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
                diagrams.push_back(
                    constant(true, j, k, DiagramSource::Elastic, b.T)); // tension +, as everywhere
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
                diagrams.push_back(constant(false, i, k, DiagramSource::Elastic, c.V));
            else
                diagrams.push_back(constant(false, i, k, DiagramSource::Elastic, c.N));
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
                // The curve stays empty, so the drawing code shows the number without an outline.
                // The prefix also puts the value in a group of its own when labels are rounded
                // against the largest of their kind.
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
    return ofAnalysis(
        analysis, [&] { return ApproximateDiagrams(model, quantity); },
        [&] { return ElasticDiagrams(model, SolveElastic(model, sections), quantity); });
}

std::vector<MemberDiagram> LateralDiagrams(const FrameModel& model, const LateralResults& results,
                                           LateralMethod method, DiagramQuantity quantity) {
    return lateralDiagrams(model, results, quantity,
                           method == LateralMethod::Portal ? DiagramSource::Portal
                                                           : DiagramSource::Cantilever);
}

std::vector<MemberDiagram> LateralDiagrams(const FrameModel& model, const ElasticResults& results,
                                           DiagramQuantity quantity) {
    return lateralDiagrams(model, results, quantity, DiagramSource::ElasticLateral);
}

std::vector<MemberDiagram> LateralDiagrams(const FrameModel& model, DiagramAnalysis analysis,
                                           LateralMethod method, DiagramQuantity quantity,
                                           const ElasticSections& sections) {
    return ofAnalysis(
        analysis,
        [&] { return LateralDiagrams(model, SolveLateral(model, method), method, quantity); },
        [&] {
            const ElasticLoads lateral = LateralLoadsOf(model);
            ElasticSolver solver;
            // The one load case is passed as a span of length 1, so front() is its result. It is
            // turned into diagrams within the same expression, and those hold copies of the
            // numbers, not references to the results.
            return LateralDiagrams(
                model, solver.SolveCases(model, sections, std::span(&lateral, 1)).front(),
                quantity);
        });
}

} // namespace kestrum
