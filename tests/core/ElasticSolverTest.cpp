/*
 * Checks the elastic frame solver against closed-form moments, equilibrium, symmetry and scaling,
 * and checks that it refuses input it cannot solve reliably. The tests build a FrameModel, solve
 * it with SolveElastic, often once per entry of BothVariants, and compare entries of the
 * ElasticResults. Indices start at 1: beam j joins axes j and j + 1, storey 1 is the top one, and
 * the columns of storey StoreyCount stand on the base. Negative beam moments are hogging. The last
 * test alone keeps one ElasticSolver through many solves, because it checks what such an object
 * carries over.
 */
#include "elastic/ElasticSolver.h"

#include "ElasticFrames.h"
#include "elastic/SolveReliability.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum::test;

namespace {

// Where a closed form ignores axial strain, the variant with axial deformation is compared with
// areas large enough to make that strain negligible.
constexpr double ClosedFormAreaFactor = 1e4;

ElasticSections closedFormSections(const Variant& v) {
    return SectionsFor(v, ClosedFormAreaFactor);
}

// Gives the moment scale from which several tests derive their tolerances, so that these follow
// the size of the loads. Only end moments count, and the sign is dropped because hogging ends are
// negative. Beams stop at AxisCount - 1, one fewer than the axes.
double largestBeamMoment(const ElasticResults& r) {
    double m = 0;
    for (int k = 1; k <= r.StoreyCount; ++k)
        for (int j = 1; j < r.AxisCount; ++j)
            m = std::max({m, std::abs(r.Beam[j][k].MLeft), std::abs(r.Beam[j][k].MRight)});
    return m;
}

} // namespace

// The expected values come from joint equilibrium. Under a symmetric load both joints turn equally
// and oppositely, so the beam resists with 2EI/L and each column, fixed at its foot, with 4EI/h.
// Sharing the fixed-end moment wL²/12 between them leaves wL² / (6 (2 + rho)) at the beam ends,
// where rho is the beam's I/L over the column's I/h.
TEST(ElasticSolver, FixedBasePortalFollowsSlopeDeflection) {
    struct Case {
        double L, h, beamI, columnI, w;
    };
    const Case cases[] = {
        {6.0, 3.0, 0.003125, 0.0256 / 12, 1000.0}, // the default sections
        {4.0, 5.0, 0.001, 0.004, 2500.0},          // stiff columns
        {9.0, 2.5, 0.02, 0.0005, -700.0},          // flexible columns, upward load
    };
    for (const Variant& v : BothVariants) {
        for (const Case& c : cases) {
            SCOPED_TRACE(v.Name + ", L = " + std::to_string(c.L));
            ElasticSections s = closedFormSections(v);
            s.BeamInertia = c.beamI;
            s.ColumnInertia = c.columnI;
            const ElasticResults r =
                SolveElastic(ElasticFrame({c.L}, {c.h}, [&](int, int) { return c.w; }), s);
            // For the first case rho = (0.003125 / 6) / (0.0021333 / 3) = 0.7324, so end = -1000 *
            // 36 / (6 * 2.7324) = -2195.9. The upward load of the third case turns every sign
            // round, which is why the tolerance takes the absolute value.
            const double rho = (c.beamI / c.L) / (c.columnI / c.h);
            const double end = -c.w * c.L * c.L / (6 * (2 + rho));
            const double tol = 1e-4 * std::abs(end);
            EXPECT_NEAR(r.Beam[1][1].MLeft, end, tol);
            EXPECT_NEAR(r.Beam[1][1].MRight, end, tol);
            // At a joint with one beam the column top takes the whole beam end moment, with
            // opposite signs at the left and right axis. Half of it carries over to the fixed foot
            // with the sign reversed: 2195.9 at the left top gives -1097.9 at the left foot in the
            // first case.
            EXPECT_NEAR(r.Column[1][1].MTop, -end, tol);
            EXPECT_NEAR(r.Column[1][1].MBottom, end / 2, tol);
            EXPECT_NEAR(r.Column[2][1].MTop, end, tol);
            EXPECT_NEAR(r.Column[2][1].MBottom, -end / 2, tol);
            EXPECT_NEAR(r.Sway[1], 0.0, 1e-12);
        }
    }
}

// Very stiff columns keep the joints from turning, so each span acts as if built in, with wL²/12
// at both ends. Very flexible ones hardly resist rotation, so the two spans become a continuous
// beam on three supports: no moment at the outer ends and wL²/8 over the middle one.
TEST(ElasticSolver, ExtremeColumnStiffnessGivesFixedEndsOrAContinuousBeam) {
    // Two equal spans at two levels loaded differently: each level behaves on its own.
    const double L = 5.0;
    const FrameModel frame = ElasticFrame({L, L}, {3.0, 3.0}, [](int, int k) { return k * 800.0; });
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        // The order matters: flexible copies stiff before either column inertia is scaled, so both
        // start from the same sections.
        ElasticSections stiff = closedFormSections(v), flexible = stiff;
        stiff.ColumnInertia *= 1e6;
        flexible.ColumnInertia *= 1e-8;
        const ElasticResults rs = SolveElastic(frame, stiff);
        const ElasticResults rf = SolveElastic(frame, flexible);
        for (int k = 1; k <= 2; ++k) {
            // Level 1 gives 800 * 25 = 20000, so 1666.7 for fixed ends and 2500 over the middle
            // support; level 2 gives twice that. If load leaked from one level to the other, the
            // fixed ratio between the levels would be lost.
            const double wL2 = k * 800.0 * L * L;
            for (int j = 1; j <= 2; ++j) {
                EXPECT_NEAR(rs.Beam[j][k].MLeft, -wL2 / 12, 1e-4 * wL2);
                EXPECT_NEAR(rs.Beam[j][k].MRight, -wL2 / 12, 1e-4 * wL2);
            }
            EXPECT_NEAR(rf.Beam[1][k].MLeft, 0.0, 1e-4 * wL2);
            EXPECT_NEAR(rf.Beam[1][k].MRight, -wL2 / 8, 1e-4 * wL2);
            EXPECT_NEAR(rf.Beam[2][k].MLeft, -wL2 / 8, 1e-4 * wL2);
            EXPECT_NEAR(rf.Beam[2][k].MRight, 0.0, 1e-4 * wL2);
        }
    }
}

// These checks need no closed form: they use only statics, so they hold for any frame and any
// sections. Joints are checked first, then the shear of each storey, then the reactions of the
// whole frame against the applied loads.
TEST(ElasticSolver, EveryJointAndTheWholeFrameAreInEquilibrium) {
    const FrameModel f = IrregularFrame();
    const int n = f.AxisCount, s = f.StoreyCount;
    // The scale adds absolute loads while the total keeps their signs, so upward and downward
    // loads that cancel cannot shrink the tolerances towards zero.
    double totalLoad = 0, loadMoment = 0, scale = 0;
    for (int k = 1; k <= s; ++k) {
        double x = 0;
        for (int j = 1; j < n; ++j) {
            // A uniform load acts through the middle of its span. Its moment is taken about the
            // first axis, the same point that the base moments below refer to.
            const double W = f.BeamLoad[j][k] * f.SpanLength[j];
            totalLoad += W;
            loadMoment += W * (x + f.SpanLength[j] / 2);
            scale += std::abs(W);
            x += f.SpanLength[j];
        }
    }
    const double forceTol = 1e-9 * scale, momentTol = forceTol * 30;
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticResults r = SolveElastic(f, SectionsFor(v));
        // Edge joints lack a beam on one side, and the top level has no column above it. An empty
        // member stands in for it, so that one set of equations covers every joint without reading
        // outside the meaningful entries.
        auto beam = [&](int j, int k) { return j >= 1 && j < n ? r.Beam[j][k] : ElasticBeam{}; };
        auto column = [&](int i, int k) { return k >= 1 ? r.Column[i][k] : ElasticColumn{}; };
        for (int k = 1; k <= s; ++k) {
            double storeyShear = 0;
            for (int i = 1; i <= n; ++i) {
                SCOPED_TRACE("joint " + std::to_string(i) + ", level " + std::to_string(k));
                // What the beams leave unbalanced at a joint has to be taken by the columns,
                // shared between the top of the column below and the bottom of the one above. At
                // the left edge no beam arrives from the left, so the unbalance is just -MLeft of
                // beam 1.
                const double unbalance = beam(i - 1, k).MRight - beam(i, k).MLeft;
                EXPECT_NEAR(r.Node[i][k].JointUnbalance, unbalance, momentTol);
                EXPECT_NEAR(column(i, k).MTop - column(i, k - 1).MBottom, unbalance, momentTol);
                // Horizontal balance of the joint: the change in column shear from the storey
                // above to this one is made up by the difference in axial force between the two
                // beams that meet here.
                EXPECT_NEAR(column(i, k).V - column(i, k - 1).V + beam(i, k).T - beam(i - 1, k).T,
                            0.0, forceTol);
                // Column axial force grows downwards by the end shears of the beams at this level,
                // so compression counts as positive, as does an upward beam end reaction.
                EXPECT_NEAR(column(i, k).N - column(i, k - 1).N,
                            beam(i, k).VLeft + beam(i - 1, k).VRight, forceTol);
                storeyShear += r.Column[i][k].V;
            }
            // The loads are all vertical, so nothing pushes a storey sideways and its column
            // shears must cancel, even when the frame sways.
            EXPECT_NEAR(storeyShear, 0.0, forceTol) << "storey " << k;
        }
        double baseVertical = 0, baseMoment = 0, x = 0;
        for (int i = 1; i <= n; ++i) {
            baseVertical += r.Column[i][s].N;
            // The moment of the base about the first axis has two parts: each vertical reaction
            // times its distance, and the moment at the fixed foot itself. Without the second part
            // the sum would not match the loads.
            baseMoment += x * r.Column[i][s].N + r.Column[i][s].MBottom;
            x += f.SpanLength[i];
        }
        EXPECT_NEAR(baseVertical, totalLoad, forceTol);
        EXPECT_NEAR(baseMoment, loadMoment, momentTol);
        // The frame is irregular enough to sway, so the storey equations above are not idle.
        EXPECT_GT(std::abs(r.Sway[1]), 1e-9);
    }
}

// Rebuilds the moment curve of each beam from its end moments and its load, and compares the
// extremes the solver reports with those found by dense sampling. An extreme may lie at an end or
// inside the span, and sampling covers both without deciding which.
TEST(ElasticSolver, SpanMomentsAreTheExtremesAlongTheBeam) {
    // The irregular frame, and a short light span between heavy ones that hogs over its length.
    const FrameModel hogging =
        ElasticFrame({7.0, 1.0, 7.0}, {3.0}, [](int j, int) { return j == 2 ? 50.0 : 3000.0; });
    for (const FrameModel& f : {IrregularFrame(), hogging}) {
        for (const Variant& v : BothVariants) {
            const ElasticResults r = SolveElastic(f, SectionsFor(v));
            for (int k = 1; k <= f.StoreyCount; ++k) {
                for (int j = 1; j < f.AxisCount; ++j) {
                    SCOPED_TRACE(v.Name + ", beam " + std::to_string(j) + ", storey " +
                                 std::to_string(k));
                    const ElasticBeam& b = r.Beam[j][k];
                    const double L = f.SpanLength[j], w = f.BeamLoad[j][k];
                    // A straight line between the end moments plus the parabola of a simply
                    // supported beam. At midspan this gives the mean of the end moments plus
                    // wL²/8.
                    auto M = [&](double x) {
                        return b.MLeft * (1 - x / L) + b.MRight * x / L + w * x * (L - x) / 2;
                    };
                    double high = -INFINITY, low = INFINITY;
                    // With 4001 points the true peak is at most L / 8000 from a sample, which
                    // costs at most wL² / 128000000. That is far below the tolerance of 1e-6 wL².
                    for (int p = 0; p <= 4000; ++p) {
                        high = std::max(high, M(L * p / 4000));
                        low = std::min(low, M(L * p / 4000));
                    }
                    const double tol = 1e-6 * (std::abs(w) * L * L + largestBeamMoment(r));
                    EXPECT_NEAR(b.MMaxPos, high, tol);
                    EXPECT_NEAR(b.MMin, low, tol);
                    // One-sided and much tighter: a true maximum cannot lie below a sampled value,
                    // except by rounding. The check above would let a slightly low maximum
                    // through.
                    EXPECT_GE(b.MMaxPos, high - 1e-9 * tol);
                    EXPECT_NEAR(b.MMid, M(L / 2), tol);
                    EXPECT_NEAR(b.VLeft + b.VRight, w * L, 1e-12 * std::abs(w) * L + 1e-9);
                }
            }
            if (&f != &hogging)
                continue;
            EXPECT_LT(r.Beam[2][1].MMaxPos, 0.0) << v.Name;
        }
    }
}

// Reflecting the frame must reflect the results. Vertical quantities and beam moments keep their
// sign, whereas sway, horizontal displacement, rotation, column shear and column moments change
// theirs.
TEST(ElasticSolver, MirroredFrameGivesMirroredResults) {
    const FrameModel f = IrregularFrame(), m = MirroredLeftRight(f);
    const int n = f.AxisCount, s = f.StoreyCount;
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticResults a = SolveElastic(f, SectionsFor(v));
        const ElasticResults b = SolveElastic(m, SectionsFor(v));
        const double mt = 1e-9 * largestBeamMoment(a);
        const double dt = 1e-9;
        for (int k = 1; k <= s; ++k) {
            for (int j = 1; j < n; ++j) {
                // Beam j becomes beam n - j and its ends swap, while axis i becomes n + 1 - i.
                // With 5 axes, beam 1 pairs with beam 4 and axis 1 with axis 5.
                const ElasticBeam &x = a.Beam[j][k], &y = b.Beam[n - j][k];
                EXPECT_NEAR(x.MLeft, y.MRight, mt);
                EXPECT_NEAR(x.MRight, y.MLeft, mt);
                EXPECT_NEAR(x.MMaxPos, y.MMaxPos, mt);
                EXPECT_NEAR(x.MMin, y.MMin, mt);
                EXPECT_NEAR(x.VLeft, y.VRight, mt);
                EXPECT_NEAR(x.T, y.T, mt);
            }
            for (int i = 1; i <= n; ++i) {
                const ElasticColumn &x = a.Column[i][k], &y = b.Column[n + 1 - i][k];
                EXPECT_NEAR(x.N, y.N, mt);
                EXPECT_NEAR(x.MTop, -y.MTop, mt);
                EXPECT_NEAR(x.MBottom, -y.MBottom, mt);
                EXPECT_NEAR(x.V, -y.V, mt);
                const ElasticNode &p = a.Node[i][k], &q = b.Node[n + 1 - i][k];
                EXPECT_NEAR(p.U, -q.U, dt);
                EXPECT_NEAR(p.V, q.V, dt);
                EXPECT_NEAR(p.Rotation, -q.Rotation, dt);
                EXPECT_NEAR(p.JointUnbalance, -q.JointUnbalance, mt);
            }
            EXPECT_NEAR(a.Sway[k], -b.Sway[k], dt);
        }
    }
}

// The spans read the same from both sides and the outer beams carry the same load at each level,
// 500 * k, so no level has a reason to move sideways. Rotations at the two outer axes must be
// equal and opposite.
TEST(ElasticSolver, SymmetricFrameDoesNotSway) {
    const FrameModel f = ElasticFrame({4.0, 7.0, 4.0}, {3.0, 4.5, 3.5},
                                      [](int j, int k) { return j == 2 ? 2000.0 : 500.0 * k; });
    for (const Variant& v : BothVariants) {
        const ElasticResults r = SolveElastic(f, SectionsFor(v));
        for (int k = 1; k <= f.StoreyCount; ++k) {
            EXPECT_NEAR(r.Sway[k], 0.0, 1e-15) << v.Name << ", level " << k;
            EXPECT_NEAR(r.Node[1][k].Rotation, -r.Node[4][k].Rotation, 1e-15);
        }
    }
}

// Compares with exact equality, not a tolerance. The loads do not enter the stiffnesses, and
// rounding to nearest treats both signs alike, so each step should give the same digits with the
// sign flipped. Code that treats positive and negative loads differently would break this.
TEST(ElasticSolver, NegatedLoadsNegateEveryResult) {
    const FrameModel f = IrregularFrame(), g = WithNegatedLoads(f);
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticResults a = SolveElastic(f, SectionsFor(v));
        const ElasticResults b = SolveElastic(g, SectionsFor(v));
        for (int k = 1; k <= f.StoreyCount; ++k) {
            for (int j = 1; j < f.AxisCount; ++j) {
                const ElasticBeam &x = a.Beam[j][k], &y = b.Beam[j][k];
                EXPECT_EQ(x.MLeft, -y.MLeft);
                EXPECT_EQ(x.MRight, -y.MRight);
                // Negation turns the largest moment into the smallest, so the two extremes swap
                // places as well as signs.
                EXPECT_EQ(x.MMaxPos, -y.MMin);
                EXPECT_EQ(x.MMin, -y.MMaxPos);
                EXPECT_EQ(x.MMid, -y.MMid);
                EXPECT_EQ(x.VLeft, -y.VLeft);
                EXPECT_EQ(x.VRight, -y.VRight);
                EXPECT_EQ(x.T, -y.T);
            }
            for (int i = 1; i <= f.AxisCount; ++i) {
                const ElasticColumn &x = a.Column[i][k], &y = b.Column[i][k];
                EXPECT_EQ(x.N, -y.N);
                EXPECT_EQ(x.MTop, -y.MTop);
                EXPECT_EQ(x.MBottom, -y.MBottom);
                EXPECT_EQ(x.V, -y.V);
                const ElasticNode &p = a.Node[i][k], &q = b.Node[i][k];
                EXPECT_EQ(p.U, -q.U);
                EXPECT_EQ(p.V, -q.V);
                EXPECT_EQ(p.Rotation, -q.Rotation);
                EXPECT_EQ(p.JointUnbalance, -q.JointUnbalance);
            }
            EXPECT_EQ(a.Sway[k], -b.Sway[k]);
        }
    }
}

// The two variants must agree in the limit: as areas grow, members stop changing length and the
// first variant approaches the second, which ignores axial strain.
TEST(ElasticSolver, AxialDeformationTendsToTheRigidFrameAsAreasGrow) {
    const FrameModel f = IrregularFrame();
    const ElasticResults rigid = SolveElastic(f, SectionsFor(BothVariants[1]));
    // Returns the largest gap in a selection of moments and axial forces, relative to the largest
    // beam end moment of the rigid frame, so that the limits below are plain ratios.
    auto largestDifference = [&](double areaFactor) {
        const ElasticResults r = SolveElastic(f, SectionsFor(BothVariants[0], areaFactor));
        double d = 0;
        for (int k = 1; k <= f.StoreyCount; ++k) {
            for (int j = 1; j < f.AxisCount; ++j)
                d = std::max({d, std::abs(r.Beam[j][k].MLeft - rigid.Beam[j][k].MLeft),
                              std::abs(r.Beam[j][k].T - rigid.Beam[j][k].T)});
            for (int i = 1; i <= f.AxisCount; ++i)
                d = std::max({d, std::abs(r.Column[i][k].N - rigid.Column[i][k].N),
                              std::abs(r.Column[i][k].MBottom - rigid.Column[i][k].MBottom)});
        }
        return d / largestBeamMoment(rigid);
    };
    const double at1 = largestDifference(1), at100 = largestDifference(100);
    const double at1e4 = largestDifference(1e4), at1e6 = largestDifference(1e6);
    EXPECT_GT(at1, 1e-2); // the areas matter at real sizes
    // At real areas the gap need not yet follow 1 / A, so a hundredfold area is only asked for a
    // tenfold drop. From 100 to 1e4 the ideal factor is 100, and asking for 50 leaves a margin of
    // two.
    EXPECT_LT(at100, at1 / 10);
    EXPECT_LT(at1e4, at100 / 50); // the difference falls as 1 / A once it is small
    EXPECT_LT(at1e6, 1e-5);
}

// Each case spoils a valid frame or the default sections in one way and expects the exact message,
// which names the quantity, its value and its unit. The NAN case needs a check written as "not
// greater than 0", since NaN also fails a test for "0 or less".
TEST(ElasticSolver, RefusesAFrameOrSectionOutsideTheDomain) {
    struct Case {
        const char* what;
        std::function<void(FrameModel&, ElasticSections&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"zero span", [](FrameModel& f, ElasticSections&) { f.SpanLength[3] = 0; },
         "Elastic check: span 3 is 0 m; every span must be longer than 0."},
        {"first of two",
         [](FrameModel& f, ElasticSections&) {
             // Spans 2 and 4 and a storey height are all bad, but only the first is reported:
             // spans come before heights, and lower indices before higher.
             f.SpanLength[2] = -1.5;
             f.SpanLength[4] = 0;
             f.StoreyHeight[1] = 0;
         },
         "Elastic check: span 2 is -1.5 m; every span must be longer than 0."},
        {"zero height", [](FrameModel& f, ElasticSections&) { f.StoreyHeight[3] = 0; },
         "Elastic check: storey height 3 is 0 m; every storey height must be greater than 0."},
        {"E", [](FrameModel&, ElasticSections& s) { s.E = 0; },
         "Elastic check: E is 0 kg/m2; every section value must be greater than 0."},
        {"beam A", [](FrameModel&, ElasticSections& s) { s.BeamArea = -0.1; },
         "Elastic check: beam A is -0.1 m2; every section value must be greater than 0."},
        {"beam I", [](FrameModel&, ElasticSections& s) { s.BeamInertia = 0; },
         "Elastic check: beam I is 0 m4; every section value must be greater than 0."},
        {"column A, unused when rigid",
         [](FrameModel&, ElasticSections& s) {
             // Without axial deformation the area does not affect the solution, yet it must still
             // be valid.
             s.AxialDeformation = false;
             s.ColumnArea = 0;
         },
         "Elastic check: column A is 0 m2; every section value must be greater than 0."},
        {"column I", [](FrameModel&, ElasticSections& s) { s.ColumnInertia = NAN; },
         "Elastic check: column I is NAN m4; every section value must be greater than 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameModel f = IrregularFrame();
        ElasticSections s;
        c.change(f, s);
        try {
            SolveElastic(f, s);
            ADD_FAILURE() << "no error";
        } catch (const ElasticDomainError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Stiffnesses many orders of magnitude apart leave the factorisation too few digits: refused,
// naming what is out of proportion, where the results would be wrong (or there are none).
TEST(ElasticSolver, RefusesStiffnessesTooFarApartToSolveReliably) {
    const std::string sections =
        "Elastic check: the sections differ from the spans by too many orders of magnitude to "
        "solve reliably; check that A is in m2 and I in m4 (a beam 0.30 m wide and 0.50 m deep "
        "has A = 0.15 m2 and I = 0.003125 m4).";
    const auto uniform = [](int, int) { return 1000.0; };
    // Only the inertias change while the areas keep their defaults, so bending stiffness alone
    // grows out of proportion.
    const auto ofInertia = [](double inertia) {
        ElasticSections s;
        s.BeamInertia = s.ColumnInertia = inertia;
        return s;
    };
    struct Case {
        const char* what;
        FrameModel frame;
        ElasticSections sections;
        std::string message;
    };
    // Bending stiffness goes with 1 / L³, so lengths weigh heavily. A span of 1e-5 m beside one of
    // 4 m is stiffer by 400000³ = 6.4e16, more than the roughly 16 digits of a double can hold
    // together. In the last case the longest member is the 3 m column, so the message compares
    // with storey heights too.
    const Case cases[] = {
        // Its base would carry 3337.9 of the 4000 kg.
        {"one bay, I = 1e15 m4", ElasticFrame({4.0}, {3.0}, uniform), ofInertia(1e15), sections},
        // 3.4% off, and a base force of the wrong sign.
        {"20 x 20, I = 1e12 m4",
         ElasticFrame(std::vector<double>(19, 4.0), std::vector<double>(20, 3.0), uniform),
         ofInertia(1e12), sections},
        {"20 x 20, I = 1e14 m4",
         ElasticFrame(std::vector<double>(19, 4.0), std::vector<double>(20, 3.0), uniform),
         ofInertia(1e14), sections},
        {"areas 1e10 times real ones", IrregularFrame(), SectionsFor(BothVariants[0], 1e10),
         sections},
        {"a short span between long ones", ElasticFrame({4.0, 1e-5, 4.0}, {3.0, 3.0}, uniform),
         ElasticSections{},
         "Elastic check: span 2, 1E-5 m, differs from the longest member, 4 m, by too many orders "
         "of magnitude to solve reliably; check that every length is in m."},
        {"a span that cannot be factorised", ElasticFrame({1e-6}, {3.0}, uniform),
         ElasticSections{},
         "Elastic check: span 1, 1E-6 m, differs from the longest member, 3 m, by too many orders "
         "of magnitude to solve reliably; check that every length is in m."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            SolveElastic(c.frame, c.sections);
            ADD_FAILURE() << "no error";
        } catch (const ElasticDomainError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// Tests the check on the base reactions directly, with results altered by hand, so that it does
// not depend on finding a frame whose solve goes wrong by the right amount. The unaltered results
// must pass first, or the two refusals would prove nothing.
TEST(ElasticSolver, TheBaseMustCarryTheWholeLoad) {
    const FrameModel f = ElasticFrame({4.0}, {3.0}, [](int, int) { return 1000.0; });
    const ElasticSections s;
    const ElasticResults r = SolveElastic(f, s);
    const BaseLoad load = LoadsOnTheBase(f, BeamLoadsOf(f));
    EXPECT_EQ(load.Downward, 4000.0);
    EXPECT_NO_THROW(CheckBaseEquilibrium(r, load, f, s));
    // As a solve of I = 1e15 m4 left them: 3337.9 of the 4000 kg.
    ElasticResults carriesLess = r;
    carriesLess.Column[1][1].N = carriesLess.Column[2][1].N = 1668.93;
    EXPECT_THROW(CheckBaseEquilibrium(carriesLess, load, f, s), ElasticDomainError);
    ElasticResults pushesSideways = r;
    // The load has no horizontal part, so the base shears must cancel. An excess of 0.01 against
    // 4000 kg, 2.5 parts in a million, is already refused.
    pushesSideways.Column[2][1].V += 0.01;
    EXPECT_THROW(CheckBaseEquilibrium(pushesSideways, load, f, s), ElasticDomainError);
}

// Spans run to AxisCount - 1 and storeys to StoreyCount, and whatever lies beyond must have no
// effect. The zero span and the negative height would be refused if they were read, and loads of
// 1e300 would swamp the results.
TEST(ElasticSolver, ReadsOnlyTheMeaningfulEntries) {
    FrameModel f = IrregularFrame();
    const ElasticResults before = SolveElastic(f, ElasticSections{});
    f.SpanLength[f.AxisCount] = 0; // stale entries beyond the counts
    f.StoreyHeight[f.StoreyCount + 1] = -3;
    f.BeamLoad[f.AxisCount][1] = 1e300;
    f.BeamLoad[1][f.StoreyCount + 1] = 1e300;
    const ElasticResults after = SolveElastic(f, ElasticSections{});
    EXPECT_EQ(after.Beam[2][2].MLeft, before.Beam[2][2].MLeft);
    EXPECT_EQ(after.Column[5][3].N, before.Column[5][3].N);
}

// The input itself is finite: 1e306 over 4 m is 4e306, below the double limit of about 1.8e308.
// The error therefore has to come from values that arise during the solve.
TEST(ElasticSolver, ResultsBeyondTheDoubleRangeAreAnOverflow) {
    const FrameModel f = ElasticFrame({4.0, 4.0}, {3.0}, [](int, int) { return 1e306; });
    for (const Variant& v : BothVariants)
        EXPECT_THROW(SolveElastic(f, SectionsFor(v)), OverflowError) << v.Name;
}

TEST(ElasticSolver, SolvingOtherFramesInBetweenChangesNothing) {
    // The solver reuses the factorisation's pattern for a frame of the same shape: values must not
    // carry over from one solve to the next, whichever shapes and variants come between.
    ElasticSolver solver;
    const FrameModel f = IrregularFrame();
    const FrameModel sameShape = WithNegatedLoads(MirroredLeftRight(f));
    const FrameModel otherShape = ElasticFrame({4.0, 4.0}, {3.0}, [](int, int) { return 1.0; });
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        // Kept as the reference for exact comparison after each solve in between.
        const ElasticResults first = solver.Solve(f, SectionsFor(v));
        ElasticSections stiffer = SectionsFor(v);
        stiffer.ColumnInertia *= 3;
        // The four cases differ from the reference in turn by values alone, by column inertia
        // alone, by shape, and by variant. The index in the last one picks the entry of
        // BothVariants that v is not.
        for (const auto& [frame, sections] :
             {std::pair{sameShape, SectionsFor(v)},
              {f, stiffer},
              {otherShape, SectionsFor(v)},
              {f, SectionsFor(BothVariants[v.AxialDeformation ? 1 : 0])}}) {
            solver.Solve(frame, sections);
            const ElasticResults again = solver.Solve(f, SectionsFor(v));
            EXPECT_EQ(again.Beam[2][3].MLeft, first.Beam[2][3].MLeft);
            EXPECT_EQ(again.Column[4][1].MBottom, first.Column[4][1].MBottom);
            EXPECT_EQ(again.Sway[2], first.Sway[2]);
        }
    }
}
