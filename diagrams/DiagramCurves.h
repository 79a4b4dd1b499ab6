#pragma once

// The force diagrams of every member in the frame's own units, before any drawing: for each
// beam and column segment, the value of one quantity along it and the values worth writing
// beside it. Positions run from 0 to 1 along the member: from the left end of a beam, from the
// top of a column segment.

#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"

#include <string>
#include <vector>

namespace kestrum {

enum class DiagramQuantity { Moment, Shear, Axial };
enum class DiagramSource { Approximate, Elastic };
enum class DiagramAnalysis { Approximate, Elastic, Both };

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

} // namespace kestrum
