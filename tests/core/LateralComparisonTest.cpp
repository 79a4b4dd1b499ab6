// The portal and cantilever methods set beside the elastic frame under the same lateral loads.

#include "lateral/LateralComparison.h"

#include "ElasticFrames.h"
#include "elastic/ElasticSolver.h"
#include "lateral/LateralMethods.h"
#include "support/TestFrames.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum::test;

namespace {

// Results that should hold whichever approximate method was used are tested in a loop over both of
// them.
constexpr LateralMethod Methods[] = {LateralMethod::Portal, LateralMethod::Cantilever};

// Three column lines, one storey, every value set by hand.
struct HandSet {
    // The tests write the few entries they look at straight into these two sets, so no solver
    // takes part and the expected numbers can be read off the test.
    LateralResults quick;
    ElasticResults elastic;
    HandSet() {
        // Both sets must describe the same frame. Three axes give columns 1 to 3 and beams 1 and
        // 2, so the entries written below, such as Column[3][1] and Beam[2][1], belong to it.
        quick.AxisCount = elastic.AxisCount = 3;
        quick.StoreyCount = elastic.StoreyCount = 1;
    }
    LateralComparison compare() const { return CompareLateral(quick, elastic); }
};

// Keeps only the lateral part of the elastic solution, the one the approximate methods can be set
// beside. The solver is made anew for each call, so no state passes from one test to the next.
ElasticResults lateralCase(const FrameModel& f, const ElasticSections& s) {
    ElasticSolver solver;
    return SolveElasticCases(solver, f, s).LateralLoads;
}

// Works on its own copy of the frame, so the caller's stays unloaded. Levels count from 1; entry 0
// is left as it was.
FrameModel withForces(FrameModel f, double force) {
    for (int k = 1; k <= f.StoreyCount; ++k)
        f.LateralLoad[k] = force;
    return f;
}

} // namespace

TEST(LateralComparison, ComparesEachMomentAtTheEndWhereTheElasticOneIsLarger) {
    struct Case {
        const char* what;
        // One pair serves both members: the first value goes to the column's top and the beam's
        // left end, the second to the column's bottom and the beam's right end.
        double elasticFirst, elasticSecond; // top and bottom, or left and right
        bool atSecond;
    };
    // The third case separates magnitude from value: 800 is greater than -1200, yet the second end
    // must win because 1200 exceeds 800. In a tie the first end is kept.
    const Case cases[] = {
        {"first end larger", -1200, 800, false},
        {"second end larger", -800, 1200, true},
        {"second larger in magnitude, smaller in value", 800, -1200, true},
        {"tie", -1000, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandSet set;
        // The fields are N, MTop, MBottom and V. The two end moments differ in sign, so the
        // Approximate value read back shows which end was taken: -900 for the top, 900 for the
        // bottom.
        set.quick.Column[2][1] = {0, -900, 900, 0};
        set.elastic.Column[2][1].MTop = c.elasticFirst;
        set.elastic.Column[2][1].MBottom = c.elasticSecond;
        set.quick.Beam[2][1] = {700, -700, 0, 0, 0};
        set.elastic.Beam[2][1].MLeft = c.elasticFirst;
        set.elastic.Beam[2][1].MRight = c.elasticSecond;
        const LateralComparison cmp = set.compare();
        const double elastic = c.atSecond ? c.elasticSecond : c.elasticFirst;
        EXPECT_EQ(cmp.ColumnAtBottom[2][1], c.atSecond);
        EXPECT_EQ(cmp.At(LateralKind::ColumnMoment, 2, 1).Approximate, c.atSecond ? 900 : -900);
        EXPECT_EQ(cmp.At(LateralKind::ColumnMoment, 2, 1).Elastic, elastic);
        EXPECT_EQ(cmp.BeamAtRight[2][1], c.atSecond);
        EXPECT_EQ(cmp.At(LateralKind::BeamMoment, 2, 1).Approximate, c.atSecond ? -700 : 700);
        EXPECT_EQ(cmp.At(LateralKind::BeamMoment, 2, 1).Elastic, elastic);
    }
}

// Each kind measures its 1% against its own largest value: a large axial force elsewhere leaves
// a small shear's ratio alone.
TEST(LateralComparison, ShowsNoRatioForATinyZeroOrOppositeElasticValue) {
    struct Case {
        const char* what;
        double approximate, elastic;
        // No value means that the comparison must leave the ratio out.
        std::optional<double> ratio;
    };
    // Column 3's shear is -1000, the largest of the kind.
    const Case cases[] = {
        {"ordinary", -450, -500, 0.9},
        {"just at 1% of the largest", -10, -10, 1.0},
        {"below 1% of the largest", -10, -9.99, std::nullopt},
        {"zero", -10, 0, std::nullopt},
        {"opposite signs", -450, 500, std::nullopt},
        {"zero estimate", 0, -500, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandSet set;
        set.quick.Column[1][1].V = c.approximate;
        set.elastic.Column[1][1].V = c.elastic;
        // With 1000 as the largest magnitude the limit is 10: an elastic shear of -10 still gets
        // its ratio, one of -9.99 does not.
        set.quick.Column[3][1].V = -1000;
        set.elastic.Column[3][1].V = -1000;
        // If the kinds shared one scale, this force would raise the limit to 10000, and even the
        // ordinary case with its -500 would lose its ratio.
        set.elastic.Column[2][1].N = 1e6;
        const std::optional<double> ratio = set.compare().At(LateralKind::ColumnShear, 1, 1).Ratio;
        // The expected ratio is dereferenced below after a test of the actual one alone, so the
        // two must first agree on whether there is a value.
        ASSERT_EQ(ratio.has_value(), c.ratio.has_value());
        if (ratio) {
            EXPECT_DOUBLE_EQ(*ratio, *c.ratio);
            // 0 divided by -500 is -0 in floating point, and the comparison above takes -0 and 0
            // as equal, so the sign needs its own check.
            EXPECT_FALSE(std::signbit(*ratio)); // a zero estimate shows 0, not -0
        }
    }
}

// One bay whose beam is far stiffer than its columns: the elastic frame bends as the methods
// assume, so every ratio is 1 (L = 6 m, h = 4 m, F = 1000 kg).
TEST(LateralComparison, StiffBeamGivesRatiosOfOne) {
    const FrameModel f = withForces(ElasticFrame({6.0}, {4.0}, [](int, int) { return 0.0; }), 1000);
    ElasticSections s = SectionsFor(BothVariants[1]);
    // Such a beam hardly lets the column tops turn, so each column bends evenly about its
    // mid-height, which is where both methods put their hinge.
    s.BeamInertia = 1e6 * s.ColumnInertia;
    const ElasticResults elastic = lateralCase(f, s);
    for (LateralMethod method : Methods) {
        const LateralComparison c = CompareLateral(SolveLateral(f, method), elastic);
        for (int kind = 0; kind < LateralKindCount; ++kind) {
            // One bay has a single beam but two columns; asking for a second beam would read an
            // entry outside the frame.
            const int members = IsBeamKind(static_cast<LateralKind>(kind)) ? 1 : 2;
            for (int m = 1; m <= members; ++m) {
                const std::optional<double> ratio = c.Values[kind][m][1].Ratio;
                ASSERT_TRUE(ratio) << "kind " << kind << ", member " << m;
                // The beam is very stiff but not rigid, so the elastic values come close to the
                // hand methods' without being equal to them.
                EXPECT_NEAR(*ratio, 1, 1e-5) << "kind " << kind << ", member " << m;
            }
        }
    }
}

// The start-up frame under 1000 kg at every level: every compared pair is the method's value and
// the elastic one at the same member and end, and the worst ratio is the lowest of its kind.
TEST(LateralComparison, PairsTheSolvedFramesValuesAndFindsTheWorst) {
    const FrameModel f = withForces(StartUpFrame(), 1000);
    const ElasticResults e = lateralCase(f, ElasticSections{});
    for (LateralMethod method : Methods) {
        SCOPED_TRACE(method == LateralMethod::Portal ? "portal" : "cantilever");
        const LateralResults a = SolveLateral(f, method);
        const LateralComparison c = CompareLateral(a, e);
        // The start-up frame has 5 storeys, 4 column lines and 3 beams a level, which sets the
        // bounds of the loops in this test.
        for (int k = 1; k <= 5; ++k) {
            for (int i = 1; i <= 4; ++i) {
                const ElasticColumn& col = e.Column[i][k];
                const bool bottom = c.ColumnAtBottom[i][k];
                // Equal magnitudes pass here, so this check does not settle which end wins a tie;
                // the hand-set cases do that.
                EXPECT_GE(std::abs(bottom ? col.MBottom : col.MTop),
                          std::abs(bottom ? col.MTop : col.MBottom));
                const ComparedValue& m = c.At(LateralKind::ColumnMoment, i, k);
                // Exact equality is meant: the comparison has to carry the solved value over as it
                // is, sign included.
                EXPECT_EQ(m.Approximate, bottom ? a.Column[i][k].MBottom : a.Column[i][k].MTop);
                EXPECT_EQ(m.Elastic, bottom ? col.MBottom : col.MTop);
                EXPECT_EQ(c.At(LateralKind::ColumnShear, i, k).Approximate, a.Column[i][k].V);
                EXPECT_EQ(c.At(LateralKind::ColumnShear, i, k).Elastic, col.V);
                EXPECT_EQ(c.At(LateralKind::ColumnAxialForce, i, k).Approximate, a.Column[i][k].N);
                EXPECT_EQ(c.At(LateralKind::ColumnAxialForce, i, k).Elastic, col.N);
            }
            for (int j = 1; j <= 3; ++j) {
                const ElasticBeam& beam = e.Beam[j][k];
                const bool right = c.BeamAtRight[j][k];
                EXPECT_GE(std::abs(right ? beam.MRight : beam.MLeft),
                          std::abs(right ? beam.MLeft : beam.MRight));
                const ComparedValue& m = c.At(LateralKind::BeamMoment, j, k);
                EXPECT_EQ(m.Approximate, right ? a.Beam[j][k].MRight : a.Beam[j][k].MLeft);
                EXPECT_EQ(m.Elastic, right ? beam.MRight : beam.MLeft);
            }
        }
        for (int kind = 0; kind < LateralKindCount; ++kind) {
            const auto worst = FindWorstRatio(c, static_cast<LateralKind>(kind));
            ASSERT_TRUE(worst);
            const ComparedValue& at = c.At(worst->Kind, worst->Member, worst->Storey);
            // The stored ratio may be empty, and an empty one is unequal to any number, so this
            // also checks that the worst member really has a ratio.
            EXPECT_EQ(at.Ratio, worst->Ratio);
            EXPECT_EQ(worst->Approximate, at.Approximate);
            EXPECT_EQ(worst->Elastic, at.Elastic);
            for (int k = 1; k <= 5; ++k)
                for (int m = 1; m <= (IsBeamKind(worst->Kind) ? 3 : 4); ++m)
                    if (const auto r = c.Values[kind][m][k].Ratio) {
                        // Members without a ratio are skipped. The margin of 1e-9 of the worst
                        // ratio accepts members that are equal to it but for rounding.
                        EXPECT_GE(*r, worst->Ratio - 1e-9 * worst->Ratio);
                    }
        }
    }
}

// The portal method gives the interior lines between equal spans no axial force, which the
// elastic frame does give them: those ratios are 0, and so the worst.
TEST(LateralComparison, PortalsMissingInteriorAxialForceIsTheWorstAtZero) {
    const FrameModel f = withForces(StartUpFrame(), 1000);
    const LateralComparison c =
        CompareLateral(SolveLateral(f, LateralMethod::Portal), lateralCase(f, ElasticSections{}));
    const auto worst = FindWorstRatio(c, LateralKind::ColumnAxialForce);
    ASSERT_TRUE(worst);
    EXPECT_EQ(worst->Ratio, 0.0);
    EXPECT_EQ(worst->Member, 2);
}

TEST(LateralComparison, NoLateralLoadsGiveNoRatio) {
    const FrameModel f = StartUpFrame();
    const ElasticResults e = lateralCase(f, ElasticSections{});
    for (LateralMethod method : Methods) {
        const LateralComparison c = CompareLateral(SolveLateral(f, method), e);
        // Every value is 0 here, so no member has an elastic value to divide by and the search
        // must come back empty.
        for (int kind = 0; kind < LateralKindCount; ++kind)
            EXPECT_FALSE(FindWorstRatio(c, static_cast<LateralKind>(kind)));
    }
}

TEST(LateralComparison, WordsTheWorstRatio) {
    struct Case {
        // The fields are filled in the order kind, ratio, member, storey, approximate value,
        // elastic value.
        LateralWorstRatio worst;
        char mark;
        const char* text;
    };
    // The ratio always shows two decimals (0.8 becomes 0.80) while the forces drop trailing zeros.
    // 1.005 gives 1,00 because the nearest double lies just below it. The mark applies to all
    // three numbers, and a beam is named by the lines at its ends, so beam 3 reads 3-4.
    const Case cases[] = {
        {{LateralKind::ColumnMoment, 0.6234, 1, 5, -1500, -2406.2},
         '.',
         "Column moments: approximate as low as 0.62 of elastic (-1500 / -2406.2), column 1, "
         "storey 5"},
        {{LateralKind::BeamMoment, 1.005, 3, 2, 2250.5, 2239.3},
         ',',
         "Beam moments: approximate as low as 1,00 of elastic (2250,5 / 2239,3), beam 3-4, "
         "storey 2"},
        {{LateralKind::ColumnShear, 0.8, 4, 1, -200, -250},
         '.',
         "Column shears: approximate as low as 0.80 of elastic (-200 / -250), column 4, storey 1"},
        {{LateralKind::ColumnAxialForce, 0.0, 2, 3, 0, 35.5},
         '.',
         "Column axial forces: approximate as low as 0.00 of elastic (0 / 35.5), column 2, "
         "storey 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorstRatioText(c.worst, c.mark), c.text);
}
