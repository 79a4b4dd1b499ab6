#pragma once

// The exact pattern envelope of the elastic results under load combinations. Every result r is
// linear in the loads: with r_G its value under the beam loads G alone, r_W under the lateral
// forces W alone and r_b under beam b's imposed load alone, a combination (γG, γQ, γW) gives
//
//     r_max = γG·r_G + γW·r_W + γQ·Σ_b max(0, r_b)
//     r_min = γG·r_G + γW·r_W + γQ·Σ_b min(0, r_b)
//
// the largest and smallest r over all 2^m ways of loading whole beams with their imposed load or
// not. Patterns that load part of a span are not among them.

#include "elastic/ElasticSolver.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace kestrum {

// [member][storey], 1-based like MemberGrid, kept on the heap: a frame's envelopes are too large
// for a thread's stack.
template <class T> class MemberTable {
public:
    MemberTable() : values_(static_cast<std::size_t>((MaxCount + 1) * (MaxCount + 1))) {}
    T& operator()(int member, int storey) { return values_[index(member, storey)]; }
    const T& operator()(int member, int storey) const { return values_[index(member, storey)]; }

private:
    static std::size_t index(int member, int storey) {
        return static_cast<std::size_t>(member * (MaxCount + 1) + storey);
    }
    std::vector<T> values_;
};

// The span moment stations x = 0, L/10, ..., L; 0 and 10 are the end moments.
inline constexpr int SpanStations = 11;

// M(x) at station t of a span L with end moments ml, mr under load w (sagging positive).
inline double SpanMoment(double ml, double mr, double w, double L, int t) {
    const double f = t / 10.0, x = f * L;
    return ml * (1 - f) + mr * f + w * x * (L - x) / 2;
}

// What one result is made of: its value under G alone and under W alone, and the sums of its
// positive and of its negative values under each beam's imposed load alone.
struct PatternParts {
    double G = 0;
    double W = 0;
    double QUp = 0;   // Σ_b max(0, r_b)
    double QDown = 0; // Σ_b min(0, r_b)
};

// A result's largest and smallest value, or anything else kept as a pair.
template <class Value> struct Range {
    Value Max{};
    Value Min{};
};

// r_max and r_min of a result in a combination.
Range<double> RangeOf(const PatternParts& parts, const LoadCombination& combination);

// The results the envelope covers, Value being what is kept of each.
template <class Value> struct BeamResults {
    Value MLeft{}, MRight{}, VLeft{}, VRight{}, T{};
    std::array<Value, SpanStations> Station{};
};
template <class Value> struct ColumnResults { Value N{}, MTop{}, MBottom{}, V{}; };

// f(a's field, b's field) for every field of two beams' or columns' results, stations in order.
template <class A, class B, class F> void ForEachBeamResult(A& a, B& b, F f) {
    f(a.MLeft, b.MLeft);
    f(a.MRight, b.MRight);
    f(a.VLeft, b.VLeft);
    f(a.VRight, b.VRight);
    f(a.T, b.T);
    for (int t = 0; t < SpanStations; ++t)
        f(a.Station[t], b.Station[t]);
}
template <class A, class B, class F> void ForEachColumnResult(A& a, B& b, F f) {
    f(a.N, b.N);
    f(a.MTop, b.MTop);
    f(a.MBottom, b.MBottom);
    f(a.V, b.V);
}

// Every result's parts, from one factorisation.
struct FrameParts {
    int AxisCount = 0;
    int StoreyCount = 0;
    MemberTable<BeamResults<PatternParts>> Beam;     // [span][storey]
    MemberTable<ColumnResults<PatternParts>> Column; // [column line][storey]
    std::array<PatternParts, MaxCount + 1> Sway{};   // [level]
};

// Solves G, W and the imposed load of every beam that has one as load cases of the frame with one
// factorisation, in the variant the sections choose. Throws as ElasticSolver::Solve does.
std::unique_ptr<FrameParts> SolvePatternParts(ElasticSolver& solver, const FrameModel& frame,
                                              const ElasticSections& sections);

// One combination's envelope. mSpanMax is the largest r_max of the nine interior stations,
// mSpanMin the smallest r_min (each station enveloped on its own).
struct CombinationEnvelope {
    int AxisCount = 0;
    int StoreyCount = 0;
    MemberTable<BeamResults<Range<double>>> Beam;
    MemberTable<Range<double>> MSpan; // Max: mSpanMax, Min: mSpanMin
    MemberTable<ColumnResults<Range<double>>> Column;
    std::array<Range<double>, MaxCount + 1> Sway{};
};
CombinationEnvelope EnvelopeOf(const FrameParts& parts, const LoadCombination& combination);

// A value over all combinations and the combination that gives it: its index in the list, the
// first on a tie; -1 with no combination.
struct Governed {
    double Value = 0;
    int Combination = -1;
};

struct GoverningEnvelope {
    int AxisCount = 0;
    int StoreyCount = 0;
    MemberTable<BeamResults<Range<Governed>>> Beam;
    MemberTable<Range<Governed>> MSpan;
    MemberTable<ColumnResults<Range<Governed>>> Column;
    std::array<Range<Governed>, MaxCount + 1> Sway{};
};
GoverningEnvelope EnvelopeOverCombinations(std::span<const CombinationEnvelope> envelopes);

} // namespace kestrum
