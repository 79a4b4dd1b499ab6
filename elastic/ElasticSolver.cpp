/*
 * Turns a frame, its section values and a set of load cases into member forces and node
 * displacements by the stiffness method. Inputs are checked first, because later steps divide by
 * the lengths. A StiffnessSystem is then assembled and factorised once, and each case is solved
 * against that factorisation, which the solver's cache keeps. The displacements go through helpers
 * that fill one ElasticResults in a fixed order: member forces, axial forces of the rigid variant,
 * joint and sway values, then two checks before the caller sees the case.
 */
#include "elastic/ElasticSolver.h"

#include "elastic/StiffnessSystem.h"
#include "model/NonPositiveLength.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kestrum {

namespace {

[[noreturn]] void throwOutside(const std::string& what, double value, const std::string& unit,
                               const std::string& rule) {
    throw ElasticDomainError("Elastic check: " + what + " is " + FormatNumber(value) + unit + "; " +
                             rule);
}

void checkSection(const char* name, double value, const char* unit) {
    // Negated so that NaN, for which value > 0 is false, is refused too; value <= 0 would let it
    // pass.
    if (!(value > 0))
        throwOutside(name, value, unit, "every section value must be greater than 0.");
}

Displacement displacementOf(const StiffnessSystem& system, const Eigen::VectorXd& x, int i, int k) {
    const NodeDofs dofs = system.Dofs(i, k);
    // A held displacement has equation number -1 and reads as 0, so the base level needs no case
    // of its own.
    auto value = [&](int dof) { return dof >= 0 ? x[dof] : 0.0; };
    return {value(dofs.U), value(dofs.V), value(dofs.Rotation)};
}

// Moments along a uniformly loaded span from its end moments (sagging positive).
void fillSpanMoments(ElasticBeam& beam, double w, double L) {
    const double ml = beam.MLeft, mr = beam.MRight;
    beam.MMid = (ml + mr) / 2 + w * L * L / 8;
    beam.MMaxPos = std::max(ml, mr);
    beam.MMin = std::min(ml, mr);
    // Without load the moment runs straight between the ends, which are then its extremes; the
    // divisions by w below must not be reached.
    if (w == 0)
        return;
    // The moment is stationary where the shear is zero. With w = 12, L = 10, ml = -100 and mr =
    // -40, x = 5 + 60 / 120 = 5.5, MMid is -70 + 150 = 80 and the stationary value 80 + 3600 /
    // 2400 = 81.5.
    const double x = L / 2 + (mr - ml) / (w * L);
    if (x > 0 && x < L) {
        const double stationary =
            (ml + mr) / 2 + w * L * L / 8 + (mr - ml) * (mr - ml) / (2 * w * L * L);
        // Downward load makes the stationary point a maximum, upward load a minimum.
        if (w > 0)
            beam.MMaxPos = stationary;
        else
            beam.MMin = stationary;
    }
}

void fillMembers(const FrameModel& frame, const ElasticSections& sections,
                 const StiffnessSystem& system, const Eigen::VectorXd& x, const ElasticLoads& loads,
                 ElasticResults& r) {
    const int n = frame.AxisCount, s = frame.StoreyCount;
    const double E = sections.E;
    for (int k = 1; k <= s; ++k) {
        for (int j = 1; j < n; ++j) {
            const double L = frame.SpanLength[j], w = loads.BeamLoad[j][k];
            const Displacement a = displacementOf(system, x, j, k);
            const Displacement b = displacementOf(system, x, j + 1, k);
            const BeamEndForces ends = BeamEndForcesOf(E * sections.BeamInertia / L, L, w, a, b);
            ElasticBeam& beam = r.Beam[j][k];
            beam.MLeft = ends.MLeft;
            beam.MRight = ends.MRight;
            beam.VLeft = ends.VLeft;
            beam.VRight = ends.VRight;
            fillSpanMoments(beam, w, L);
            // Tension is positive here, while a column's N below is positive in compression. In
            // the rigid variant these differences are zero and say nothing of the force, so
            // fillRigidAxialForces sets T and N instead.
            if (sections.AxialDeformation)
                beam.T = E * sections.BeamArea / L * (b.U - a.U);
        }
        for (int i = 1; i <= n; ++i) {
            const double h = frame.StoreyHeight[k];
            const Displacement t = displacementOf(system, x, i, k);
            const Displacement b = displacementOf(system, x, i, k + 1);
            const double stiffness = E * sections.ColumnInertia / h;
            const double drift = 6 * (t.U - b.U) / h;
            ElasticColumn& column = r.Column[i][k];
            // With stiffness 100, h = 3, no rotations and the top 0.01 to the right of the bottom,
            // drift is 0.02, MTop -2, MBottom 2 and V -4/3: sway to the right gives a negative V.
            column.MTop = -stiffness * (4 * t.Rotation + 2 * b.Rotation + drift);
            column.MBottom = stiffness * (2 * t.Rotation + 4 * b.Rotation + drift);
            column.V = (column.MTop - column.MBottom) / h;
            if (sections.AxialDeformation)
                column.N = E * sections.ColumnArea / h * (b.V - t.V);
            // JointUnbalance stays 0 until fillNodesAndSway has the moments of the beams on both
            // sides.
            r.Node[i][k] = {t.U, t.V, t.Rotation, 0};
        }
    }
}

// Members that cannot strain carry the axial forces that the joints' equilibrium leaves them:
// columns from the top down, beams from the left end of each level, where the lateral force acts.
void fillRigidAxialForces(int n, int s, const ElasticLoads& loads, ElasticResults& r) {
    for (int k = 1; k <= s; ++k) {
        for (int i = 1; i <= n; ++i) {
            // Starts from the column above, so level k - 1 must be finished first. If each level
            // brings 60 to this joint, N is 60 in the top storey and 120 in the next.
            double N = k > 1 ? r.Column[i][k - 1].N : 0;
            if (i < n)
                N += r.Beam[i][k].VLeft;
            if (i > 1)
                N += r.Beam[i - 1][k].VRight;
            r.Column[i][k].N = N;
        }
        // A force to the right compresses the beams. With a load of 10 and V = -5 in the first
        // column of a single storey, T = -10 + 5 = -5.
        double T = -loads.LateralLoad[k];
        for (int i = 1; i < n; ++i) {
            T += -r.Column[i][k].V + (k > 1 ? r.Column[i][k - 1].V : 0);
            r.Beam[i][k].T = T;
        }
    }
}

void fillNodesAndSway(int n, int s, ElasticResults& r) {
    for (int k = 1; k <= s; ++k) {
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            // An outer joint has a beam on one side only; the missing one counts as 0.
            const double fromLeft = i > 1 ? r.Beam[i - 1][k].MRight : 0;
            const double fromRight = i < n ? r.Beam[i][k].MLeft : 0;
            r.Node[i][k].JointUnbalance = fromLeft - fromRight;
            sum += r.Node[i][k].U;
        }
        r.Sway[k] = sum / n;
    }
}

void checkFinite(const ElasticResults& r) {
    const int n = r.AxisCount, s = r.StoreyCount;
    bool finite = true;
    for (int k = 1; k <= s; ++k) {
        for (int i = 1; i <= n; ++i) {
            const ElasticColumn& c = r.Column[i][k];
            const ElasticNode& d = r.Node[i][k];
            // NaN fails this test as well as infinity, so both end in OverflowError.
            for (double v : {c.N, c.MTop, c.MBottom, c.V, d.U, d.V, d.Rotation, d.JointUnbalance})
                finite = finite && std::isfinite(v);
            if (i == n)
                continue;
            const ElasticBeam& b = r.Beam[i][k];
            for (double v : {b.MLeft, b.MRight, b.MMaxPos, b.MMin, b.MMid, b.VLeft, b.VRight, b.T})
                finite = finite && std::isfinite(v);
        }
    }
    if (!finite)
        throw OverflowError();
}

} // namespace

void CheckElasticDomain(const FrameModel& frame, const ElasticSections& sections) {
    // An empty text means that every length is positive.
    if (const std::string fault = NonPositiveLength(frame); !fault.empty())
        throw ElasticDomainError("Elastic check: " + fault);
    checkSection("E", sections.E, " kg/m2");
    checkSection("beam A", sections.BeamArea, " m2");
    checkSection("beam I", sections.BeamInertia, " m4");
    checkSection("column A", sections.ColumnArea, " m2");
    checkSection("column I", sections.ColumnInertia, " m4");
}

ElasticLoads BeamLoadsOf(const FrameModel& frame) {
    ElasticLoads loads;
    loads.BeamLoad = frame.BeamLoad;
    return loads;
}

ElasticLoads LateralLoadsOf(const FrameModel& frame) {
    ElasticLoads loads;
    loads.LateralLoad = frame.LateralLoad;
    return loads;
}

ElasticSolver::ElasticSolver() : cache_(std::make_unique<ElasticFactorCache>()) {}

// Defined here, where ElasticFactorCache is complete, since unique_ptr needs the full type to
// delete it.
ElasticSolver::~ElasticSolver() = default;

ElasticResults ElasticSolver::Solve(const FrameModel& frame, const ElasticSections& sections) {
    const ElasticLoads loads = BeamLoadsOf(frame);
    return SolveCases(frame, sections, std::span(&loads, 1)).front();
}

void ElasticSolver::SolveCases(
    const FrameModel& frame, const ElasticSections& sections, std::span<const ElasticLoads> cases,
    const std::function<void(std::size_t, const ElasticResults&)>& take) {
    CheckElasticDomain(frame, sections);
    StiffnessSystem system(frame, sections);
    system.Assemble();
    // Needs the assembled entries and must come before Solve. It runs even when there are no
    // cases, so an empty span can still throw.
    system.Factorise(*cache_);

    // Reused for every case: take receives a reference whose contents the next case overwrites, so
    // a caller that keeps results must copy them.
    ElasticResults r;
    r.AxisCount = frame.AxisCount;
    r.StoreyCount = frame.StoreyCount;
    r.AxialDeformation = sections.AxialDeformation;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const ElasticLoads& loads = cases[c];
        const Eigen::VectorXd x = system.Solve(*cache_, system.LoadVector(loads));
        fillMembers(frame, sections, system, x, loads, r);
        if (!sections.AxialDeformation)
            fillRigidAxialForces(frame.AxisCount, frame.StoreyCount, loads, r);
        fillNodesAndSway(frame.AxisCount, frame.StoreyCount, r);
        // Comes before the equilibrium check, so that check compares reactions built from finite
        // member forces.
        checkFinite(r);
        CheckBaseEquilibrium(r, LoadsOnTheBase(frame, loads), frame, sections);
        take(c, r);
    }
}

std::vector<ElasticResults> ElasticSolver::SolveCases(const FrameModel& frame,
                                                      const ElasticSections& sections,
                                                      std::span<const ElasticLoads> cases) {
    std::vector<ElasticResults> all;
    all.reserve(cases.size());
    SolveCases(frame, sections, cases,
               [&](std::size_t, const ElasticResults& r) { all.push_back(r); });
    return all;
}

ElasticResults SolveElastic(const FrameModel& frame, const ElasticSections& sections) {
    return ElasticSolver().Solve(frame, sections);
}

ElasticLoadCases SolveElasticCases(ElasticSolver& solver, const FrameModel& frame,
                                   const ElasticSections& sections) {
    // The order matches the members of ElasticLoadCases, which are filled by position below.
    const std::array cases{BeamLoadsOf(frame), LateralLoadsOf(frame)};
    std::vector<ElasticResults> r = solver.SolveCases(frame, sections, cases);
    return {std::move(r[0]), std::move(r[1])};
}

} // namespace kestrum
