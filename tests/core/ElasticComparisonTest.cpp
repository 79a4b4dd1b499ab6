/*
 * Checks how approximate frame results are paired with those of the elastic solver, and how the
 * pairs become ratios, a lowest ratio per kind, table rows and CSV text. CompareWithApproximate
 * takes the frame model and the elastic results; its outcome goes to FindWorstRatio, or with the
 * elastic results to ComparisonRows and on to ComparisonCsv. The first tests set the values by
 * hand so that the ratios can be followed on paper. The later ones solve whole frames and check
 * what must hold whatever the numbers: reversed loads, mirrored members and signs. Members and
 * storeys are counted from 1.
 */
#include "elastic/ElasticComparison.h"

#include "ElasticFrames.h"
#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "model/Analysis.h"
#include "numeric/NumberText.h"
#include "support/TestFrames.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum::test;

namespace {

// One span, one storey, with the approximate and elastic values set by hand.
struct OneBay {
    FrameModel approximate = ElasticFrame({4.0}, {3.0}, [](int, int) { return 1000.0; });
    ElasticResults elastic;
    OneBay() {
        // No solver runs here, so the counts are given by hand: one span stands between two column
        // lines.
        elastic.AxisCount = 2;
        elastic.StoreyCount = 1;
    }
    // Compares the values as they are at the call, so a test sets its fields first.
    ElasticComparison compare() const { return CompareWithApproximate(approximate, elastic); }
};

} // namespace

// A downward load pairs the support moment with the larger hogging end moment turned positive:
// ends of -1000 and -1500 give 1500. The mid-span moment pairs with the largest positive one, the
// shear with the larger end shear. An upward load mirrors this, giving -1500, -800 and -2100. A
// beam without load is treated as loaded downward, so ends of 10 and -20 give 20.
TEST(ElasticComparison, PairsEachApproximateResultWithItsCounterpartInTheLoadsSense) {
    struct Case {
        const char* what;
        double w, mLeft, mRight, mMaxPos, mMin, vLeft, vRight;
        double support, midspan, shear;
    };
    const Case cases[] = {
        {"downward load", 1000, -1000, -1500, 800, -1500, 1900, 2100, 1500, 800, 2100},
        {"upward load", -1000, 1000, 1500, 1500, -800, -1900, -2100, -1500, -800, -2100},
        {"no load", 0, 10, -20, 10, -20, 3, 4, 20, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneBay bay;
        bay.approximate.BeamLoad[1][1] = c.w;
        // The approximate moment carries the sign of the load: 720 for 1000, -720 for -1000 and 0
        // for no load.
        bay.approximate.BeamMomentNeg[1][1] = 720 * c.w / 1000;
        bay.elastic.Beam[1][1] = {c.mLeft, c.mRight, c.mMaxPos, c.mMin, 0, c.vLeft, c.vRight, 0};
        const ElasticComparison cmp = bay.compare();
        EXPECT_EQ(cmp.At(RatioKind::BeamSupportMoment, 1, 1).Elastic, c.support);
        EXPECT_EQ(cmp.At(RatioKind::BeamMidspanMoment, 1, 1).Elastic, c.midspan);
        EXPECT_EQ(cmp.At(RatioKind::BeamShear, 1, 1).Elastic, c.shear);
    }
    // The ratio is approximate over elastic: 720 / 1500 = 0.48.
    OneBay bay;
    bay.elastic.Beam[1][1] = {-1500, -1500, 800, -1500, 0, 2000, 2000, 0};
    bay.approximate.BeamMomentNeg[1][1] = 720;
    const ComparedValue support = bay.compare().At(RatioKind::BeamSupportMoment, 1, 1);
    EXPECT_EQ(support.Approximate, 720);
    EXPECT_DOUBLE_EQ(*support.Ratio, 0.48);
}

// The elastic joint unbalance is compared with the growth of the approximate column moment from
// one storey to the next, not with the moment itself. Storey 1 starts from nothing: 720 / 1200 =
// 0.6. Storey 2 gives (1440 - 720) / 1800 = 0.4. The axial force is compared directly: 4000 / 5000
// = 0.8.
TEST(ElasticComparison, ColumnsCompareAxialForceAndTheMomentsStepWithTheJointUnbalance) {
    FrameModel a = ElasticFrame({4.0}, {3.0, 3.0}, [](int, int) { return 1000.0; });
    a.ColumnAxial[1][2] = 4000;
    a.ColumnMoment[1][1] = 720;
    a.ColumnMoment[1][2] = 1440;
    ElasticResults e;
    e.AxisCount = 2;
    e.StoreyCount = 2;
    e.Column[1][2].N = 5000;
    e.Node[1][1].JointUnbalance = 1200;
    e.Node[1][2].JointUnbalance = 1800;
    const ElasticComparison c = CompareWithApproximate(a, e);
    EXPECT_DOUBLE_EQ(*c.At(RatioKind::ColumnAxialForce, 1, 2).Ratio, 0.8);
    EXPECT_DOUBLE_EQ(*c.At(RatioKind::ColumnMomentIncrement, 1, 1).Ratio, 0.6);
    EXPECT_DOUBLE_EQ(*c.At(RatioKind::ColumnMomentIncrement, 1, 2).Ratio, 0.4);
}

TEST(ElasticComparison, ShowsNoRatioForATinyZeroOrOppositeElasticValue) {
    struct Case {
        const char* what;
        double approximate, elastic;
        // Empty where no ratio may be shown.
        std::optional<double> ratio;
    };
    // The other column line's axial force is 10000, the largest of the kind.
    const Case cases[] = {
        {"ordinary", 9000, 10000, 0.9},
        {"just at 1% of the largest", 100, 100, 1.0},
        {"below 1% of the largest", 50, 99.9, std::nullopt},
        {"zero", 0, 0, std::nullopt},
        {"opposite signs", 100, -5000, std::nullopt},
        {"negative pair", -100, -5000, 0.02},
        {"zero estimate", 0, -5000, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneBay bay;
        bay.approximate.ColumnAxial[1][1] = c.approximate;
        bay.elastic.Column[1][1].N = c.elastic;
        // Puts the cut-off at 1% of 10000, which is 100: an elastic value of exactly 100 still
        // gets a ratio, 99.9 does not.
        bay.elastic.Column[2][1].N = 10000;
        const std::optional<double> ratio =
            bay.compare().At(RatioKind::ColumnAxialForce, 1, 1).Ratio;
        // Has to stop the case on a mismatch, because the expected ratio is dereferenced below and
        // may be empty.
        ASSERT_EQ(ratio.has_value(), c.ratio.has_value());
        if (ratio) {
            EXPECT_DOUBLE_EQ(*ratio, *c.ratio);
            // EXPECT_DOUBLE_EQ takes 0 and -0 as equal, so the sign needs its own check. Dividing
            // 0 by -5000 gives -0 in floating point.
            EXPECT_FALSE(std::signbit(*ratio)); // a zero estimate shows 0, not -0
        }
    }
    // With the largest value zero the cut-off is zero as well, so a test against the cut-off alone
    // would let 5 / 0 through.
    OneBay quiet; // every elastic value zero: nothing to compare against
    quiet.approximate.ColumnAxial[1][1] = 5;
    EXPECT_FALSE(quiet.compare().At(RatioKind::ColumnAxialForce, 1, 1).Ratio);
}

// The window and the report show a missing ratio alike.
TEST(ElasticComparison, RatioTextShowsTwoDecimalsOrTheNoRatioMark) {
    // The second argument is the decimal mark. The missing ratio is shown as an en dash.
    EXPECT_EQ(RatioText(0.8549, ','), "0,85");
    EXPECT_EQ(RatioText(std::nullopt, '.'), "\u2013");
}

// Reversing the loads must flip the sign of both values in a pair and so leave their ratio alone.
// Both frames go through the full analysis and solution, once for each variant of the sections.
TEST(ElasticComparison, NegatedLoadsKeepEveryRatio) {
    const FrameModel f = IrregularFrame(), g = WithNegatedLoads(f);
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticComparison a =
            CompareWithApproximate(Analysed(f), SolveElastic(f, SectionsFor(v)));
        const ElasticComparison b =
            CompareWithApproximate(Analysed(g), SolveElastic(g, SectionsFor(v)));
        int ratios = 0;
        for (int kind = 0; kind < RatioKindCount; ++kind) {
            for (int k = 1; k <= f.StoreyCount; ++k) {
                // For beam kinds this also visits the slot after the last span, where the two
                // frames must agree as well.
                for (int m = 1; m <= f.AxisCount; ++m) {
                    const ComparedValue &x = a.Values[kind][m][k], &y = b.Values[kind][m][k];
                    // Zeros pass too, since 0 equals -0.
                    EXPECT_EQ(x.Approximate, -y.Approximate);
                    // An unloaded beam takes the downward sense in both frames, so only its
                    // ratio (of a zero estimate) is the same.
                    if (!IsBeamKind(static_cast<RatioKind>(kind)) || f.BeamLoad[m][k] != 0) {
                        EXPECT_EQ(x.Elastic, -y.Elastic);
                    }
                    // Compared exactly, without a tolerance, because a change of sign does not
                    // round. Two missing ratios also count as equal.
                    EXPECT_EQ(x.Ratio, y.Ratio) << "kind " << kind << ", " << m << ", " << k;
                    ratios += x.Ratio.has_value();
                }
            }
        }
        EXPECT_GT(ratios, 40); // most values carry a ratio, so the comparison above has teeth
    }
}

TEST(ElasticComparison, FindsAndWordsTheLowestRatioOfEachKind) {
    // Three spans on four column lines and five storeys, which sets the loop limits below.
    const FrameModel f = Analysed(StartupFrame());
    const ElasticComparison c = CompareWithApproximate(f, SolveElastic(f, ElasticSections{}));
    for (int kind = 0; kind < RatioKindCount; ++kind) {
        const auto worst = FindWorstRatio(c, static_cast<RatioKind>(kind));
        ASSERT_TRUE(worst);
        const ComparedValue& at = c.At(worst->Kind, worst->Member, worst->Storey);
        // The worst ratio carries its values in the sign they are shown with, while the comparison
        // keeps them in the sense of the load, so they are converted before the check.
        EXPECT_EQ(worst->Approximate, ShownValue(worst->Kind, at.Approximate));
        EXPECT_EQ(worst->Elastic, ShownValue(worst->Kind, at.Elastic));
        const int members = IsBeamKind(worst->Kind) ? 3 : 4;
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= members; ++m)
                if (const auto r = c.At(worst->Kind, m, k).Ratio) {
                    // Relative slack, because a mirrored member may lie lower by rounding alone
                    // and still not be the one chosen.
                    EXPECT_GE(*r, worst->Ratio - 1e-9 * worst->Ratio); // or equal but for rounding
                }
        // The reported ratio must be the stored one to the last bit, not one worked out again from
        // the shown values.
        EXPECT_EQ(c.At(worst->Kind, worst->Member, worst->Storey).Ratio, worst->Ratio);
    }
    struct Case {
        // Written as kind, ratio, member, storey, approximate and elastic value. Member 19 of a
        // beam kind reads "beam 19-20", after the column lines at its ends, while a column has a
        // single number. The ratio keeps two decimals, as in 0.00, but the values drop trailing
        // zeros: -1496.259 becomes -1496.26 and 886.2 stays as it is.
        WorstRatio worst;
        char mark;
        const char* text;
    };
    const Case cases[] = {
        {{RatioKind::BeamSupportMoment, 0.4812, 1, 1, -720, -1496.259},
         '.',
         "Support moments: approximate as low as 0.48 of elastic (-720 / -1496.26), beam 1-2, "
         "storey 1"},
        {{RatioKind::BeamMidspanMoment, 1.445, 19, 20, 1280.5, 886.2},
         ',',
         "Mid-span moments: approximate as low as 1,45 of elastic (1280,5 / 886,2), beam 19-20, "
         "storey 20"},
        {{RatioKind::ColumnMomentIncrement, 0.0, 2, 3, 0, 35.5},
         '.',
         "Column moment increments: approximate as low as 0.00 of elastic (0 / 35.5), column 2, "
         "storey 3"},
    };
    for (const Case& one : cases)
        EXPECT_EQ(WorstRatioText(one.worst, one.mark), one.text);
}

// A symmetric frame has its mirrored members' ratios equal but for rounding, which falls either
// way as E changes: the lowest is always the first in reading order, on the left.
TEST(ElasticComparison, TheLowestOfMirroredRatiosIsTheFirstInReadingOrder) {
    const FrameModel f = Analysed(StartupFrame());
    // Thirteen values of E, each rounding differently, so that a choice resting on the last bits
    // would sooner or later fall on the right-hand side.
    for (double e = 1e9; e < 5e10; e *= 1.37) {
        ElasticSections sections;
        sections.E = e;
        const ElasticComparison c = CompareWithApproximate(f, SolveElastic(f, sections));
        for (int kind = 0; kind < RatioKindCount; ++kind) {
            const auto worst = FindWorstRatio(c, static_cast<RatioKind>(kind));
            ASSERT_TRUE(worst);
            // Three beams mirror as 1 and 3, four columns as 1 and 4 or 2 and 3, so the two
            // numbers add up to 4 or 5.
            const int mirror = (IsBeamKind(worst->Kind) ? 4 : 5) - worst->Member;
            // Equality is allowed for the middle beam, which is its own mirror image.
            EXPECT_LE(worst->Member, mirror) << "kind " << kind << ", E " << e;
        }
    }
}

// The table and its CSV give each quantity the sign the diagrams draw: support moments hogging,
// negative, as the end moments they are compared with; column shears as the diagrams' +X push.
TEST(ElasticComparison, TableRowsAndCsvUseTheDiagramsSigns) {
    const FrameModel f = Analysed(StartupFrame());
    const ElasticResults e = SolveElastic(f, ElasticSections{});
    const std::vector<ComparisonRow> rows = ComparisonRows(CompareWithApproximate(f, e), e);
    // Each of the five storeys gives six rows for each of three beams and five for each of four
    // columns: 5 * 38 = 190.
    ASSERT_EQ(rows.size(), std::size_t(5 * (3 * 6 + 4 * 5)));
    const ComparisonRow& support = rows[0]; // beam 1-2, storey 1
    EXPECT_EQ(support.Quantity, "Support moment");
    // The model holds this moment as a positive number under a downward load, so the table negates
    // it.
    EXPECT_EQ(support.Approximate, -f.BeamMomentNeg[1][1]);
    EXPECT_EQ(support.Elastic, std::min(e.Beam[1][1].MLeft, e.Beam[1][1].MRight));
    EXPECT_LT(support.Elastic, 0);
    // Rows run storey by storey, beams before columns. Storey 1 has 18 beam rows, and the shear is
    // the fifth row of column 1, hence index 22.
    const ComparisonRow& columnShear = rows[3 * 6 + 4]; // column 1, storey 1
    EXPECT_EQ(columnShear.Member, "column 1");
    EXPECT_EQ(columnShear.Quantity, "Shear");
    EXPECT_EQ(columnShear.Elastic, e.Column[1][1].V);
    // A zero would match whatever its sign, so the check above needs a shear that is not zero.
    EXPECT_NE(columnShear.Elastic, 0);

    const std::string csv = ComparisonCsv(rows);
    // Returns line n, counted from 0, without its line break. The line must exist: a failed find
    // gives npos, and adding 1 wraps round to the start of the text.
    const auto line = [&](int n) {
        std::size_t from = 0;
        for (int i = 0; i < n; ++i)
            from = csv.find('\n', from) + 1;
        return csv.substr(from, csv.find('\n', from) - from);
    };
    EXPECT_EQ(line(0), "storey,member,quantity,approximate_kgm,elastic_kgm,approximate_kg,"
                       "elastic_kg,ratio");
    EXPECT_EQ(line(1), "1,beam 1-2,Support moment,-720," + ShortestNumber(support.Elastic) + ",,," +
                           ShortestNumber(*support.Ratio));
    EXPECT_EQ(line(3 * 6 + 5), "1,column 1,Shear,,,," + ShortestNumber(columnShear.Elastic) + ",");
}

// The whole text: a moment with its ratio, a force with its ratio, a force with only an elastic
// value; each in its unit's pair of columns, the other pair empty.
TEST(ComparisonCsv, AHeadingThenALineARow) {
    // The flag after the quantity selects the columns: true for moments in kgm, false for forces
    // in kg. The ratio is written as given and not worked out again: 100 / 110 would be 0.909...,
    // but the line says 0.91.
    const std::vector<ComparisonRow> rows = {
        {1, "beam 1-2", "Support moment", true, -720, -1500.25, 0.48},
        {2, "column 1", "Axial force N", false, 100, 110, 0.91},
        {2, "column 1", "Shear", false, std::nullopt, 12.5, std::nullopt},
    };
    EXPECT_EQ(ComparisonCsv(rows),
              "storey,member,quantity,approximate_kgm,elastic_kgm,approximate_kg,elastic_kg,ratio\n"
              "1,beam 1-2,Support moment,-720,-1500.25,,,0.48\n"
              "2,column 1,Axial force N,,,100,110,0.91\n"
              "2,column 1,Shear,,,,12.5,\n");
}
