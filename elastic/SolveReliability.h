#pragma once

// How far the elastic check's solutions may miss, and what it says of a frame whose solution
// misses by more: one whose members' stiffnesses lie too many orders of magnitude apart for the
// digits of a double.

#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"

namespace kestrum {

// The largest relative error a solve may leave: in the equations, against the largest load, and
// in the equilibrium of the whole frame, against the sum of the loads' magnitudes. Frames of real
// sections solve to some 1e-15, the tests' most extreme ones (areas a million times real ones) to
// 2e-9. Within the bound every value shown keeps its digits: a ratio is shown only for a value of
// at least 1% of the largest of its kind, which an error of 1e-6 of the load moves by some 1e-4
// of itself, below the ratio's two decimals. Beyond it, errors grow quickly to whole percent.
inline constexpr double SolveErrorBound = 1e-6;

// What the base must carry: the loads' sums downward and to the right (+X), and the sum of their
// magnitudes, against which a difference is measured.
struct BaseLoad {
    double Downward = 0;
    double Rightward = 0;
    double Magnitude = 0;
};

struct ElasticLoads;

// A load case's beam loads and lateral forces as the base must carry them.
BaseLoad LoadsOnTheBase(const FrameModel& frame, const ElasticLoads& loads);

// Throws as ThrowOutOfProportion does when the base reactions miss the load by more than
// SolveErrorBound of its magnitude.
void CheckBaseEquilibrium(const ElasticResults& results, const BaseLoad& load,
                          const FrameModel& frame, const ElasticSections& sections);

// Throws ElasticDomainError for a frame whose equations cannot be solved reliably, naming the span
// or storey height, or the sections, that lie too many orders of magnitude from the rest.
[[noreturn]] void ThrowOutOfProportion(const FrameModel& frame, const ElasticSections& sections);

} // namespace kestrum
