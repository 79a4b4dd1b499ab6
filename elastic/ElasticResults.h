#pragma once

// Results of the elastic check, indexed like FrameModel: [span j][storey k] for beams,
// [column line i][storey k] for columns and nodes (node (i, k) is line i at beam level k), [k] for
// the sway of level k; 1-based, entry 0 unused, storey 1 at the top.
//
// Signs: beam moments sagging positive; column moments positive when the column's left (-X) face
// is in tension; beam shears are the joints' upward forces on the beam; T is tension positive and
// N compression positive; u is +X, v is +Y, rotations counter-clockwise. Units: kg, kg·m, m, rad.

#include "model/FrameModel.h"

#include <array>
#include <cmath>

namespace kestrum {

struct ElasticBeam {
    double MLeft = 0;   // bending moment at the left end
    double MRight = 0;  // bending moment at the right end
    double MMaxPos = 0; // largest moment along the span (may be negative)
    double MMin = 0;    // smallest moment along the span
    double MMid = 0;    // moment at mid-span
    double VLeft = 0;   // upward force of the left joint on the beam
    double VRight = 0;  // upward force of the right joint on the beam
    double T = 0;       // axial force, tension positive
};

struct ElasticColumn {
    double N = 0;       // axial force, compression positive
    double MTop = 0;    // bending moment at the top
    double MBottom = 0; // bending moment at the bottom
    double V = 0;       // horizontal force of the column on its top joint, +X

    // Whichever end moment is larger in magnitude, with its sign; the top one on a tie.
    double MExtreme() const { return std::abs(MBottom) > std::abs(MTop) ? MBottom : MTop; }
};

struct ElasticNode {
    double U = 0;              // horizontal displacement, m
    double V = 0;              // vertical displacement, m
    double Rotation = 0;       // rad, counter-clockwise
    double JointUnbalance = 0; // the beams' net moment on the joint: MRight of the left beam
                               // minus MLeft of the right beam
};

struct ElasticResults {
    int AxisCount = 0;
    int StoreyCount = 0;
    bool AxialDeformation = true;
    MemberGrid<ElasticBeam> Beam{};     // [span j][storey k]
    MemberGrid<ElasticColumn> Column{}; // [column line i][storey k]
    MemberGrid<ElasticNode> Node{};     // [column line i][level k]
    EntryArray Sway{};                  // [level k]: u of the level (mean of its nodes' u)
};

} // namespace kestrum
