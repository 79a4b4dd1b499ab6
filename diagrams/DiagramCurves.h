#pragma once

// The force diagrams of every member in the frame's own units, before any drawing: for each
// beam and column segment, the value of one quantity along it and the values worth writing
// beside it. Positions run from 0 to 1 along the member: from the left end of a beam, from the
// top of a column segment. There are two load cases: the beam loads, which every analysis of the
// frame has always been for, and the lateral loads alone.

#include "elastic/ElasticResults.h"
#include "lateral/LateralMethods.h"
#include "lateral/LateralResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"

#include <string>
#include <vector>

namespace kestrum {

enum class DiagramQuantity { Moment, Shear, Axial };
// The analysis and load case a diagram is of. The lateral methods take the approximate role
// (its colour and place in the legend), the elastic frame under the lateral loads the elastic one.
// A combination's approximate values take the approximate role, its elastic envelope the elastic
// one.
enum class DiagramSource {
    Approximate,
    Elastic,
    Portal,
    Cantilever,
    ElasticLateral,
    CombinationApproximate,
    CombinationElastic,
};
enum class DiagramAnalysis { Approximate, Elastic, Both };
enum class DiagramLoadCase { BeamLoads, Lateral };

inline bool IsElastic(DiagramSource source) {
    return source == DiagramSource::Elastic || source == DiagramSource::ElasticLateral ||
           source == DiagramSource::CombinationElastic;
}

inline bool IsLateral(DiagramSource source) {
    return source == DiagramSource::Portal || source == DiagramSource::Cantilever ||
           source == DiagramSource::ElasticLateral;
}

struct DiagramValue {
    double at;
    double value;
};

struct DiagramLabel {
    double at;
    double value;
    std::string prefix; // says what a value is where a plain number would mislead
    int rank;           // 0 for extremes and constant values, 1 for ends: placed in that order
};

struct MemberDiagram {
    bool isBeam;
    int line; // the span of a beam, the column line of a column segment
    int storey;
    DiagramSource source;
    std::vector<DiagramValue> curve; // empty: the member has only a label
    std::vector<DiagramLabel> labels;
};

// Positions along a member at which curves are sampled: a tenth of the span is a whole number
// of steps, so the approximate beam curve passes exactly through its zeros.
inline constexpr int CurveSteps = 40;

// Straight from one end value to the other, sampled at every step: a label keeps clear of the
// points beside it only.
std::vector<DiagramValue> SampledLine(double from, double to);

// The approximate analysis's diagrams, from the results in the model (computed beforehand).
// Beams: the moment of the 0.1-span model (a parabola through -M- at the supports and +M+ at
// mid-span), a shear running from +V to -V, no axial force. Columns: the axial force P, and the
// accumulated moment as a label only, since it is no bending moment of the column; no shear.
std::vector<MemberDiagram> ApproximateDiagrams(const FrameModel& model, DiagramQuantity quantity);

// The elastic check's diagrams. Beams: M(x) of the elastic model with its interior extreme, the
// shear from V_left down to -V_right, the axial force as compression (-T). Columns: the end
// moments joined by a straight line, the shear V and the axial force N, constant.
std::vector<MemberDiagram> ElasticDiagrams(const FrameModel& model, const ElasticResults& results,
                                           DiagramQuantity quantity);

// The diagrams of the analysis chosen; the elastic ones with the sections given. Throws as
// SolveElastic for a frame outside the elastic check's domain.
std::vector<MemberDiagram> Diagrams(const FrameModel& model, DiagramAnalysis analysis,
                                    DiagramQuantity quantity,
                                    const ElasticSections& sections = ElasticSections{});

// The lateral load case's diagrams of a lateral method (source Portal or Cantilever) or of the
// elastic frame under the lateral loads alone (ElasticLateral). No member carries a span load, so
// every moment runs straight between its end values, through the hinges of the methods; beams
// carry the shear V_left all along and the axial force T, columns V and N.
std::vector<MemberDiagram> LateralDiagrams(const FrameModel& model, const LateralResults& results,
                                           LateralMethod method, DiagramQuantity quantity);
std::vector<MemberDiagram> LateralDiagrams(const FrameModel& model, const ElasticResults& results,
                                           DiagramQuantity quantity);

// The lateral load case's diagrams of the analysis chosen: the method's in the approximate role.
// Throws as SolveLateral, or as SolveElastic for the elastic frame.
std::vector<MemberDiagram> LateralDiagrams(const FrameModel& model, DiagramAnalysis analysis,
                                           LateralMethod method, DiagramQuantity quantity,
                                           const ElasticSections& sections = ElasticSections{});

} // namespace kestrum
