/*
 * Checks SolveLateral from several independent sides: a frame worked by hand, the assumptions of
 * each method, equilibrium of members, joints, storeys and the whole frame, mirror symmetry, and
 * input that is empty or refused. Most tests build their frames with frameOf from fixed seeds,
 * solve them and read the Beam and Column grids, which are indexed by line or span first and
 * storey second, both from 1. Storey 1 is the top one, so shears add up with a growing index and
 * the bases lie under the last storey. Expected values are rebuilt from the spans, heights and
 * loads alone, with tolerances scaled to the size of the numbers involved.
 */
#include "lateral/LateralMethods.h"

#include "support/TestFrames.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

constexpr LateralMethod Methods[] = {LateralMethod::Portal, LateralMethod::Cantilever};

// Only for messages: anything other than the portal method is named as the cantilever, so a third
// method would need its own branch.
const char* nameOf(LateralMethod method) {
    return method == LateralMethod::Portal ? "portal" : "cantilever";
}

// The seed belongs to the case, so a failing frame can be built again from its three numbers.
struct FrameCase {
    int axes;
    int storeys;
    unsigned seed;
};

// Unequal spans and heights; forces of both signs with some levels unloaded.
FrameModel frameOf(const FrameCase& c) {
    std::mt19937 random(c.seed);
    // The generator's sequence is fixed by the C++ standard, but how a distribution turns it into
    // numbers is left to the library. The frames may thus differ between toolchains, and tests on
    // them must not expect literal values.
    std::uniform_real_distribution<double> span(1.5, 9.0), height(2.4, 5.5), force(-8000, 8000);
    FrameModel f;
    f.AxisCount = c.axes;
    f.StoreyCount = c.storeys;
    // A frame of n lines has n - 1 spans; entry n and those after it keep their defaults.
    for (int j = 1; j < c.axes; ++j)
        f.SpanLength[j] = span(random);
    for (int k = 1; k <= c.storeys; ++k) {
        f.StoreyHeight[k] = height(random);
        // About one level in four gets no force. The draws follow one another from a single
        // generator, so adding or moving one changes every number drawn after it.
        f.LateralLoad[k] = random() % 4 == 0 ? 0.0 : force(random);
    }
    return f;
}

// The sizes include the narrow ends, two lines without an interior one and a single storey with
// nothing above it, as well as 20 by 20, where rounding has the most steps to build up.
const FrameCase Frames[] = {{2, 1, 1},   {2, 6, 2},    {3, 1, 3},   {3, 4, 4},
                            {5, 3, 5},   {6, 9, 6},    {20, 1, 7},  {2, 20, 8},
                            {11, 13, 9}, {20, 20, 10}, {20, 20, 11}};

// Asserts that the terms add up to zero, to the rounding of terms of their size, or of the size
// of the values they were summed from.
void expectBalanced(const std::vector<double>& terms, const std::string& what,
                    double summedFrom = 0) {
    // The size is the sum of the magnitudes, not of the signed terms, which would nearly cancel.
    // For terms adding up to 10000 in size the tolerance is about 1.4e-10. If all terms are 0 the
    // tolerance is 0 as well, and the check still passes.
    double sum = 0, size = summedFrom;
    for (double t : terms) {
        sum += t;
        size += std::abs(t);
    }
    EXPECT_LE(std::abs(sum), 64 * std::numeric_limits<double>::epsilon() * size) << what;
}

std::string at(const char* relation, int i, int k) {
    return std::string(relation) + " at " + std::to_string(i) + ", " + std::to_string(k);
}

} // namespace

// Two lines, one storey, L = 6 m, h = 4 m, F = 1000 kg: both methods give the same hand results.
TEST(LateralMethods, HandCheckOfOneBay) {
    FrameModel f = FrameOf({6}, {4});
    f.LateralLoad[1] = 1000;
    // By hand: each column takes 500 kg, and over the 2 m from its hinge to an end that makes 1000
    // kgm. The beam's end moments of 1000 and -1000 over 6 m give a shear of 2000 / 6 = 333.3 kg,
    // which the columns carry as axial force.
    const double third = 1000.0 / 3;
    for (LateralMethod method : Methods) {
        SCOPED_TRACE(nameOf(method));
        const LateralResults r = SolveLateral(f, method);
        EXPECT_EQ(r.StoreyShear[1], 1000.0);
        for (int i : {1, 2}) {
            EXPECT_DOUBLE_EQ(r.Column[i][1].V, -500.0);
            EXPECT_DOUBLE_EQ(r.Column[i][1].MTop, -1000.0);
            EXPECT_DOUBLE_EQ(r.Column[i][1].MBottom, 1000.0);
        }
        const LateralBeam& b = r.Beam[1][1];
        EXPECT_DOUBLE_EQ(b.MLeft, 1000.0);
        EXPECT_DOUBLE_EQ(b.MRight, -1000.0);
        EXPECT_DOUBLE_EQ(b.VLeft, -third);
        EXPECT_DOUBLE_EQ(b.VRight, third);
        EXPECT_DOUBLE_EQ(r.Column[1][1].N, -third);
        EXPECT_DOUBLE_EQ(r.Column[2][1].N, third);
        EXPECT_DOUBLE_EQ(b.T, -500.0);
    }
}

// What sets the methods apart: hinges at mid-height and mid-span in both; the portal method's
// shares 1 : 2 : ... : 2 : 1, the cantilever method's axial forces in proportion to the distances
// from the centroid of the lines, under the overturning moment about the storey's hinges.
TEST(LateralMethods, EachMethodSharesTheStoreyAsItAssumes) {
    for (const FrameCase& c : Frames) {
        const FrameModel f = frameOf(c);
        const int n = f.AxisCount;
        const int s = f.StoreyCount;
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(s));
        const LateralResults portal = SolveLateral(f, LateralMethod::Portal);
        const LateralResults cantilever = SolveLateral(f, LateralMethod::Cantilever);

        // One spare entry lets the lines count from 1, and two let y[s + 1] stand for the base at
        // height 0.
        std::vector<double> x(n + 1), y(s + 2);
        double centroid = 0, squares = 0;
        for (int i = 2; i <= n; ++i)
            x[i] = x[i - 1] + f.SpanLength[i - 1];
        // Every line has the same weight, so the centroid is the plain mean of the positions.
        for (int i = 1; i <= n; ++i)
            centroid += x[i] / n;
        for (int i = 1; i <= n; ++i)
            squares += (x[i] - centroid) * (x[i] - centroid);
        // Summed from the bottom storey upwards, since y[k] is the height of level k above the
        // base and storey 1 is the top one.
        for (int k = s; k >= 1; --k)
            y[k] = y[k + 1] + f.StoreyHeight[k];

        for (int k = 1; k <= s; ++k) {
            const double shear = portal.StoreyShear[k];
            double overturning = 0;
            // Only the loads at or above level k act on the storey, each with its height above the
            // mid-height hinges as lever arm; for level k itself that is half the storey height.
            for (int m = 1; m <= k; ++m)
                overturning += f.LateralLoad[m] * (y[m] - y[k] + f.StoreyHeight[k] / 2);
            for (int i = 1; i <= n; ++i) {
                // An outer line has a beam on one side only and takes half an interior line's
                // share. Four lines get 1/6, 1/3, 1/3 and 1/6, two lines get 1/2 each.
                const double share = i == 1 || i == n ? 0.5 / (n - 1) : 1.0 / (n - 1);
                EXPECT_NEAR(portal.Column[i][k].V, -share * shear, 1e-12 * std::abs(shear))
                    << at("portal V", i, k);
                // For the hand frame the moment is 1000 * 2 = 2000, the lines lie 3 m either side
                // of the centroid and the squares add up to 18, so N is -333.3 and 333.3. The
                // tolerance follows the largest force possible, as no distance exceeds the root of
                // the squares.
                EXPECT_NEAR(cantilever.Column[i][k].N, overturning * (x[i] - centroid) / squares,
                            1e-12 * std::abs(overturning) / std::sqrt(squares))
                    << at("cantilever N", i, k);
                for (const LateralResults* r : {&portal, &cantilever}) {
                    // A hinge at the middle makes the end moments one number with opposite signs,
                    // so they must match exactly.
                    EXPECT_EQ(r->Column[i][k].MBottom, -r->Column[i][k].MTop) << at("hinge", i, k);
                    if (i < n) {
                        EXPECT_EQ(r->Beam[i][k].MRight, -r->Beam[i][k].MLeft) << at("hinge", i, k);
                    }
                }
            }
        }
    }
}

TEST(LateralMethods, EveryFrameSatisfiesTheEquilibriumRelations) {
    for (const FrameCase& c : Frames) {
        const FrameModel f = frameOf(c);
        const int n = f.AxisCount;
        const int s = f.StoreyCount;
        for (LateralMethod method : Methods) {
            SCOPED_TRACE(std::string(nameOf(method)) + " " + std::to_string(n) + " x " +
                         std::to_string(s));
            const LateralResults r = SolveLateral(f, method);
            const auto& B = r.Beam;
            const auto& C = r.Column;
            double shear = 0;
            for (int k = 1; k <= s; ++k) {
                // The shear is added up here again from the loads, so an error in the solver's own
                // sum cannot hide in the relations below.
                shear += f.LateralLoad[k];
                expectBalanced({r.StoreyShear[k], -shear}, at("storey shear", 0, k));
                const double h = f.StoreyHeight[k];
                for (int j = 1; j < n; ++j) {
                    const double L = f.SpanLength[j];
                    expectBalanced({B[j][k].VLeft * L, -B[j][k].MRight, B[j][k].MLeft},
                                   at("beam shear", j, k));
                    EXPECT_EQ(B[j][k].VRight, -B[j][k].VLeft) << at("beam ends", j, k);
                }
                // A level's beam axial forces are summed along it from the load and the shears.
                double level = std::abs(f.LateralLoad[k]);
                // Without this scale a small axial force left over from large, nearly cancelling
                // shears would be held to a tolerance far below its rounding error.
                for (int i = 1; i <= n; ++i)
                    level += std::abs(C[i][k].V) + (k > 1 ? std::abs(C[i][k - 1].V) : 0);
                std::vector<double> storey{r.StoreyShear[k]};
                for (int i = 1; i <= n; ++i) {
                    const LateralColumn& col = C[i][k];
                    // Above the top storey and outside the outer lines an empty member stands in,
                    // so the same four relations serve corner, edge and interior joints alike.
                    const LateralColumn above = k > 1 ? C[i][k - 1] : LateralColumn{};
                    const LateralBeam left = i > 1 ? B[i - 1][k] : LateralBeam{};
                    const LateralBeam right = i < n ? B[i][k] : LateralBeam{};
                    expectBalanced({col.V * h, -col.MTop, col.MBottom}, at("column shear", i, k));
                    // The column's top moment has to balance the bottom moment of the column above
                    // and the moments of the beams on both sides. In the hand frame joint 1 gives
                    // -1000 + 1000 = 0.
                    expectBalanced({col.MTop, -above.MBottom, -left.MRight, right.MLeft},
                                   at("joint moments", i, k));
                    expectBalanced({col.N, -above.N, -right.VLeft, -left.VRight},
                                   at("joint vertical", i, k));
                    expectBalanced(
                        {i == 1 ? f.LateralLoad[k] : 0.0, col.V, -above.V, right.T, -left.T},
                        at("joint horizontal", i, k), level);
                    storey.push_back(col.V);
                }
                expectBalanced(storey, at("storey", 0, k));
            }
            // Moments about the base at x = 0: the base reactions against the loads' F_k * y_k.
            std::vector<double> overturning;
            double x = 0, y = 0;
            // The step adds span i to x before i moves on, so in the body x is the position of
            // line i.
            for (int i = 1; i <= n; x += f.SpanLength[i++]) {
                overturning.push_back(x * C[i][s].N);
                overturning.push_back(C[i][s].MBottom);
            }
            for (int k = s; k >= 1; --k) {
                // The height is raised before the load is taken, because level k lies at the top
                // of storey k.
                y += f.StoreyHeight[k];
                overturning.push_back(-f.LateralLoad[k] * y);
            }
            expectBalanced(overturning, "overturning");
        }
    }
}

namespace {

// The largest magnitude of one result over the frame's members, a scale for rounding.
template <typename Grid, typename Member>
double largest(const Grid& grid, Member member, int lines, int storeys) {
    // A field that is 0 throughout gives 0, and the mirrored field must then be exactly 0 too.
    double m = 0;
    for (int i = 1; i <= lines; ++i)
        for (int k = 1; k <= storeys; ++k)
            m = std::max(m, std::abs(grid[i][k].*member));
    return m;
}

} // namespace

// Mirrored left-right with every force negated, the frame is the mirror image of itself but for
// where the force enters: still at line 1, so each beam's axial force grows by the level's force.
TEST(LateralMethods, MirroringMapsResultsAndShiftsTheBeamAxialForces) {
    for (const FrameCase& c : Frames) {
        const FrameModel f = frameOf(c);
        const int n = f.AxisCount;
        const int s = f.StoreyCount;
        FrameModel mirrored = f;
        // The spans swap ends: with 5 lines, span 1 of the mirrored frame is span 4 of the other.
        for (int j = 1; j < n; ++j)
            mirrored.SpanLength[j] = f.SpanLength[n - j];
        for (int k = 1; k <= s; ++k)
            mirrored.LateralLoad[k] = -f.LateralLoad[k];
        for (LateralMethod method : Methods) {
            SCOPED_TRACE(std::string(nameOf(method)) + " " + std::to_string(n) + " x " +
                         std::to_string(s));
            const LateralResults r = SolveLateral(f, method);
            const LateralResults m = SolveLateral(mirrored, method);
            const double rounding = 1e-12;
            const auto expectMapped = [&](auto member, auto& grid, auto& mirroredGrid, auto mirror,
                                          int lines, double sign, const char* what) {
                // One tolerance for the whole field, taken from its largest value: a small entry
                // may be the difference of large ones and carry their rounding.
                const double tolerance = rounding * largest(grid, member, lines, s);
                for (int i = 1; i <= lines; ++i)
                    for (int k = 1; k <= s; ++k)
                        EXPECT_NEAR(mirroredGrid[mirror(i)][k].*member, sign * (grid[i][k].*member),
                                    tolerance)
                            << at(what, i, k);
            };
            const auto line = [&](int i) { return n + 1 - i; };
            // Mirroring keeps vertical forces and turns horizontal ones and the column moments
            // round, so N keeps its sign while the other three change theirs.
            expectMapped(&LateralColumn::N, r.Column, m.Column, line, n, 1, "N");
            expectMapped(&LateralColumn::V, r.Column, m.Column, line, n, -1, "V");
            expectMapped(&LateralColumn::MTop, r.Column, m.Column, line, n, -1, "M top");
            expectMapped(&LateralColumn::MBottom, r.Column, m.Column, line, n, -1, "M bottom");
            const auto span = [&](int j) { return n - j; };
            // A beam's left end becomes its right end. The values keep their signs, since swapping
            // the ends already accounts for the reversal.
            const auto swappedEnds = [&](auto end, auto otherEnd, const char* what) {
                const double tolerance = rounding * largest(r.Beam, end, n - 1, s);
                for (int j = 1; j < n; ++j)
                    for (int k = 1; k <= s; ++k)
                        EXPECT_NEAR(m.Beam[span(j)][k].*otherEnd, r.Beam[j][k].*end, tolerance)
                            << at(what, j, k);
            };
            swappedEnds(&LateralBeam::MLeft, &LateralBeam::MRight, "M left");
            swappedEnds(&LateralBeam::MRight, &LateralBeam::MLeft, "M right");
            swappedEnds(&LateralBeam::VLeft, &LateralBeam::VRight, "V left");
            swappedEnds(&LateralBeam::VRight, &LateralBeam::VLeft, "V right");
            for (int k = 1; k <= s; ++k) {
                EXPECT_EQ(m.StoreyShear[k], -r.StoreyShear[k]) << k;
                // The load is included in the scale because it is added to T below and may be
                // larger than every axial force.
                const double tolerance =
                    rounding * std::max(largest(r.Beam, &LateralBeam::T, n - 1, s),
                                        std::abs(f.LateralLoad[k]));
                for (int j = 1; j < n; ++j)
                    EXPECT_NEAR(m.Beam[span(j)][k].T, r.Beam[j][k].T + f.LateralLoad[k], tolerance)
                        << at("T", j, k);
            }
        }
    }
}

TEST(LateralMethods, NoLateralLoadGivesNoResults) {
    FrameModel f = frameOf({20, 20, 12});
    f.LateralLoad.fill(0);
    // A sum over the loads that started at entry 0 would give every storey a shear of 5000.
    f.LateralLoad[0] = 5000; // not a level
    for (LateralMethod method : Methods) {
        SCOPED_TRACE(nameOf(method));
        const LateralResults r = SolveLateral(f, method);
        // The scan begins at 0 and runs over the whole grids, so it also catches values written to
        // entries that belong to no member.
        for (int i = 0; i <= MaxCount; ++i) {
            EXPECT_EQ(r.StoreyShear[i], 0.0);
            for (int k = 0; k <= MaxCount; ++k) {
                const LateralBeam& b = r.Beam[i][k];
                const LateralColumn& c = r.Column[i][k];
                for (double v :
                     {b.MLeft, b.MRight, b.VLeft, b.VRight, b.T, c.N, c.MTop, c.MBottom, c.V})
                    EXPECT_EQ(v, 0.0) << at("member", i, k);
            }
        }
    }
}

TEST(LateralMethods, FramesWithoutLengthAreRefusedByName) {
    struct Case {
        // Exactly one of span and storey is above 0 in each case and tells which length is
        // replaced by the value.
        int span;
        int storey;
        double value;
        std::string message;
    };
    const std::string span = "every span must be longer than 0.";
    const std::string height = "every storey height must be greater than 0.";
    // Negative zero is refused like zero and printed without its sign. The -1e-300 case shows that
    // there is no tolerance: anything not above 0 is refused, however close it comes.
    const Case cases[] = {
        {3, 0, 0.0, "Lateral analysis: span 3 is 0 m; " + span},
        {1, 0, -0.0, "Lateral analysis: span 1 is 0 m; " + span},
        {4, 0, -2.5, "Lateral analysis: span 4 is -2.5 m; " + span},
        {0, 2, 0.0, "Lateral analysis: storey height 2 is 0 m; " + height},
        {0, 5, -1e-300, "Lateral analysis: storey height 5 is -1E-300 m; " + height},
    };
    for (const Case& c : cases) {
        FrameModel f = frameOf({5, 5, 13});
        (c.span > 0 ? f.SpanLength[c.span] : f.StoreyHeight[c.storey]) = c.value;
        for (LateralMethod method : Methods) {
            SCOPED_TRACE(std::string(nameOf(method)) + " " + c.message);
            try {
                // Only the exception matters here; reaching the next line means that the length
                // was accepted.
                SolveLateral(f, method);
                ADD_FAILURE() << "no error";
            } catch (const LateralDomainError& e) {
                EXPECT_EQ(e.what(), c.message);
            }
        }
    }

    // Entries beyond the frame are not part of it.
    FrameModel f = frameOf({5, 5, 14});
    const LateralResults before = SolveLateral(f, LateralMethod::Cantilever);
    // Five lines have spans 1 to 4 and the frame has storeys 1 to 5, so these are the first
    // entries past its end. Each would be refused, or swamp the results, if it were read.
    f.SpanLength[5] = 0;
    f.StoreyHeight[6] = -1;
    f.LateralLoad[6] = 1e300;
    for (LateralMethod method : Methods)
        EXPECT_NO_THROW(SolveLateral(f, method)) << nameOf(method);
    // The last beam of the bottom level comes at the end of the sums along its level, so a stray
    // load or length would show there.
    EXPECT_EQ(SolveLateral(f, LateralMethod::Cantilever).Beam[4][5].T, before.Beam[4][5].T);
}
