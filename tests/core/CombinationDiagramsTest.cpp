// The combinations' diagrams: the elastic envelope's max and min curves against the envelope, and
// the approximate combination beside them.

#include "diagrams/CombinationDiagrams.h"

#include "diagrams/DiagramFrame.h"
#include "diagrams/DiagramLegend.h"
#include "elastic/ElasticSolver.h"
#include "support/TestFrames.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace kestrum;

namespace {

constexpr DiagramQuantity Quantities[] = {DiagramQuantity::Moment, DiagramQuantity::Shear,
                                          DiagramQuantity::Axial};

// Two spans and two storeys with G, Q on three of the four beams and lateral forces.
FrameModel loadedFrame() {
    // Lines, spans and storeys count from 1, with storey 1 at the top. Beam 1 of storey 2 is the
    // one without Q, so a beam that no load pattern touches is among those drawn.
    FrameModel m;
    m.AxisCount = 3;
    m.StoreyCount = 2;
    m.SpanLength[1] = 4;
    m.SpanLength[2] = 6;
    m.StoreyHeight[1] = 3;
    m.StoreyHeight[2] = 3.5;
    m.BeamLoad[1][1] = 1000;
    m.BeamLoad[2][1] = 2000;
    m.BeamLoad[1][2] = 1500;
    m.BeamLoad[2][2] = 800;
    m.ImposedLoad[1][1] = 700;
    m.ImposedLoad[2][1] = 1200;
    m.ImposedLoad[2][2] = 400;
    m.LateralLoad[1] = 3000;
    m.LateralLoad[2] = 5000;
    return m;
}

// Keeps the inputs beside the results, because the diagram functions ask for the frame, and for
// the approximate envelope also for the combinations, that the analysis was made from.
struct Combined {
    FrameModel frame;
    std::vector<LoadCombination> combinations;
    CombinationAnalysis analysis;
};

// Runs the default sections and the portal method. The arguments are moved into the result just
// after the analysis has read them; moving them earlier would analyse emptied inputs.
Combined analyse(FrameModel frame, std::vector<LoadCombination> combinations) {
    ElasticSolver solver;
    CombinationAnalysis a =
        AnalyseCombinations(solver, frame, ElasticSections{}, combinations, LateralMethod::Portal);
    return {std::move(frame), std::move(combinations), std::move(a)};
}

// Each member's max diagram is followed by its min diagram.
void expectMaxAboveMin(const std::vector<MemberDiagram>& diagrams) {
    // An odd count would make diagrams[d + 1] run past the end in the last round.
    ASSERT_EQ(diagrams.size() % 2, 0u);
    for (std::size_t d = 0; d < diagrams.size(); d += 2) {
        const MemberDiagram &max = diagrams[d], &min = diagrams[d + 1];
        // The point by point comparison below means something just when both curves belong to one
        // member and have their points at the same positions, so these checks stop the helper when
        // they fail.
        ASSERT_EQ(MemberOf(max), MemberOf(min));
        ASSERT_EQ(max.curve.size(), min.curve.size());
        for (std::size_t p = 0; p < max.curve.size(); ++p) {
            EXPECT_EQ(max.curve[p].at, min.curve[p].at);
            // Equality is allowed, as the two curves meet wherever the load patterns make no
            // difference.
            EXPECT_GE(max.curve[p].value, min.curve[p].value)
                << (max.isBeam ? "beam " : "column ") << max.line << "-" << max.storey << " at "
                << max.curve[p].at;
        }
    }
}

// Finds the curve's point at a share of the member's length, with a tolerance for positions such
// as 3 / 10.0 that may differ in the last digit. It does not interpolate. A missing point is
// reported and gives NAN, which also fails the caller's comparison, since NAN equals nothing.
double at(const MemberDiagram& d, double position) {
    for (const DiagramValue& v : d.curve)
        if (std::abs(v.at - position) < 1e-12)
            return v.value;
    ADD_FAILURE() << "no point at " << position;
    return NAN;
}

} // namespace

TEST(CombinationDiagrams, TheMaxCurveNeverRunsBelowTheMinCurve) {
    const Combined a = analyse(loadedFrame(), En1990Combinations());
    for (DiagramQuantity q : Quantities)
        for (std::size_t c = 0; c <= a.combinations.size(); ++c) {
            // The index one past the last combination stands for the envelope over all of them, so
            // with n combinations there are n + 1 rounds for each quantity.
            SCOPED_TRACE(testing::Message() << "quantity " << int(q) << ", case " << c);
            expectMaxAboveMin(c < a.combinations.size()
                                  ? EnvelopeDiagrams(a.frame, a.analysis.Envelopes[c], q)
                                  : EnvelopeDiagrams(a.frame, a.analysis.Overall, q));
        }
    for (DiagramQuantity q : Quantities)
        expectMaxAboveMin(ApproximateEnvelopeDiagrams(a.frame, a.analysis, a.combinations, q));
}

TEST(CombinationDiagrams, TheCurvesPassThroughTheEnvelopesValues) {
    const Combined a = analyse(loadedFrame(), En1990Combinations());
    const CombinationEnvelope& e = a.analysis.Envelopes[1];
    const std::vector<MemberDiagram> moment = EnvelopeDiagrams(a.frame, e, DiagramQuantity::Moment);
    const std::vector<MemberDiagram> shear = EnvelopeDiagrams(a.frame, e, DiagramQuantity::Shear);
    const std::vector<MemberDiagram> axial = EnvelopeDiagrams(a.frame, e, DiagramQuantity::Axial);
    // The three lists hold the members in the same order, so one index d finds the same member in
    // moment, shear and axial force. Even places are max curves, the odd ones after them min
    // curves.
    for (std::size_t d = 0; d < moment.size(); d += 2) {
        const MemberDiagram &max = moment[d], &min = moment[d + 1];
        SCOPED_TRACE(testing::Message() << max.isBeam << " " << max.line << "-" << max.storey);
        if (max.isBeam) {
            const auto& b = e.Beam(max.line, max.storey);
            EXPECT_EQ(max.curve.front().value, b.MLeft.Max);
            EXPECT_EQ(min.curve.front().value, b.MLeft.Min);
            EXPECT_EQ(max.curve.back().value, b.MRight.Max);
            EXPECT_EQ(min.curve.back().value, b.MRight.Min);
            // Each inner station enveloped on its own.
            for (int t = 1; t < SpanStations - 1; ++t) {
                // Station t lies at t tenths of the span, station 3 at 0.3. The first and last
                // stations are the supports, compared with MLeft and MRight above.
                EXPECT_EQ(at(max, t / 10.0), b.Station[t].Max);
                EXPECT_EQ(at(min, t / 10.0), b.Station[t].Min);
            }
            const auto& s = shear[d];
            // The diagram draws shear along the beam, where the right end has the opposite sign to
            // VRight. Negating a range swaps its bounds: with VRight between 40 and 100 the curve
            // ends between -100 and -40, so the max curve ends at -VRight.Min.
            EXPECT_EQ(s.curve.front().value, b.VLeft.Max);
            EXPECT_EQ(s.curve.back().value, -b.VRight.Min);
            EXPECT_EQ(shear[d + 1].curve.back().value, -b.VRight.Max);
            EXPECT_EQ(axial[d].curve.front().value, b.T.Max);
            EXPECT_EQ(axial[d + 1].curve.back().value, b.T.Min);
        } else {
            const auto& c = e.Column(max.line, max.storey);
            // A column's curve runs from its top to its foot, so the front is MTop and the back
            // MBottom.
            EXPECT_EQ(max.curve.front().value, c.MTop.Max);
            EXPECT_EQ(min.curve.back().value, c.MBottom.Min);
            EXPECT_EQ(shear[d].curve.front().value, c.V.Max);
            EXPECT_EQ(shear[d + 1].curve.back().value, c.V.Min);
            EXPECT_EQ(axial[d].curve.back().value, c.N.Max);
            EXPECT_EQ(axial[d + 1].curve.front().value, c.N.Min);
        }
    }
}

TEST(CombinationDiagrams, GAloneGivesTheBeamLoadsElasticDiagramAsBothCurvesWrittenOnce) {
    FrameModel frame = loadedFrame();
    // Only Q is cleared. The lateral loads stay in the frame, and the factor 0 for W has to keep
    // them out.
    frame.ImposedLoad = {};
    const Combined a = analyse(frame, {{"G", 1, 0, 0}});
    const ElasticResults r = SolveElastic(a.frame, ElasticSections{});
    for (DiagramQuantity q : Quantities) {
        SCOPED_TRACE(testing::Message() << "quantity " << int(q));
        const std::vector<MemberDiagram> elastic = ElasticDiagrams(a.frame, r, q);
        const std::vector<MemberDiagram> envelope =
            EnvelopeDiagrams(a.frame, a.analysis.Envelopes[0], q);
        // The envelope has a max and a min diagram for each single elastic one, so elastic diagram
        // d matches places 2d and 2d + 1.
        ASSERT_EQ(envelope.size(), 2 * elastic.size());
        for (std::size_t d = 0; d < elastic.size(); ++d) {
            const MemberDiagram &max = envelope[2 * d], &min = envelope[2 * d + 1];
            ASSERT_EQ(MemberOf(max), MemberOf(elastic[d]));
            // A billionth of the value at the member's start, but at least 1e-9, so that a member
            // starting near zero does not demand an exact match. A start of -2000 allows 2e-6.
            const double scale = 1e-9 * std::max(1.0, std::abs(elastic[d].curve.front().value));
            for (int t = 0; t < SpanStations; ++t) {
                // The elastic beam moment has its extreme among its points; the stations are
                // at whole tenths in both.
                const double x = t / 10.0;
                // NAN marks that no point of the elastic curve lies at x.
                double expected = NAN;
                for (const DiagramValue& v : elastic[d].curve)
                    if (std::abs(v.at - x) < 1e-12)
                        expected = v.value;
                if (std::isnan(expected)) // a two-point line: interpolate
                    expected = elastic[d].curve.front().value +
                               (elastic[d].curve.back().value - elastic[d].curve.front().value) * x;
                EXPECT_NEAR(at(max, x), expected, scale);
                // With one combination and no patterns both curves come from the same numbers, so
                // they must agree exactly, while the separate elastic solve above may differ by
                // rounding.
                EXPECT_EQ(at(max, x), at(min, x));
            }
            // The two curves coincide, so a label on the min curve would write the same value a
            // second time.
            EXPECT_TRUE(min.labels.empty());
        }
    }
}

TEST(CombinationDiagrams, TheApproximateBeamMomentPassesThroughItsThreeValues) {
    const Combined a = analyse(loadedFrame(), En1990Combinations());
    // The end values are taken over unchanged and compared exactly. The mid-span value is allowed
    // rounding, relative to its own size.
    const std::vector<MemberDiagram> diagrams = ApproximateCombinationDiagrams(
        a.frame, a.analysis.Approximate[1], true, DiagramQuantity::Moment);
    for (const MemberDiagram& d : diagrams) {
        if (d.isBeam) {
            const ApproximateBeam& b = a.analysis.Approximate[1].Beam(d.line, d.storey);
            EXPECT_EQ(at(d, 0), b.MLeft);
            EXPECT_NEAR(at(d, 0.5), b.MMid, 1e-9 * std::abs(b.MMid));
            EXPECT_EQ(at(d, 1), b.MRight);
        } else {
            const ApproximateColumn& c = a.analysis.Approximate[1].Column(d.line, d.storey);
            EXPECT_EQ(at(d, 0), c.MTop);
            EXPECT_EQ(at(d, 1), c.MBottom);
        }
    }
}

TEST(CombinationDiagrams, TheLegendsLinesAreNoLongerThanTheSectionsLine) {
    // The sections' line is the longest the smallest window was made to show whole.
    const auto length = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
    };
    const std::vector<std::string> key =
        SourceKey(DiagramSource::CombinationElastic, DiagramQuantity::Moment, ElasticSections{});
    // The last line of the elastic key is the one about the sections, and it sets the limit for
    // the others.
    const auto longest = length(key.back());
    std::vector<LoadCombination> combinations = Asce7Combinations();
    // A name with two decimals in its factors, 20 characters long, so that the limit is tried with
    // more than the standard list.
    combinations.push_back({"1.35G + 1.05Q - 1.5W", 1.35, 1.05, -1.5});
    // As with the envelopes, the index one past the last combination is included for both methods.
    for (LateralMethod method : {LateralMethod::Portal, LateralMethod::Cantilever})
        for (std::size_t c = 0; c <= combinations.size(); ++c)
            for (const std::string& line : CombinationCaseLines(combinations, c, method))
                EXPECT_LE(length(line), longest) << line;
    for (const std::string& line :
         SourceKey(DiagramSource::CombinationApproximate, DiagramQuantity::Moment, {}))
        EXPECT_LE(length(line), longest) << line;
}
