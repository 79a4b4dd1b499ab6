#pragma once

// Results of a quick lateral analysis, indexed like ElasticResults: [span j][storey k] for beams,
// [column line i][storey k] for column segments, [k] for storey shears; 1-based, entry 0 unused,
// storey 1 at the top. Signs and units as there.

#include "model/FrameModel.h"

namespace kestrum {

struct LateralBeam {
    double MLeft = 0;  // bending moment at the left end, sagging positive
    double MRight = 0; // bending moment at the right end
    double VLeft = 0;  // upward force of the left joint on the beam
    double VRight = 0; // upward force of the right joint on the beam
    double T = 0;      // axial force, tension positive
};

struct LateralColumn {
    double N = 0;       // axial force, compression positive
    double MTop = 0;    // bending moment at the top, positive with the left (-X) face in tension
    double MBottom = 0; // bending moment at the bottom
    double V = 0;       // horizontal force of the column on its top joint, +X
};

struct LateralResults {
    int AxisCount = 0;
    int StoreyCount = 0;
    MemberGrid<LateralBeam> Beam{};     // [span j][storey k]
    MemberGrid<LateralColumn> Column{}; // [column line i][storey k]
    EntryArray StoreyShear{};           // [storey k]: the lateral loads of levels 1..k
};

} // namespace kestrum
