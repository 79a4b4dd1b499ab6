#include "lateral/LateralMethods.h"

#include "model/NonPositiveLength.h"
#include "numeric/Extended.h"

#include <array>
#include <string>

namespace kestrum {

namespace {

// S_k = F_1 + ... + F_k, summed in extended precision.
void fillStoreyShears(const FrameModel& f, LateralResults& r) {
    Extended shear = 0;
    for (int k = 1; k <= f.StoreyCount; ++k) {
        shear = shear + f.LateralLoad[k];
        r.StoreyShear[k] = StoreDouble(shear);
    }
}

// Portal: each storey's shear shared 1 : 2 : ... : 2 : 1 between the lines, taken back by the
// columns (against the load), with the hinge at mid-height.
void fillPortalColumns(const FrameModel& f, LateralResults& r) {
    const int n = f.AxisCount;
    // An outer line takes 1 / (2(n - 1)) of the storey shear, an interior one 1 / (n - 1).
    const Extended outerDivisor = 2 * (n - 1);
    const Extended innerDivisor = n - 1;
    for (int k = 1; k <= f.StoreyCount; ++k) {
        const Extended shear = r.StoreyShear[k];
        const Extended halfHeight = Extended(f.StoreyHeight[k]) / 2;
        for (int i = 1; i <= n; ++i) {
            const Extended v = -shear / (i == 1 || i == n ? outerDivisor : innerDivisor);
            const Extended top = v * halfHeight;
            LateralColumn& c = r.Column[i][k];
            c.V = StoreDouble(v);
            c.MTop = StoreDouble(top);
            c.MBottom = StoreDouble(-top);
        }
    }
}

// Portal: along each level from the left, each beam's moments (hinge at mid-span) take the joint's
// unbalance that the columns leave, U(j, k) = M_top(j, k) - M_bottom(j, k - 1).
void fillPortalBeamMoments(const FrameModel& f, LateralResults& r) {
    for (int k = 1; k <= f.StoreyCount; ++k) {
        Extended left = 0; // M_left of the beam before, 0 left of line 1
        for (int j = 1; j < f.AxisCount; ++j) {
            Extended unbalance = r.Column[j][k].MTop;
            if (k > 1)
                unbalance = unbalance - r.Column[j][k - 1].MBottom;
            left = -left - unbalance;
            LateralBeam& b = r.Beam[j][k];
            b.MLeft = StoreDouble(left);
            b.MRight = StoreDouble(-left);
        }
    }
}

// Portal: V_left = (M_right - M_left) / L; no beam load, so V_right = -V_left.
void fillBeamShearsFromMoments(const FrameModel& f, LateralResults& r) {
    for (int k = 1; k <= f.StoreyCount; ++k) {
        for (int j = 1; j < f.AxisCount; ++j) {
            LateralBeam& b = r.Beam[j][k];
            const Extended left = (Extended(b.MRight) - b.MLeft) / f.SpanLength[j];
            b.VLeft = StoreDouble(left);
            b.VRight = StoreDouble(-left);
        }
    }
}

// Portal: from the top storey down, each joint passes the beams' end shears into the column below.
void fillColumnAxialForcesFromBeams(const FrameModel& f, LateralResults& r) {
    const int n = f.AxisCount;
    for (int k = 1; k <= f.StoreyCount; ++k) {
        for (int i = 1; i <= n; ++i) {
            Extended axial = k > 1 ? r.Column[i][k - 1].N : 0;
            if (i < n)
                axial = axial + r.Beam[i][k].VLeft;
            if (i > 1)
                axial = axial + r.Beam[i - 1][k].VRight;
            r.Column[i][k].N = StoreDouble(axial);
        }
    }
}

// Cantilever: the overturning moment about each storey's hinges resisted by axial forces in
// proportion to the lines' distances d_i from their centroid.
void fillCantileverAxialForces(const FrameModel& f, LateralResults& r) {
    const int n = f.AxisCount;
    const int s = f.StoreyCount;
    std::array<Extended, MaxCount + 1> d{};
    Extended sum = 0;
    for (int i = 2; i <= n; ++i) {
        d[i] = d[i - 1] + f.SpanLength[i - 1];
        sum = sum + d[i];
    }
    const Extended centroid = sum / n;
    Extended squares = 0;
    for (int i = 1; i <= n; ++i) {
        d[i] = d[i] - centroid;
        squares = squares + d[i] * d[i];
    }
    std::array<Extended, MaxCount + 2> y{}; // level heights; y[s + 1] = 0 is the base
    for (int k = s; k >= 1; --k)
        y[k] = y[k + 1] + f.StoreyHeight[k];

    for (int k = 1; k <= s; ++k) {
        const Extended hinge = y[k] - Extended(f.StoreyHeight[k]) / 2;
        Extended overturning = 0;
        for (int m = 1; m <= k; ++m)
            overturning = overturning + Extended(f.LateralLoad[m]) * (y[m] - hinge);
        for (int i = 1; i <= n; ++i)
            r.Column[i][k].N = StoreDouble(overturning * d[i] / squares);
    }
}

// Cantilever: along each level from the left, the beam shears that carry each line's change of
// axial force, then the beams' moments (hinge at mid-span).
void fillCantileverBeams(const FrameModel& f, LateralResults& r) {
    for (int k = 1; k <= f.StoreyCount; ++k) {
        Extended shear = 0; // V_left of the beam before
        for (int j = 1; j < f.AxisCount; ++j) {
            Extended change = r.Column[j][k].N;
            if (k > 1)
                change = change - r.Column[j][k - 1].N;
            shear = change + shear;
            const Extended left = -shear * f.SpanLength[j] / 2;
            LateralBeam& b = r.Beam[j][k];
            b.VLeft = StoreDouble(shear);
            b.VRight = StoreDouble(-shear);
            b.MLeft = StoreDouble(left);
            b.MRight = StoreDouble(-left);
        }
    }
}

// Cantilever: from the top storey down, each column (hinge at mid-height) takes the joint's
// unbalance U(i, k) = M_right(i - 1, k) - M_left(i, k) and the moment of the column above.
void fillColumnsFromBeamMoments(const FrameModel& f, LateralResults& r) {
    const int n = f.AxisCount;
    for (int k = 1; k <= f.StoreyCount; ++k) {
        const Extended height = f.StoreyHeight[k];
        for (int i = 1; i <= n; ++i) {
            Extended top = 0;
            if (i > 1)
                top = r.Beam[i - 1][k].MRight;
            if (i < n)
                top = top - r.Beam[i][k].MLeft;
            if (k > 1)
                top = top + r.Column[i][k - 1].MBottom;
            LateralColumn& c = r.Column[i][k];
            c.MTop = StoreDouble(top);
            c.MBottom = StoreDouble(-top);
            c.V = StoreDouble(2 * top / height);
        }
    }
}

// Both: along each level from the left, the beams' axial forces that balance each joint
// horizontally, the level's load entering at line 1.
void fillBeamAxialForces(const FrameModel& f, LateralResults& r) {
    for (int k = 1; k <= f.StoreyCount; ++k) {
        Extended axial = -Extended(f.LateralLoad[k]);
        for (int i = 1; i < f.AxisCount; ++i) {
            axial = axial - r.Column[i][k].V;
            if (k > 1)
                axial = axial + r.Column[i][k - 1].V;
            r.Beam[i][k].T = StoreDouble(axial);
        }
    }
}

} // namespace

bool HasLateralLoads(const FrameModel& frame) {
    for (int k = 1; k <= frame.StoreyCount; ++k)
        if (frame.LateralLoad[k] != 0)
            return true;
    return false;
}

void CheckLateralDomain(const FrameModel& frame) {
    if (const std::string fault = NonPositiveLength(frame); !fault.empty())
        throw LateralDomainError("Lateral analysis: " + fault);
}

LateralResults SolveLateral(const FrameModel& frame, LateralMethod method) {
    CheckLateralDomain(frame);
    LateralResults r;
    r.AxisCount = frame.AxisCount;
    r.StoreyCount = frame.StoreyCount;
    fillStoreyShears(frame, r);
    if (method == LateralMethod::Portal) {
        fillPortalColumns(frame, r);
        fillPortalBeamMoments(frame, r);
        fillBeamShearsFromMoments(frame, r);
        fillColumnAxialForcesFromBeams(frame, r);
    } else {
        fillCantileverAxialForces(frame, r);
        fillCantileverBeams(frame, r);
        fillColumnsFromBeamMoments(frame, r);
    }
    fillBeamAxialForces(frame, r);
    return r;
}

} // namespace kestrum
