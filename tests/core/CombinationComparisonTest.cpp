// The approximate combination and its comparison with the elastic envelope.

#include "ElasticFrames.h"
#include "combinations/CombinationAnalysis.h"
#include "lateral/LateralMethods.h"
#include "tests/support/TestFrames.h"

#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum::test;

// G alone is the program's approximate analysis of the beam loads, whatever Q and W are.
TEST(ApproximateCombination, GAloneIsTheApproximateAnalysis) {
    // The frame keeps its Q and W here, and the factors 0 in the combination must keep them out of
    // the results.
    const FrameModel f = LoadedIrregularFrame();
    const FrameModel analysed = Analysed(f);
    const ApproximateCombination a =
        CombineApproximately(f, SolveLateral(f, LateralMethod::Portal), {"G", 1, 0, 0});
    for (int k = 1; k <= f.StoreyCount; ++k) {
        for (int j = 1; j < f.AxisCount; ++j) {
            const ApproximateBeam& b = a.Beam(j, k);
            // BeamMomentNeg holds the support moment as a magnitude, the same for both ends, while
            // the combination counts hogging as negative. Hence the minus sign here and none for
            // the mid-span moment.
            EXPECT_EQ(b.MLeft, -analysed.BeamMomentNeg[j][k]);
            EXPECT_EQ(b.MRight, -analysed.BeamMomentNeg[j][k]);
            EXPECT_EQ(b.MMid, analysed.BeamMomentPos[j][k]);
            EXPECT_EQ(b.VLeft, analysed.BeamShear[j][k]);
            EXPECT_EQ(b.VRight, analysed.BeamShear[j][k]);
        }
        for (int i = 1; i <= f.AxisCount; ++i) {
            const ApproximateColumn& c = a.Column(i, k);
            EXPECT_EQ(c.N, analysed.ColumnAxial[i][k]);
            // The gravity analysis gives a column just an accumulated moment, which goes to
            // Unbalance. MTop and V come from the lateral part, and are 0 with W at factor 0.
            EXPECT_EQ(c.Unbalance, analysed.ColumnMoment[i][k]);
            EXPECT_EQ(c.MTop, 0.0);
            EXPECT_EQ(c.V, 0.0);
        }
    }
}

// The combined beam load goes through the approximate analysis, γW times the lateral method's
// results are added: the hand check's bay (L = 6 m, h = 4 m, F = 1000 kg) under both methods.
TEST(ApproximateCombination, CombinedLoadsAndScaledLateralResultsAreSummed) {
    // For F = 1000 over two columns the shear is 500 each, and with hinges at mid-height the
    // column end moments are 500 x 2 = 1000. The beam ends balance them, so the beam shear and the
    // column axial forces are 2 x 1000 / 6 = 1000 / 3.
    FrameModel f = ElasticFrame({6.0}, {4.0}, [](int, int) { return 1000.0; });
    f.ImposedLoad[1][1] = 400;
    f.LateralLoad[1] = 1000;
    FrameModel combined = f;
    // The combined load is 2300, analysed as if it were the frame's own dead load. This gives the
    // gravity part that the lateral terms below are added to.
    combined.BeamLoad[1][1] = 1.5 * 1000 + 2 * 400; // exact in a double
    const FrameModel gravity = Analysed(combined);
    for (const LateralMethod method : {LateralMethod::Portal, LateralMethod::Cantilever}) {
        // The factor -2 reverses the lateral force as well as doubling it, so the two ends of the
        // beam move in opposite directions: 2000 more hogging on the left and 2000 less on the
        // right.
        const ApproximateCombination a =
            CombineApproximately(f, SolveLateral(f, method), {"c", 1.5, 2, -2});
        const ApproximateBeam& b = a.Beam(1, 1);
        EXPECT_DOUBLE_EQ(b.MLeft, -gravity.BeamMomentNeg[1][1] - 2 * 1000);
        EXPECT_DOUBLE_EQ(b.MRight, -gravity.BeamMomentNeg[1][1] + 2 * 1000);
        // The lateral moment of the beam is zero at its mid-span hinge, so the gravity value
        // stands unchanged and can be compared exactly.
        EXPECT_EQ(b.MMid, gravity.BeamMomentPos[1][1]);
        EXPECT_DOUBLE_EQ(b.VLeft, gravity.BeamShear[1][1] + 2 * 1000.0 / 3);
        EXPECT_DOUBLE_EQ(b.VRight, gravity.BeamShear[1][1] - 2 * 1000.0 / 3);
        EXPECT_DOUBLE_EQ(a.Column(1, 1).N, gravity.ColumnAxial[1][1] + 2 * 1000.0 / 3);
        EXPECT_DOUBLE_EQ(a.Column(2, 1).N, gravity.ColumnAxial[2][1] - 2 * 1000.0 / 3);
        EXPECT_DOUBLE_EQ(a.Column(1, 1).MTop, 2000);
        EXPECT_DOUBLE_EQ(a.Column(1, 1).MBottom, -2000);
        // The shear agrees with the end moments: (2000 + 2000) / 4 = 1000.
        EXPECT_DOUBLE_EQ(a.Column(2, 1).V, 1000);
    }
}

namespace {

// One bay, one storey: approximate values and envelope ranges set by hand.
struct HandComparison {
    // The constructor sets just the sizes, two lines and one storey in both parts, and leaves the
    // values to the test. The sizes have to agree, because the comparison walks both by the same
    // member and storey.
    ApproximateCombination Approximate;
    CombinationEnvelope Envelope;
    HandComparison() {
        Approximate.AxisCount = Envelope.AxisCount = 2;
        Approximate.StoreyCount = Envelope.StoreyCount = 1;
    }
};

} // namespace

// The sign of the approximate value picks the bound it is measured against: a negative estimate
// meets the minimum of the range, a positive one the maximum. The ratio is the estimate over that
// bound and stays empty where it would mean nothing.
TEST(CombinationComparison, EachValueMeetsTheBoundOnItsSide) {
    HandComparison h;
    // In order: MLeft, MRight, MMid, VLeft and VRight.
    h.Approximate.Beam(1, 1) = {-100, 30, 80, 0, 50};
    BeamResults<Range<double>>& beam = h.Envelope.Beam(1, 1);
    // A Range is written with its maximum first, then its minimum.
    beam.MLeft = {50, -125};
    beam.MRight = {60, -200};
    beam.VLeft = {70, 20};
    beam.VRight = {-10, -60};
    h.Envelope.MSpan(1, 1) = {100, -5};
    // In order: N, MTop, MBottom, V and Unbalance. The left column is in tension, the right one
    // below in compression, so that both sides of the N range are used.
    h.Approximate.Column(1, 1) = {-40, 0, 0.5, -3, 0};
    h.Approximate.Column(2, 1) = {90, 7, -9, 3, 0};
    ColumnResults<Range<double>>& left = h.Envelope.Column(1, 1);
    left.N = {-20, -50};
    left.MTop = {8, -8};
    // The right column reaches 12 in its range and 9 in its estimate, and 0.05 is under 1% of
    // either.
    left.MBottom = {0.05, -4}; // below 1% of the largest column moment
    left.V = {2, -4};
    ColumnResults<Range<double>>& right = h.Envelope.Column(2, 1);
    right.N = {120, 60};
    right.MTop = {10, -1};
    right.MBottom = {12, -12};
    right.V = {4, -2};
    const CombinationComparison c = CompareCombination(h.Approximate, h.Envelope);
    struct Case {
        CombinedQuantity quantity;
        int member;
        double elastic;
        std::optional<double> ratio;
    };
    // An empty ratio still comes with the elastic bound that was picked. For the first row, -100 /
    // -125 = 0.8.
    const Case cases[] = {
        {CombinedQuantity::BeamMLeft, 1, -125, 0.8},    // hogging: the most hogging
        {CombinedQuantity::BeamMRight, 1, 60, 0.5},     // sagging: the largest
        {CombinedQuantity::BeamMMid, 1, 100, 0.8},      // mSpanMax
        {CombinedQuantity::BeamVLeft, 1, 20, {}},       // an estimate of 0
        {CombinedQuantity::BeamVRight, 1, -10, {}},     // opposite signs
        {CombinedQuantity::ColumnN, 1, -50, 0.8},       // tension: the smallest
        {CombinedQuantity::ColumnN, 2, 120, 0.75},      // compression: the largest
        {CombinedQuantity::ColumnMTop, 1, 8, {}},       // 0
        {CombinedQuantity::ColumnMBottom, 1, 0.05, {}}, // too small
        {CombinedQuantity::ColumnMTop, 2, 10, 0.7},
        {CombinedQuantity::ColumnMBottom, 2, -12, 0.75},
        {CombinedQuantity::ColumnV, 1, -4, 0.75},
        {CombinedQuantity::ColumnV, 2, 4, 0.75},
    };
    for (const Case& expected : cases) {
        // The trace packs both keys into one number: its last digit is the member, the rest the
        // quantity.
        SCOPED_TRACE(static_cast<int>(expected.quantity) * 10 + expected.member);
        const ComparedValue& v = c.At(expected.quantity, expected.member, 1);
        EXPECT_EQ(v.Elastic, expected.elastic);
        // An assertion rather than an expectation, because the ratio is read below and must exist
        // there.
        ASSERT_EQ(v.Ratio.has_value(), expected.ratio.has_value());
        if (expected.ratio) {
            EXPECT_DOUBLE_EQ(*v.Ratio, *expected.ratio);
        }
    }
    const auto worst = [&](CombinedKind kind) { return FindWorstRatio(c, kind); };
    // The ratios of the beam ends are 0.8 and 0.5, and the one farther from 1 is reported.
    EXPECT_EQ(worst(CombinedKind::BeamEndMoment)->Quantity, CombinedQuantity::BeamMRight);
    // Both beam shears have an empty ratio, so there is no worst one to return.
    EXPECT_FALSE(worst(CombinedKind::BeamShear));
    // On column 2 the ratio at the top is 7 / 10 = 0.7 and at the bottom 9 / 12 = 0.75; column 1
    // has none.
    EXPECT_EQ(worst(CombinedKind::ColumnEndMoment)->Member, 2);
    EXPECT_EQ(worst(CombinedKind::ColumnEndMoment)->Quantity, CombinedQuantity::ColumnMTop);
    // Equal ratios: the first in reading order.
    EXPECT_EQ(worst(CombinedKind::ColumnShear)->Member, 1);
    EXPECT_DOUBLE_EQ(worst(CombinedKind::ColumnAxialForce)->Ratio, 0.75);
}

// One call gives every combination's envelope, approximate values and comparison in the list's
// order, and the envelope over them all.
TEST(CombinationAnalysis, EveryCombinationInTheListsOrder) {
    // The results are sampled at a few members rather than compared in full; what matters is that
    // entry c belongs to combination c in all three lists.
    const FrameModel f = LoadedIrregularFrame();
    ElasticSolver solver;
    const std::vector<LoadCombination> list = Asce7Combinations();
    const CombinationAnalysis a =
        AnalyseCombinations(solver, f, {}, list, LateralMethod::Cantilever);
    ASSERT_EQ(a.Envelopes.size(), list.size());
    ASSERT_EQ(a.Comparisons.size(), list.size());
    // The reference is built piece by piece: the load parts are solved once, then enveloped for
    // one combination at a time.
    const std::unique_ptr<FrameParts> parts = SolvePatternParts(solver, f, {});
    const LateralResults lateral = SolveLateral(f, LateralMethod::Cantilever);
    for (std::size_t c = 0; c < list.size(); ++c) {
        EXPECT_EQ(a.Envelopes[c].Beam(2, 3).MLeft.Min,
                  EnvelopeOf(*parts, list[c]).Beam(2, 3).MLeft.Min);
        EXPECT_EQ(a.Approximate[c].Column(3, 2).N,
                  CombineApproximately(f, lateral, list[c]).Column(3, 2).N);
        // The mid-span estimate is measured against the largest span moment of the same
        // combination's envelope, which ties the comparison to its own envelope and not to a
        // neighbour's.
        EXPECT_EQ(a.Comparisons[c].At(CombinedQuantity::BeamMMid, 4, 1).Elastic,
                  a.Envelopes[c].MSpan(4, 1).Max);
    }
    // The overall bound carries more than a number, hence .Value. The envelopes are written out by
    // index up to 5, so a change in the length of the list has to be followed here.
    EXPECT_EQ(a.Overall.Column(1, 3).N.Max.Value,
              std::max({a.Envelopes[0].Column(1, 3).N.Max, a.Envelopes[1].Column(1, 3).N.Max,
                        a.Envelopes[2].Column(1, 3).N.Max, a.Envelopes[3].Column(1, 3).N.Max,
                        a.Envelopes[4].Column(1, 3).N.Max, a.Envelopes[5].Column(1, 3).N.Max}));
}
