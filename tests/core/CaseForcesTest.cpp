// Many load cases solved together for their forces, against each case solved alone.

#include "ElasticFrames.h"
#include "elastic/ElasticSolver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace kestrum;
using namespace kestrum::test;

namespace {

// Assigns rather than adds, so two entries for one beam would leave just the later one. The cases
// below name a beam at most once, which keeps this table and the sparse list equal.
ElasticLoads denseLoads(const CaseLoads& c) {
    ElasticLoads loads;
    for (const LoadOnBeam& b : c.BeamLoads)
        loads.BeamLoad[b.Span][b.Storey] = b.W;
    loads.LateralLoad = c.LateralLoad;
    return loads;
}

} // namespace

// The many-case solve gives each case the values the one-case solve gives it, to the bit, across
// blocks of cases and in both variants.
TEST(CaseForces, EveryCaseHasTheValuesOfSolveCases) {
    const FrameModel f = LoadedIrregularFrame();
    // Case 0 collects the dead load of all beams and case 1 has lateral loads alone, with an empty
    // beam list.
    std::vector<CaseLoads> cases(2);
    cases[1].LateralLoad = f.LateralLoad;
    for (int k = 1; k <= f.StoreyCount; ++k) {
        for (int j = 1; j < f.AxisCount; ++j) {
            cases[0].BeamLoads.push_back({j, k, f.BeamLoad[j][k]});
            cases.push_back({{{j, k, f.ImposedLoad[j][k]}}, {}});
            // A case with a negative load, a second beam where there is a left neighbour, and a
            // force at one storey alone. For j = 2 the list is {1, k, 1234.5}, {2, k, -1400}, the
            // neighbour first.
            CaseLoads mixed{{{j, k, -700.0 * j}}, {}};
            if (j > 1)
                mixed.BeamLoads.insert(mixed.BeamLoads.begin(), {j - 1, k, 1234.5});
            mixed.LateralLoad[k] = 100.0 * k;
            cases.push_back(mixed);
            cases.push_back({{{j, k, 1e-3}}, f.LateralLoad});
        }
    }
    // The count is 2 + 3 per beam, so the frame needs at least 11 beams (35 cases) to pass 32.
    ASSERT_GT(cases.size(), 32u); // more than one block
    std::vector<ElasticLoads> dense;
    for (const CaseLoads& c : cases)
        dense.push_back(denseLoads(c));
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticSections s = SectionsFor(v);
        ElasticSolver solver;
        const std::vector<ElasticResults> expected = solver.SolveCases(f, s, dense);
        // One flag for each pair of case and storey, all false at the start.
        std::vector<bool> seen(cases.size() * f.StoreyCount);
        solver.SolveForces(f, s, cases, [&](const LevelForces& forces) {
            const int k = forces.Level();
            for (std::size_t c = 0; c < forces.CaseCount(); ++c) {
                // The callback counts cases from the start of its block; adding FirstCase gives
                // the place in cases and in expected.
                const std::size_t number = forces.FirstCase() + c;
                // Storeys count from 1, hence the -1. With 3 storeys, case 2 and storey 1 use flag
                // 6.
                seen[number * f.StoreyCount + k - 1] = true;
                const ElasticResults& r = expected[number];
                for (int j = 1; j < f.AxisCount; ++j) {
                    const ElasticBeam& b = r.Beam[j][k];
                    // EXPECT_EQ compares doubles with ==, without a tolerance, so a different
                    // order of arithmetic in the two solves could already fail here.
                    EXPECT_EQ(forces.Beam(BeamForce::MLeft, j)[c], b.MLeft);
                    EXPECT_EQ(forces.Beam(BeamForce::MRight, j)[c], b.MRight);
                    EXPECT_EQ(forces.Beam(BeamForce::VLeft, j)[c], b.VLeft);
                    EXPECT_EQ(forces.Beam(BeamForce::VRight, j)[c], b.VRight);
                    EXPECT_EQ(forces.Beam(BeamForce::T, j)[c], b.T);
                }
                for (int i = 1; i <= f.AxisCount; ++i) {
                    const ElasticColumn& col = r.Column[i][k];
                    EXPECT_EQ(forces.Column(ColumnForce::N, i)[c], col.N);
                    EXPECT_EQ(forces.Column(ColumnForce::MTop, i)[c], col.MTop);
                    EXPECT_EQ(forces.Column(ColumnForce::MBottom, i)[c], col.MBottom);
                    EXPECT_EQ(forces.Column(ColumnForce::V, i)[c], col.V);
                }
                EXPECT_EQ(forces.Sway()[c], r.Sway[k]);
            }
        });
        // The comparisons run inside the callback, so a block or level left out would pass
        // unnoticed without this count.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(seen.size()));
    }
}

// Refused with SolveCases' message: outside the domain, or out of proportion in the residual or
// in the base's equilibrium.
TEST(CaseForces, RefusesWhatSolveCasesRefuses) {
    // Turns the outcome into text, so that two solves can be compared by their messages.
    // Exceptions of other types pass through and fail the test.
    const auto messageOf = [](const auto& solve) -> std::string {
        try {
            solve();
        } catch (const KestrumError& e) {
            return e.what();
        }
        return "no error";
    };
    FrameModel zeroSpan = LoadedIrregularFrame();
    zeroSpan.SpanLength[2] = 0;
    ElasticSections inertia;
    inertia.BeamInertia = inertia.ColumnInertia = 1e15;
    const std::pair<FrameModel, ElasticSections> cases[] = {
        {zeroSpan, {}},
        {ElasticFrame({4.0}, {3.0}, [](int, int) { return 1000.0; }), inertia},
        {LoadedIrregularFrame(), SectionsFor(BothVariants[0], 1e10)},
    };
    // Named, not bound: Clang before 16 cannot capture a structured binding in a lambda.
    for (const auto& entry : cases) {
        const FrameModel& frame = entry.first;
        const ElasticSections& sections = entry.second;
        // The frame's dead loads as one sparse case, the same loading SolveElastic takes from the
        // frame.
        CaseLoads g;
        for (int k = 1; k <= frame.StoreyCount; ++k)
            for (int j = 1; j < frame.AxisCount; ++j)
                g.BeamLoads.push_back({j, k, frame.BeamLoad[j][k]});
        const std::string expected = messageOf([&] { SolveElastic(frame, sections); });
        // Without this, two solves that both accept the frame would compare equal.
        EXPECT_NE(expected, "no error");
        ElasticSolver solver;
        EXPECT_EQ(messageOf([&] {
                      solver.SolveForces(frame, sections, std::span(&g, 1),
                                         [](const LevelForces&) {});
                  }),
                  expected);
    }
}
