// The exact pattern envelope against every pattern solved on its own, and its relations.

#include "combinations/PatternEnvelope.h"

#include "ElasticFrames.h"
#include "elastic/ElasticSolver.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kestrum;
using namespace kestrum::test;

namespace {

// Each result the envelope covers, as one case's ElasticResults give it, in a fixed order, with
// the kind it is measured against; stations need the case's beam loads.
struct Quantity {
    int Kind;
    double Value;
};
std::vector<Quantity> quantitiesOf(const ElasticResults& r, const MemberArray& beamLoads,
                                   const FrameModel& f) {
    std::vector<Quantity> q;
    for (int k = 1; k <= r.StoreyCount; ++k) {
        for (int j = 1; j < r.AxisCount; ++j) {
            const ElasticBeam& b = r.Beam[j][k];
            q.insert(q.end(), {{0, b.MLeft}, {0, b.MRight}, {1, b.VLeft}, {1, b.VRight}, {2, b.T}});
            for (int t = 0; t < SpanStations; ++t)
                q.push_back(
                    {0, SpanMoment(b.MLeft, b.MRight, beamLoads[j][k], f.SpanLength[j], t)});
        }
        for (int i = 1; i <= r.AxisCount; ++i) {
            const ElasticColumn& c = r.Column[i][k];
            q.insert(q.end(), {{3, c.N}, {4, c.MTop}, {4, c.MBottom}, {5, c.V}});
        }
        q.push_back({6, r.Sway[k]});
    }
    return q;
}

// The envelope's ranges in the same order.
std::vector<Range<double>> rangesOf(const CombinationEnvelope& e) {
    std::vector<Range<double>> q;
    for (int k = 1; k <= e.StoreyCount; ++k) {
        for (int j = 1; j < e.AxisCount; ++j)
            ForEachBeamResult(
                e.Beam(j, k), e.Beam(j, k),
                [&](const Range<double>& r, const Range<double>&) { q.push_back(r); });
        for (int i = 1; i <= e.AxisCount; ++i)
            ForEachColumnResult(
                e.Column(i, k), e.Column(i, k),
                [&](const Range<double>& r, const Range<double>&) { q.push_back(r); });
        q.push_back(e.Sway[k]);
    }
    return q;
}

// The combination's loads with the imposed load on the beams of the pattern only (bit b of
// pattern for beam b, storeys from the top, spans from the left).
ElasticLoads patternLoads(const FrameModel& f, const LoadCombination& c, unsigned pattern) {
    ElasticLoads loads;
    int b = 0;
    for (int k = 1; k <= f.StoreyCount; ++k) {
        for (int j = 1; j < f.AxisCount; ++j, ++b) {
            const bool loaded = (pattern >> b & 1) != 0;
            loads.BeamLoad[j][k] =
                c.G * f.BeamLoad[j][k] + (loaded ? c.Q * f.ImposedLoad[j][k] : 0);
        }
    }
    for (int k = 1; k <= f.StoreyCount; ++k)
        loads.LateralLoad[k] = c.W * f.LateralLoad[k];
    return loads;
}

double largestMagnitude(const std::vector<Range<double>>& ranges, const std::vector<Quantity>& q,
                        int kind) {
    double m = 0;
    for (std::size_t i = 0; i < q.size(); ++i)
        if (q[i].Kind == kind)
            m = std::max({m, std::abs(ranges[i].Max), std::abs(ranges[i].Min)});
    return m;
}

} // namespace

// Every one of the 2^12 patterns solved on its own lies within the envelope, and the envelope's
// bounds are reached, in both variants, with and without lateral forces.
TEST(PatternEnvelope, HoldsEveryPatternAndIsReachedByOne) {
    const FrameModel f = LoadedIrregularFrame();
    const int beams = (f.AxisCount - 1) * f.StoreyCount;
    ASSERT_EQ(beams, 12);
    const std::vector<LoadCombination> combinations = {
        {"a", 1.35, 1.5, 0.9}, {"b", 1, 1.05, -1.5}, {"c", 0.9, 0, 1}};
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticSections s = SectionsFor(v);
        ElasticSolver solver;
        const std::unique_ptr<FrameParts> parts = SolvePatternParts(solver, f, s);
        for (const LoadCombination& c : combinations) {
            SCOPED_TRACE(c.Name);
            const CombinationEnvelope e = EnvelopeOf(*parts, c);
            const std::vector<Range<double>> ranges = rangesOf(e);
            std::vector<ElasticLoads> patterns;
            for (unsigned p = 0; p < 1u << beams; ++p)
                patterns.push_back(patternLoads(f, c, p));
            std::vector<Range<double>> reached;
            std::vector<Quantity> kinds;
            solver.SolveCases(f, s, patterns, [&](std::size_t p, const ElasticResults& r) {
                const std::vector<Quantity> q = quantitiesOf(r, patterns[p].BeamLoad, f);
                if (p == 0) {
                    kinds = q;
                    reached.assign(q.size(), {-INFINITY, INFINITY});
                }
                for (std::size_t i = 0; i < q.size(); ++i) {
                    reached[i].Max = std::max(reached[i].Max, q[i].Value);
                    reached[i].Min = std::min(reached[i].Min, q[i].Value);
                }
            });
            ASSERT_EQ(reached.size(), ranges.size());
            for (std::size_t i = 0; i < ranges.size(); ++i) {
                const double tolerance = 1e-9 * largestMagnitude(ranges, kinds, kinds[i].Kind);
                EXPECT_NEAR(reached[i].Max, ranges[i].Max, tolerance) << i;
                EXPECT_NEAR(reached[i].Min, ranges[i].Min, tolerance) << i;
            }
        }
    }
}

// G alone is the elastic check's case of the beam loads, to the bit, whatever Q and W are; the
// stations are its span moments.
TEST(PatternEnvelope, GAloneIsTheElasticCheck) {
    const FrameModel f = LoadedIrregularFrame();
    for (const Variant& v : BothVariants) {
        SCOPED_TRACE(v.Name);
        const ElasticSections s = SectionsFor(v);
        ElasticSolver solver;
        const CombinationEnvelope e = EnvelopeOf(*SolvePatternParts(solver, f, s), {"G", 1, 0, 0});
        const ElasticResults r = SolveElastic(f, s);
        const auto same = [](const Range<double>& range, double value) {
            EXPECT_EQ(range.Max, value);
            EXPECT_EQ(range.Min, value);
        };
        for (int k = 1; k <= f.StoreyCount; ++k) {
            for (int j = 1; j < f.AxisCount; ++j) {
                const ElasticBeam& b = r.Beam[j][k];
                const BeamResults<Range<double>>& range = e.Beam(j, k);
                same(range.MLeft, b.MLeft);
                same(range.MRight, b.MRight);
                same(range.VLeft, b.VLeft);
                same(range.VRight, b.VRight);
                same(range.T, b.T);
                for (int t = 0; t < SpanStations; ++t)
                    same(range.Station[t],
                         SpanMoment(b.MLeft, b.MRight, f.BeamLoad[j][k], f.SpanLength[j], t));
                EXPECT_LE(e.MSpan(j, k).Max, b.MMaxPos);
                EXPECT_GE(e.MSpan(j, k).Min, b.MMin);
            }
            for (int i = 1; i <= f.AxisCount; ++i) {
                const ElasticColumn& c = r.Column[i][k];
                same(e.Column(i, k).N, c.N);
                same(e.Column(i, k).MTop, c.MTop);
                same(e.Column(i, k).MBottom, c.MBottom);
                same(e.Column(i, k).V, c.V);
            }
            same(e.Sway[k], r.Sway[k]);
        }
    }
}

// Without imposed loads there is nothing to pattern: every combination's range is one value.
TEST(PatternEnvelope, WithoutImposedLoadsTheRangeIsOneValue) {
    FrameModel f = LoadedIrregularFrame();
    f.ImposedLoad = {};
    ElasticSolver solver;
    const std::unique_ptr<FrameParts> parts = SolvePatternParts(solver, f, {});
    for (const LoadCombination& c : En1990Combinations()) {
        for (const Range<double>& r : rangesOf(EnvelopeOf(*parts, c)))
            EXPECT_EQ(r.Max, r.Min) << c.Name;
    }
}

// Mirroring the frame maps beam j to n - j with its ends and stations reversed and line i to
// n + 1 - i; column moments, shears and the sway change sign, so their largest value becomes
// the smallest. Lateral forces, which enter at line 1, are mirrored only where the members keep
// their length.
TEST(PatternEnvelope, MirroredFrameMirrorsTheEnvelope) {
    struct Case {
        Variant variant;
        bool lateral;
    };
    for (const auto& [variant, lateral] :
         {Case{BothVariants[0], false}, Case{BothVariants[1], true}}) {
        SCOPED_TRACE(variant.Name);
        FrameModel f = LoadedIrregularFrame();
        if (!lateral)
            f.LateralLoad = {};
        FrameModel m = MirroredLeftRight(f);
        const int n = f.AxisCount;
        for (int k = 1; k <= f.StoreyCount; ++k) {
            for (int j = 1; j < n; ++j)
                m.ImposedLoad[j][k] = f.ImposedLoad[n - j][k];
            m.LateralLoad[k] = -f.LateralLoad[k];
        }
        const ElasticSections s = SectionsFor(variant);
        ElasticSolver solver;
        const LoadCombination c{"c", 1.35, 1.5, 0.9};
        const CombinationEnvelope a = EnvelopeOf(*SolvePatternParts(solver, f, s), c);
        const CombinationEnvelope b = EnvelopeOf(*SolvePatternParts(solver, m, s), c);
        const double tolerance = 1e-6; // kg and kg·m, against results of some 1e4
        const auto same = [&](const Range<double>& x, const Range<double>& y) {
            EXPECT_NEAR(x.Max, y.Max, tolerance);
            EXPECT_NEAR(x.Min, y.Min, tolerance);
        };
        const auto opposite = [&](const Range<double>& x, const Range<double>& y) {
            same(x, {-y.Min, -y.Max});
        };
        for (int k = 1; k <= f.StoreyCount; ++k) {
            for (int j = 1; j < n; ++j) {
                const auto& x = a.Beam(j, k);
                const auto& y = b.Beam(n - j, k);
                same(x.MLeft, y.MRight);
                same(x.VLeft, y.VRight);
                if (!lateral)
                    same(x.T, y.T);
                for (int t = 0; t < SpanStations; ++t)
                    same(x.Station[t], y.Station[SpanStations - 1 - t]);
                same(a.MSpan(j, k), b.MSpan(n - j, k));
            }
            for (int i = 1; i <= n; ++i) {
                const auto& x = a.Column(i, k);
                const auto& y = b.Column(n + 1 - i, k);
                same(x.N, y.N);
                opposite(x.MTop, y.MTop);
                opposite(x.MBottom, y.MBottom);
                opposite(x.V, y.V);
            }
            opposite(a.Sway[k], b.Sway[k]);
        }
    }
}

// Over all combinations each value is the extreme of the combinations' values, named by the
// first combination that gives it.
TEST(PatternEnvelope, OverAllCombinationsTheFirstExtremeGoverns) {
    const FrameModel f = LoadedIrregularFrame();
    ElasticSolver solver;
    const std::unique_ptr<FrameParts> parts = SolvePatternParts(solver, f, {});
    std::vector<LoadCombination> list = En1990Combinations();
    list.push_back({"again", 1.35, 1.5, 0}); // the same as the first: never governs
    std::vector<CombinationEnvelope> envelopes;
    for (const LoadCombination& c : list)
        envelopes.push_back(EnvelopeOf(*parts, c));
    const GoverningEnvelope g = EnvelopeOverCombinations(envelopes);
    const auto check = [&](const Range<Governed>& governed, auto value) {
        double largest = -INFINITY, smallest = INFINITY;
        int largestAt = -1, smallestAt = -1;
        for (std::size_t c = 0; c < envelopes.size(); ++c) {
            const Range<double> r = value(envelopes[c]);
            if (r.Max > largest)
                largest = r.Max, largestAt = static_cast<int>(c);
            if (r.Min < smallest)
                smallest = r.Min, smallestAt = static_cast<int>(c);
        }
        EXPECT_EQ(governed.Max.Value, largest);
        EXPECT_EQ(governed.Max.Combination, largestAt);
        EXPECT_EQ(governed.Min.Value, smallest);
        EXPECT_EQ(governed.Min.Combination, smallestAt);
        EXPECT_NE(largestAt, 7);
    };
    for (int k = 1; k <= f.StoreyCount; ++k) {
        for (int j = 1; j < f.AxisCount; ++j) {
            check(g.Beam(j, k).MLeft,
                  [&](const CombinationEnvelope& e) { return e.Beam(j, k).MLeft; });
            check(g.Beam(j, k).Station[4],
                  [&](const CombinationEnvelope& e) { return e.Beam(j, k).Station[4]; });
            check(g.MSpan(j, k), [&](const CombinationEnvelope& e) { return e.MSpan(j, k); });
        }
        for (int i = 1; i <= f.AxisCount; ++i)
            check(g.Column(i, k).MTop,
                  [&](const CombinationEnvelope& e) { return e.Column(i, k).MTop; });
        check(g.Sway[k], [&](const CombinationEnvelope& e) { return e.Sway[k]; });
    }
    EXPECT_EQ(EnvelopeOverCombinations({}).Sway[1].Max.Combination, -1);
}
