// The elastic frame under the levels' lateral forces, and load cases solved together.

#include "ElasticFrames.h"
#include "elastic/ElasticSolver.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kestrum;
using namespace kestrum::test;

namespace {

// The irregular frame with forces of both signs and an unloaded level.
FrameModel laterallyLoaded() {
    FrameModel f = IrregularFrame();
    f.LateralLoad[1] = 2500;
    f.LateralLoad[2] = 0;
    f.LateralLoad[3] = -1200;
    return f;
}

// Solves the frame's load cases together and keeps the lateral one, so the beam loads that the
// irregular frame carries have no part in the result.
ElasticResults lateralCase(const FrameModel& f, const ElasticSections& s) {
    ElasticSolver solver;
    return SolveElasticCases(solver, f, s).LateralLoads;
}

// Every quantity of a member or node, for comparing whole results.
std::vector<double> valuesOf(const ElasticResults& r) {
    // The order is fixed by the counts alone, so in two results of the same size an index stands
    // for the same quantity. The last column line has no beam to its right and adds only its
    // column and node.
    std::vector<double> v;
    for (int k = 1; k <= r.StoreyCount; ++k) {
        for (int i = 1; i <= r.AxisCount; ++i) {
            const ElasticColumn& c = r.Column[i][k];
            const ElasticNode& d = r.Node[i][k];
            v.insert(v.end(),
                     {c.N, c.MTop, c.MBottom, c.V, d.U, d.V, d.Rotation, d.JointUnbalance});
            if (i < r.AxisCount) {
                const ElasticBeam& b = r.Beam[i][k];
                v.insert(v.end(), {b.MLeft, b.MRight, b.MMid, b.VLeft, b.VRight, b.T});
            }
        }
        v.push_back(r.Sway[k]);
    }
    return v;
}

// Gives the scale for a relative tolerance; an empty list gives 0.
double largestMagnitude(const std::vector<double>& v) {
    double m = 0;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

} // namespace

// One bay with a beam a million times stiffer than the columns: the columns bend in double
// curvature with the hand check's values (L = 6 m, h = 4 m, F = 1000 kg).
TEST(ElasticLateral, StiffBeamPortalGivesTheHandCheck) {
    FrameModel f = ElasticFrame({6.0}, {4.0}, [](int, int) { return 0.0; });
    f.LateralLoad[1] = 1000;
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        // Areas 10,000 times larger make the axial shortening negligible, so the variant with
        // axial deformation meets the same hand values as the rigid one.
        ElasticSections s = SectionsFor(v, 1e4);
        s.BeamInertia = 1e6 * s.ColumnInertia;
        const ElasticResults r = lateralCase(f, s);
        for (int i = 1; i <= 2; ++i) {
            // Each column takes half the force, 500, and with zero moment at mid-height its ends
            // carry 500 * 4 / 2 = 1000.
            EXPECT_NEAR(r.Column[i][1].V, -500, 1e-2);
            EXPECT_NEAR(r.Column[i][1].MTop, -1000, 1e-2);
            EXPECT_NEAR(r.Column[i][1].MBottom, 1000, 1e-2);
        }
        EXPECT_NEAR(r.Beam[1][1].MLeft, 1000, 1e-2);
        EXPECT_NEAR(r.Beam[1][1].MRight, -1000, 1e-2);
        EXPECT_NEAR(r.Beam[1][1].T, -500, 1e-2);
        // Moments about the base leave 1000 * 4 - 2 * 1000 = 2000 for the axial pair, over 6 m:
        // 333.3. Compression is positive in a column, so the left one is in tension.
        EXPECT_NEAR(r.Column[1][1].N, -1000.0 / 3, 1e-2);
        EXPECT_NEAR(r.Column[2][1].N, 1000.0 / 3, 1e-2);
        EXPECT_GT(r.Sway[1], 0);
    }
}

TEST(ElasticLateral, EveryJointAndTheWholeFrameAreInEquilibrium) {
    const FrameModel f = laterallyLoaded();
    const int n = f.AxisCount, s = f.StoreyCount;
    double loadMoment = 0, scale = 0, height = 0;
    // Storey 1 is at the top, so the heights add up from the last storey: 4.2, 7.7 and 10.5 m. The
    // overturning moment is 2500 * 10.5 - 1200 * 4.2 = 21210.
    for (int k = s; k >= 1; --k) {
        height += f.StoreyHeight[k];
        loadMoment += f.LateralLoad[k] * height;
        scale += std::abs(f.LateralLoad[k]);
    }
    // Relative to the summed sizes of the forces, 3700. The moments get 30 times as much, as they
    // multiply forces by lengths of up to 15.3 m across the frame.
    const double forceTol = 1e-9 * scale, momentTol = forceTol * 30;
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticResults r = lateralCase(f, SectionsFor(v));
        // A beam left of the first line or right of the last counts as all zeros, so edge joints
        // go through the same equations as inner ones. The next lambda does the same for the
        // column above the top level.
        const auto beam = [&](int j, int k) {
            return j >= 1 && j < n ? r.Beam[j][k] : ElasticBeam{};
        };
        const auto column = [&](int i, int k) { return k >= 1 ? r.Column[i][k] : ElasticColumn{}; };
        double storeyShear = 0;
        for (int k = 1; k <= s; ++k) {
            storeyShear += f.LateralLoad[k];
            double columnShears = 0;
            for (int i = 1; i <= n; ++i) {
                SCOPED_TRACE("joint " + std::to_string(i) + ", level " + std::to_string(k));
                const double force = i == 1 ? f.LateralLoad[k] : 0;
                // Horizontal balance: the outside force, the shears of the columns below and
                // above, and the axial forces of the beams on both sides. For joint 1 of the
                // portal above this is 1000 - 500 - 500 = 0.
                EXPECT_NEAR(force + column(i, k).V - column(i, k - 1).V + beam(i, k).T -
                                beam(i - 1, k).T,
                            0.0, forceTol);
                EXPECT_NEAR(column(i, k).MTop - column(i, k - 1).MBottom,
                            beam(i - 1, k).MRight - beam(i, k).MLeft, momentTol);
                // Going down past a level, a column gains exactly the end shears of the beams that
                // meet it.
                EXPECT_NEAR(column(i, k).N - column(i, k - 1).N,
                            beam(i, k).VLeft + beam(i - 1, k).VRight, forceTol);
                columnShears += r.Column[i][k].V;
            }
            // All columns of a storey together resist the forces from the top down to it: 2500,
            // 2500 and then 1300.
            EXPECT_NEAR(columnShears, -storeyShear, forceTol) << "storey " << k;
        }
        double baseMoment = 0, x = 0;
        for (int i = 1; i <= n; ++i) {
            baseMoment += x * r.Column[i][s].N + r.Column[i][s].MBottom;
            x += f.SpanLength[i];
        }
        EXPECT_NEAR(baseMoment, loadMoment, momentTol);
    }
}

// The frame is linear: beam loads and lateral forces together give the sum of the two cases, and
// cases solved together give bit for bit what each gives solved alone.
TEST(ElasticLateral, LoadCasesSuperposeAndSolveAlikeTogetherOrAlone) {
    const FrameModel f = laterallyLoaded();
    ElasticLoads both = BeamLoadsOf(f);
    // BeamLoadsOf supplies the vertical part; the level forces are added to make the combined
    // case.
    both.LateralLoad = f.LateralLoad;
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticSections s = SectionsFor(v);
        ElasticSolver solver;
        // The order matters below, where results 0, 1 and 2 are taken as gravity, lateral and
        // combined.
        const std::vector<ElasticLoads> cases{BeamLoadsOf(f), LateralLoadsOf(f), both};
        const std::vector<ElasticResults> r = solver.SolveCases(f, s, cases);
        const std::vector<double> gravity = valuesOf(r[0]), lateral = valuesOf(r[1]),
                                  together = valuesOf(r[2]);
        // Superposition holds only up to rounding, so it is measured against the larger case; the
        // repeated solutions further down are compared exactly.
        const double tolerance =
            1e-9 * std::max(largestMagnitude(gravity), largestMagnitude(lateral));
        for (std::size_t q = 0; q < together.size(); ++q)
            EXPECT_NEAR(together[q], gravity[q] + lateral[q], tolerance) << "value " << q;
        EXPECT_EQ(valuesOf(SolveElastic(f, s)), gravity);
        // Each case goes alone through the solver that has just handled all three, so anything
        // carried over from an earlier solution would show as well.
        for (std::size_t c = 0; c < cases.size(); ++c)
            EXPECT_EQ(valuesOf(solver.SolveCases(f, s, std::span(&cases[c], 1)).front()),
                      valuesOf(r[c]))
                << "case " << c;
    }
}

// Mirrored with the forces negated, every result mirrors, except that the beams' axial forces
// shift by the level's force in the axially rigid frame, as the force still enters at line 1.
TEST(ElasticLateral, MirroringShiftsTheBeamAxialForcesByTheLevelsForce) {
    const FrameModel f = laterallyLoaded();
    // The mirroring turns round the spans and beam loads but leaves the lateral forces, which are
    // negated in the loop below.
    FrameModel m = MirroredLeftRight(f);
    for (int k = 1; k <= f.StoreyCount; ++k)
        m.LateralLoad[k] = -f.LateralLoad[k];
    const int n = f.AxisCount;
    // The axially rigid variant. Where beams can shorten, the line at which the force enters
    // affects the sways, and the mirrored results would not match.
    const ElasticSections s = SectionsFor(BothVariants[1]);
    const ElasticResults r = lateralCase(f, s), q = lateralCase(m, s);
    const double tolerance = 1e-9 * largestMagnitude(valuesOf(r));
    for (int k = 1; k <= f.StoreyCount; ++k) {
        EXPECT_NEAR(q.Sway[k], -r.Sway[k], tolerance);
        for (int i = 1; i <= n; ++i) {
            // Line i becomes line n + 1 - i, so 1 and 5 change places. Column end moments change
            // sign in a mirror; axial forces do not.
            EXPECT_NEAR(q.Column[n + 1 - i][k].MTop, -r.Column[i][k].MTop, tolerance);
            EXPECT_NEAR(q.Column[n + 1 - i][k].N, r.Column[i][k].N, tolerance);
        }
        for (int j = 1; j < n; ++j) {
            EXPECT_NEAR(q.Beam[n - j][k].MLeft, r.Beam[j][k].MRight, tolerance);
            EXPECT_NEAR(q.Beam[n - j][k].T, r.Beam[j][k].T + f.LateralLoad[k], tolerance);
        }
    }
}
