#include "model/Analysis.h"

#include "numeric/Errors.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using namespace kestrum;

namespace {

// A frame with equal spans, heights and loads everywhere, set directly in the model.
FrameModel uniformFrame(int axes, int storeys, double span, double load) {
    FrameModel m;
    m.AxisCount = axes;
    m.StoreyCount = storeys;
    for (int j = 1; j < axes; ++j)
        m.SpanLength[j] = span;
    for (int k = 1; k <= storeys; ++k)
        m.StoreyHeight[k] = 3.0;
    for (auto& row : m.BeamLoad)
        row.fill(load);
    return m;
}

void analyse(FrameModel& m) {
    ComputeBeamResults(m);
    ComputeColumnResults(m);
}

std::uint64_t bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

} // namespace

struct UniformCase {
    const char* name;
    int axes;
    int storeys;
    double span;
    double load;
    double momentPos; // of every beam
    double momentNeg;
    double shear;
};

class UniformFrame : public testing::TestWithParam<UniformCase> {};

// Every beam gives the same results; storey k's columns carry k storeys of them: an outer line
// one shear and the support moment, with the sign of its side, an inner line two shears and a
// moment of exactly +0.
TEST_P(UniformFrame, AccumulatesTheSameBeamsDownTheStoreys) {
    const UniformCase& c = GetParam();
    FrameModel m = uniformFrame(c.axes, c.storeys, c.span, c.load);
    analyse(m);
    for (int k = 1; k <= c.storeys; ++k) {
        for (int j = 1; j < c.axes; ++j) {
            EXPECT_EQ(m.BeamMomentPos[j][k], c.momentPos);
            EXPECT_EQ(m.BeamMomentNeg[j][k], c.momentNeg);
            EXPECT_EQ(m.BeamShear[j][k], c.shear);
        }
        for (int i = 1; i <= c.axes; ++i) {
            const bool outer = i == 1 || i == c.axes;
            const double axial = (outer ? 1 : 2) * k * c.shear;
            const double moment = !outer ? 0.0 : (i == 1 ? 1 : -1) * k * c.momentNeg;
            EXPECT_EQ(m.ColumnAxial[i][k], axial) << "line " << i << " storey " << k;
            EXPECT_EQ(bits(m.ColumnMoment[i][k]), bits(moment)) << "line " << i << " storey " << k;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Analysis, UniformFrame, testing::Values(
    UniformCase{"StartUpFrame",  4, 5, 4.0,  1000.0,  1280.0,  720.0,  2000.0},
    UniformCase{"TwoLinesOnly",  2, 3, 6.0,  1000.0,  2880.0,  1620.0, 3000.0},
    UniformCase{"NegativeLoads", 4, 5, 4.0, -1000.0, -1280.0, -720.0, -2000.0}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(Analysis, ZeroSpanWithNegativeLoadGivesNegativeZerosOnlyOnBeams) {
    FrameModel m = uniformFrame(2, 2, 0.0, -1000.0);
    analyse(m);
    EXPECT_TRUE(std::signbit(m.BeamMomentPos[1][1]));
    EXPECT_TRUE(std::signbit(m.BeamMomentNeg[1][1]));
    EXPECT_TRUE(std::signbit(m.BeamShear[1][1]));
    for (int i = 1; i <= 2; ++i) {
        for (int k = 1; k <= 2; ++k) {
            EXPECT_EQ(bits(m.ColumnMoment[i][k]), bits(0.0));
            EXPECT_EQ(bits(m.ColumnAxial[i][k]), bits(0.0));
        }
    }
}

// Products are carried with a 64-bit significand; plain double arithmetic differs here.
TEST(Analysis, ExtendedPrecisionProductsAreBitExact) {
    FrameModel m = uniformFrame(2, 1, 9.0, 1.0);
    ComputeBeamResults(m);
    EXPECT_EQ(bits(m.BeamMomentPos[1][1]), bits(6.48));
    EXPECT_NE(bits(((0.08 * 1.0) * 9.0) * 9.0), bits(6.48));

    m.SpanLength[1] = 0.1;
    ComputeBeamResults(m);
    EXPECT_EQ(bits(m.BeamMomentNeg[1][1]), bits(0.00045) + 1);
    EXPECT_EQ(bits(((0.045 * 1.0) * 0.1) * 0.1), bits(0.00045));
}

TEST(Analysis, OverflowInTheBeamStageStopsAtTheMidSpanMoment) {
    FrameModel m = uniformFrame(4, 5, 4.0, 1000.0);
    m.SpanLength[1] = 100000.0;
    m.BeamLoad[1][1] = 1e300;
    m.BeamMomentNeg[1][1] = 7.0; // a stale value shows the step was not reached
    EXPECT_THROW(ComputeBeamResults(m), OverflowError);
    EXPECT_EQ(m.BeamMomentPos[1][1], 0.0);
    EXPECT_EQ(m.BeamMomentNeg[1][1], 7.0);
}

TEST(Analysis, OverflowInTheColumnStageStopsAtLineTwoOfStoreyTwo) {
    FrameModel m = uniformFrame(4, 5, 1.0, 1.5e308);
    ASSERT_NO_THROW(ComputeBeamResults(m));
    EXPECT_EQ(m.BeamShear[1][1], 0.75e308);
    m.ColumnMoment[3][2] = 7.0;
    try {
        ComputeColumnResults(m);
        FAIL() << "no overflow";
    } catch (const OverflowError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_EQ(m.ColumnAxial[1][2], 1.5e308); // line 1 of storey 2 fits
    EXPECT_EQ(m.ColumnAxial[2][2], 1.5e308); // the running value before the failing add
    EXPECT_EQ(m.ColumnMoment[2][2], 0.0);    // the moment was complete
    EXPECT_EQ(m.ColumnMoment[3][2], 7.0);    // never reached
}

TEST(Analysis, StoreyHeightsDoNotEnter) {
    FrameModel a = uniformFrame(3, 2, 4.5, 1234.5);
    FrameModel b = a;
    b.StoreyHeight[1] = -7.0;
    b.StoreyHeight[2] = 1e300;
    analyse(a);
    analyse(b);
    EXPECT_EQ(a.ColumnMoment, b.ColumnMoment);
    EXPECT_EQ(a.ColumnAxial, b.ColumnAxial);
    EXPECT_EQ(a.BeamMomentPos, b.BeamMomentPos);
}

TEST(Analysis, ShrinkingKeepsStaleEntriesAndMakesTheNewLastLineRightmost) {
    FrameModel m = uniformFrame(5, 2, 4.0, 1000.0);
    analyse(m);
    const double staleLine5 = m.ColumnMoment[5][2];
    m.AxisCount = 4;
    analyse(m);
    EXPECT_EQ(m.ColumnMoment[4][2], -1440.0);
    EXPECT_EQ(m.ColumnMoment[5][2], staleLine5);
    EXPECT_EQ(m.ColumnAxial[4][1], 2000.0);
}
