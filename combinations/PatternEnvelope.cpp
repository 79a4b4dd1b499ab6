/*
 * Solves a frame once for the beam loads, the lateral forces and each beam's imposed load as
 * separate cases, then builds the envelope of any combination from the stored sums without solving
 * again. The solver hands forces back level by level in blocks of cases. A collector keeps the
 * first two cases as they are and sums the rest by sign in four lanes, which are folded into the
 * parts once the solve is over. Combination factors enter only after that, when the parts become
 * ranges, and the ranges of several combinations are then merged with the index that governs each
 * bound.
 */
#include "combinations/PatternEnvelope.h"

#include <Eigen/Core>
#include <algorithm>

namespace kestrum {

namespace {

// The cases solved: G, then W, then the imposed load of each beam that has one.
constexpr std::size_t GCase = 0, WCase = 1, FirstQCase = 2;

// The pattern sums of one result, each kept in four lanes by case number and added up at the
// end: four independent chains of additions rather than one, in an order fixed by the cases
// alone, and four cases at a time.
struct LaneSums {
    using Lanes = Eigen::Array<double, 4, 1>;
    // Case 6 adds to lane 2 whether it comes alone or in a group of four, so the rounding of the
    // sums does not depend on how the cases are split into blocks.
    Lanes Up = Lanes::Zero();
    Lanes Down = Lanes::Zero();

    void Add(std::size_t caseNumber, double r) {
        Up[caseNumber % 4] += std::max(0.0, r);
        Down[caseNumber % 4] += std::min(0.0, r);
    }
    // The results of cases first, first + 1, ... (first a multiple of 4).
    void Add(std::size_t first, const double* r, std::size_t count) {
        // Lane i of each group of four takes case first + c + i, which is the case's own lane only
        // because first is a multiple of 4. The one to three cases left over go through the single
        // Add, which finds the lane from the case number.
        std::size_t c = 0;
        for (; c + 4 <= count; c += 4) {
            const Eigen::Map<const Lanes> four(r + c);
            Up += four.max(0.0);
            Down += four.min(0.0);
        }
        for (; c < count; ++c)
            Add(first + c, r[c]);
    }
    void Into(PatternParts& parts) const {
        // The brackets fix the order of the last additions, so equal lanes give the same sum to
        // the last bit.
        parts.QUp = (Up[0] + Up[1]) + (Up[2] + Up[3]);
        parts.QDown = (Down[0] + Down[1]) + (Down[2] + Down[3]);
    }
};

using Row = Eigen::Array<double, CaseBlockSize, 1>;
// Every block then starts on lane 0, so that a case's lane is its number's.
static_assert(CaseBlockSize % 4 == 0);

// Collects each level's forces, a block of cases at a time, into the parts.
class PartsCollector {
public:
    // Holds references to the frame and the parts, so both must outlive the collector.
    PartsCollector(const FrameModel& frame, FrameParts& parts) : frame_(frame), parts_(parts) {}

    // Which case loads beam (j, k) with its imposed load; 0 for none.
    MemberTable<std::size_t> OwnCase;

    // Runs once for each level and block the solver delivers. The lane sums carry over between
    // blocks of the same level, so nothing here may reset them.
    void Take(const LevelForces& forces) {
        const int k = forces.Level(), n = frame_.AxisCount;
        for (int j = 1; j < n; ++j) {
            BeamResults<PatternParts>& parts = parts_.Beam(j, k);
            BeamResults<LaneSums>& sums = beamSums_(j, k);
            take(forces, forces.Beam(BeamForce::MLeft, j), parts.MLeft, sums.MLeft);
            take(forces, forces.Beam(BeamForce::MRight, j), parts.MRight, sums.MRight);
            take(forces, forces.Beam(BeamForce::VLeft, j), parts.VLeft, sums.VLeft);
            take(forces, forces.Beam(BeamForce::VRight, j), parts.VRight, sums.VRight);
            take(forces, forces.Beam(BeamForce::T, j), parts.T, sums.T);
            takeStations(forces, j, parts, sums);
        }
        for (int i = 1; i <= n; ++i) {
            ColumnResults<PatternParts>& parts = parts_.Column(i, k);
            ColumnResults<LaneSums>& sums = columnSums_(i, k);
            take(forces, forces.Column(ColumnForce::N, i), parts.N, sums.N);
            take(forces, forces.Column(ColumnForce::MTop, i), parts.MTop, sums.MTop);
            take(forces, forces.Column(ColumnForce::MBottom, i), parts.MBottom, sums.MBottom);
            take(forces, forces.Column(ColumnForce::V, i), parts.V, sums.V);
        }
        take(forces, forces.Sway(), parts_.Sway[k], swaySums_[k]);
    }

    // The sums into the parts, and the end stations, which are the end moments.
    void Finish() {
        const auto into = [](PatternParts& parts, const LaneSums& sums) { sums.Into(parts); };
        // Runs after the last block, since the parts' QUp and QDown stay zero until then.
        for (int k = 1; k <= frame_.StoreyCount; ++k) {
            for (int j = 1; j < frame_.AxisCount; ++j) {
                BeamResults<PatternParts>& parts = parts_.Beam(j, k);
                ForEachBeamResult(parts, beamSums_(j, k), into);
                // These copies must follow the folding above. Take never fills stations 0 and 10,
                // so folding leaves their sums at zero, and the end moments have to replace them.
                parts.Station[0] = parts.MLeft;
                parts.Station[SpanStations - 1] = parts.MRight;
            }
            for (int i = 1; i <= frame_.AxisCount; ++i)
                ForEachColumnResult(parts_.Column(i, k), columnSums_(i, k), into);
            into(parts_.Sway[k], swaySums_[k]);
        }
    }

private:
    static void take(const LevelForces& forces, std::span<const double> row, PatternParts& parts,
                     LaneSums& sums) {
        const std::size_t first = forces.FirstCase();
        // In the first block, cases 0 and 1 go to G and W, 2 and 3 are added singly, and c stops
        // at 4. In later blocks the loop does not run and c stays 0.
        std::size_t c = 0;
        // G and W come first; the imposed loads from case 2, four at a time from case 4.
        for (; first + c < 4 && c < row.size(); ++c) {
            if (first + c == GCase)
                parts.G = row[c];
            else if (first + c == WCase)
                parts.W = row[c];
            else
                sums.Add(first + c, row[c]);
        }
        // A first block of fewer than four cases ends with a count of 0 here, so it does no harm
        // that the start is then not a multiple of 4.
        sums.Add(first + c, row.data() + c, row.size() - c);
    }

    // The interior stations, with the load term in the cases that load the beam: G and its own
    // imposed load.
    void takeStations(const LevelForces& forces, int j, BeamResults<PatternParts>& parts,
                      BeamResults<LaneSums>& sums) const {
        const int k = forces.Level();
        const double L = frame_.SpanLength[j];
        // The maps span CaseBlockSize values even when the block holds fewer cases, so the rows'
        // storage must be that long. Only the first count values are passed on.
        const Eigen::Map<const Row> ml(forces.Beam(BeamForce::MLeft, j).data());
        const Eigen::Map<const Row> mr(forces.Beam(BeamForce::MRight, j).data());
        const std::size_t first = forces.FirstCase(), count = forces.CaseCount();
        // 0 can stand for no imposed load because case 0 is always G.
        const std::size_t own = OwnCase(j, k);
        for (int t = 1; t < SpanStations - 1; ++t) {
            const double f = t / 10.0;
            // A case that puts no load on this span gives a straight moment line between its ends,
            // so the whole block is interpolated at once and only the loaded cases are replaced
            // below.
            Row station = ml * (1 - f) + mr * f; // SpanMoment without its zero load term
            if (first == GCase)
                station[GCase] = SpanMoment(ml[GCase], mr[GCase], frame_.BeamLoad[j][k], L, t);
            if (own != 0 && own >= first && own < first + count) {
                const auto c = static_cast<Eigen::Index>(own - first);
                // The load adds w·x·(L - x)/2: with w = 100, L = 6 and t = 5, x is 3 and the term
                // is 450.
                station[c] = SpanMoment(ml[c], mr[c], frame_.ImposedLoad[j][k], L, t);
            }
            take(forces, {station.data(), count}, parts.Station[t], sums.Station[t]);
        }
    }

    const FrameModel& frame_;
    FrameParts& parts_;
    MemberTable<BeamResults<LaneSums>> beamSums_;
    MemberTable<ColumnResults<LaneSums>> columnSums_;
    std::array<LaneSums, MaxCount + 1> swaySums_{};
};

} // namespace

// With factors G 1.35, Q 1.5, W 0 and parts G 100, QUp 40, QDown -20, fixed is 135 and the range
// runs from 105 to 195. Max is the larger only while the Q factor is not negative.
Range<double> RangeOf(const PatternParts& parts, const LoadCombination& c) {
    const double fixed = c.G * parts.G + c.W * parts.W;
    return {fixed + c.Q * parts.QUp, fixed + c.Q * parts.QDown};
}

std::unique_ptr<FrameParts> SolvePatternParts(ElasticSolver& solver, const FrameModel& frame,
                                              const ElasticSections& sections) {
    auto parts = std::make_unique<FrameParts>();
    parts->AxisCount = frame.AxisCount;
    parts->StoreyCount = frame.StoreyCount;
    PartsCollector collector(frame, *parts);
    // Cases 0 and 1 exist from the start, so the first beam with an imposed load gets case 2.
    std::vector<CaseLoads> cases(FirstQCase);
    cases[WCase].LateralLoad = frame.LateralLoad;
    for (int k = 1; k <= frame.StoreyCount; ++k) {
        for (int j = 1; j < frame.AxisCount; ++j) {
            cases[GCase].BeamLoads.push_back({j, k, frame.BeamLoad[j][k]});
            if (frame.ImposedLoad[j][k] != 0) {
                // The number is read before the push, while the size is still the index the new
                // case will get. A beam with no imposed load gets no case, as it would add only
                // zeros to the sums.
                collector.OwnCase(j, k) = cases.size();
                cases.push_back({{{j, k, frame.ImposedLoad[j][k]}}, {}});
            }
        }
    }
    // The callback fills the collector during this call, so Finish has to wait until it returns.
    solver.SolveForces(frame, sections, cases,
                       [&](const LevelForces& forces) { collector.Take(forces); });
    collector.Finish();
    return parts;
}

CombinationEnvelope EnvelopeOf(const FrameParts& parts, const LoadCombination& combination) {
    CombinationEnvelope e;
    e.AxisCount = parts.AxisCount;
    e.StoreyCount = parts.StoreyCount;
    const auto range = [&](Range<double>& out, const PatternParts& in) {
        out = RangeOf(in, combination);
    };
    for (int k = 1; k <= parts.StoreyCount; ++k) {
        for (int j = 1; j < parts.AxisCount; ++j) {
            BeamResults<Range<double>>& beam = e.Beam(j, k);
            ForEachBeamResult(beam, parts.Beam(j, k), range);
            Range<double>& span = e.MSpan(j, k);
            // Starts from station 1 rather than from zero, so that a span whose moments are all
            // negative keeps a negative Max. Max and Min may come from different stations.
            span = beam.Station[1];
            for (int t = 2; t < SpanStations - 1; ++t) {
                span.Max = std::max(span.Max, beam.Station[t].Max);
                span.Min = std::min(span.Min, beam.Station[t].Min);
            }
        }
        for (int i = 1; i <= parts.AxisCount; ++i)
            ForEachColumnResult(e.Column(i, k), parts.Column(i, k), range);
        range(e.Sway[k], parts.Sway[k]);
    }
    return e;
}

GoverningEnvelope EnvelopeOverCombinations(std::span<const CombinationEnvelope> envelopes) {
    GoverningEnvelope g;
    if (envelopes.empty())
        return g;
    // The sizes come from the first envelope, so all of them must belong to the same frame. An
    // empty list returns above with sizes 0 and indices -1.
    g.AxisCount = envelopes.front().AxisCount;
    g.StoreyCount = envelopes.front().StoreyCount;
    for (std::size_t c = 0; c < envelopes.size(); ++c) {
        const CombinationEnvelope& e = envelopes[c];
        const int index = static_cast<int>(c);
        const auto govern = [&](Range<Governed>& out, const Range<double>& in) {
            // The first combination is taken whatever its value, since the default 0 is no real
            // bound. The strict comparison keeps the earlier index on a tie: maxima 120, 150, 150
            // give 150 with index 1.
            if (index == 0 || in.Max > out.Max.Value)
                out.Max = {in.Max, index};
            if (index == 0 || in.Min < out.Min.Value)
                out.Min = {in.Min, index};
        };
        for (int k = 1; k <= g.StoreyCount; ++k) {
            for (int j = 1; j < g.AxisCount; ++j) {
                ForEachBeamResult(g.Beam(j, k), e.Beam(j, k), govern);
                govern(g.MSpan(j, k), e.MSpan(j, k));
            }
            for (int i = 1; i <= g.AxisCount; ++i)
                ForEachColumnResult(g.Column(i, k), e.Column(i, k), govern);
            govern(g.Sway[k], e.Sway[k]);
        }
    }
    return g;
}

} // namespace kestrum
