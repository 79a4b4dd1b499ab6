#pragma once

// The diagrams of a load combination, or of the envelope of all of them: the elastic envelope's
// largest and smallest values as two curves on every member (the elastic role) and the
// approximate combination over them (the approximate role); for the envelope, the largest and
// smallest approximate values over the combinations too.

#include "combinations/CombinationAnalysis.h"
#include "diagrams/DiagramCurves.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

#include <string>
#include <vector>

namespace kestrum {

// The elastic envelope's max and min curves of every member, max first. Beam moments join the
// eleven stations, each enveloped on its own; beam shears run straight from the left end's bound
// to the right end's, column moments from the top's to the bottom's; the other quantities are
// constant along the member. A bound of the min curve that equals the max curve's is not written
// twice.
std::vector<MemberDiagram> EnvelopeDiagrams(const FrameModel& model,
                                            const CombinationEnvelope& envelope,
                                            DiagramQuantity quantity);
std::vector<MemberDiagram> EnvelopeDiagrams(const FrameModel& model,
                                            const GoverningEnvelope& envelope,
                                            DiagramQuantity quantity);

// The approximate combination's diagrams: the beam moment the parabola through M_left, M_mid and
// M_right, the beam shear straight from V_left to -V_right, the column axial force; the columns'
// moments and shears of the lateral method only where the combination has lateral forces.
std::vector<MemberDiagram> ApproximateCombinationDiagrams(const FrameModel& model,
                                                          const ApproximateCombination& combination,
                                                          bool lateral, DiagramQuantity quantity);

// The largest and smallest of the approximate combinations' diagrams at every point.
std::vector<MemberDiagram>
ApproximateEnvelopeDiagrams(const FrameModel& model, const CombinationAnalysis& analysis,
                            std::span<const LoadCombination> combinations,
                            DiagramQuantity quantity);

// The diagrams of the analysis chosen for combination `index` of the list, or for the envelope of
// all of them when index is the list's size.
std::vector<MemberDiagram> CombinationDiagrams(const FrameModel& model,
                                               const CombinationAnalysis& analysis,
                                               std::span<const LoadCombination> combinations,
                                               std::size_t index, DiagramAnalysis shown,
                                               DiagramQuantity quantity);

// The legend's lines that name the load case: the combination and its factors, or the envelope,
// and the quick lateral method.
std::vector<std::string> CombinationCaseLines(std::span<const LoadCombination> combinations,
                                              std::size_t index, LateralMethod method);

} // namespace kestrum
