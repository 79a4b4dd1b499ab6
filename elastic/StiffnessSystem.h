#pragma once

// The elastic frame's equations, shared by the solver's paths: which unknown each node
// displacement is, the members' stiffness and the loads, and the factorisation a solver keeps.

#include "elastic/CheckedSolve.h"
#include "elastic/ElasticSolver.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kestrum {

// The factorisation of the last frame shape an ElasticSolver solved. The matrix's pattern and its
// ordering depend only on the counts and the variant, so solving the same frame again with other
// values refills and factorises numbers only.
struct ElasticFactorCache {
    int AxisCount = 0;
    int StoreyCount = 0;
    bool AxialDeformation = false;
    StiffnessMatrix Stiffness;
    std::vector<int> ValueIndex; // of each assembled entry, in assembly order
    StiffnessFactor Factor;
};

// Equation numbers of a node's displacements; -1 where the displacement is held (the base, and
// in the axially rigid variant every v) or shared (u of a level in that variant).
struct NodeDofs {
    int U = -1;
    int V = -1;
    int Rotation = -1;
};

// A node's displacements: u (+X), v (+Y), rotation (counter-clockwise).
struct Displacement {
    double U = 0;
    double V = 0;
    double Rotation = 0;
};

// A beam's end moments and shears from its ends' displacements and its load w: one formula for
// every path of the solver, so that all give a case the same values.
struct BeamEndForces {
    double MLeft, MRight, VLeft, VRight;
};
inline BeamEndForces BeamEndForcesOf(double stiffness, double L, double w, const Displacement& a,
                                     const Displacement& b) {
    const double chord = 6 * (b.V - a.V) / L;
    const double ml = -(stiffness * (4 * a.Rotation + 2 * b.Rotation - chord) + w * L * L / 12);
    const double mr = stiffness * (2 * a.Rotation + 4 * b.Rotation - chord) - w * L * L / 12;
    const double vl = w * L / 2 + (mr - ml) / L;
    return {ml, mr, vl, w * L - vl};
}

using Matrix6 = std::array<std::array<double, 6>, 6>;

// The stiffness terms of a prismatic member of the given length: axial c (0 when members keep
// their length), transverse a, coupling b, rotational d at the near and e at the far end.
struct MemberTerms {
    double c, a, b, d, e;
};
inline MemberTerms termsOf(double E, double A, double I, double length, bool axial) {
    const double EI = E * I;
    return {axial ? E * A / length : 0, 12 * EI / (length * length * length),
            6 * EI / (length * length), 4 * EI / length, 2 * EI / length};
}

// The frame's equations: which unknown each node displacement is, and the stiffness and load
// that the members give them. Level k = StoreyCount + 1 is the base.
class StiffnessSystem {
public:
    StiffnessSystem(const FrameModel& frame, const ElasticSections& sections)
        : frame_(frame), sections_(sections), n_(frame.AxisCount), s_(frame.StoreyCount) {
        const int perLevel = sections.AxialDeformation ? 3 * n_ : n_ + 1;
        unknowns_ = perLevel * s_;
        entries_.reserve(static_cast<std::size_t>(36 * (2 * n_ - 1) * s_));
    }

    int Unknowns() const { return unknowns_; }

    NodeDofs Dofs(int i, int k) const {
        if (k > s_)
            return {};
        if (sections_.AxialDeformation) {
            const int base = 3 * ((k - 1) * n_ + (i - 1));
            return {base, base + 1, base + 2};
        }
        const int sway = (k - 1) * (n_ + 1);
        return {sway, -1, sway + i};
    }

    void Assemble() {
        for (int k = 1; k <= s_; ++k) {
            for (int j = 1; j < n_; ++j)
                addBeam(j, k);
            for (int i = 1; i <= n_; ++i)
                addColumn(i, k);
        }
    }

    void Factorise(ElasticFactorCache& cache) const {
        const bool axial = sections_.AxialDeformation;
        if (cache.AxisCount != n_ || cache.StoreyCount != s_ || cache.AxialDeformation != axial) {
            cache.AxisCount = 0; // stays invalid if the analysis below throws
            cache.Stiffness.resize(unknowns_, unknowns_);
            cache.Stiffness.setFromTriplets(entries_.begin(), entries_.end());
            cache.ValueIndex.clear();
            for (const auto& t : entries_)
                cache.ValueIndex.push_back(static_cast<int>(
                    &cache.Stiffness.coeffRef(t.row(), t.col()) - cache.Stiffness.valuePtr()));
            cache.Factor.analyzePattern(cache.Stiffness);
            cache.AxisCount = n_;
            cache.StoreyCount = s_;
            cache.AxialDeformation = axial;
        } else {
            double* values = cache.Stiffness.valuePtr();
            std::fill(values, values + cache.Stiffness.nonZeros(), 0.0);
            for (std::size_t e = 0; e < entries_.size(); ++e)
                values[cache.ValueIndex[e]] += entries_[e].value();
        }
        cache.Factor.factorize(cache.Stiffness);
        if (cache.Factor.info() != Eigen::Success)
            ThrowOutOfProportion(frame_, sections_);
    }

    // The joints' loads of one case: the fixed-end forces of the beam loads, reversed, and the
    // lateral forces at the levels' left ends.
    Eigen::VectorXd LoadVector(const ElasticLoads& loads) const {
        Eigen::VectorXd load = Eigen::VectorXd::Zero(unknowns_);
        const auto add = [&](int dof, double value) {
            if (dof >= 0)
                load[dof] += value;
        };
        for (int k = 1; k <= s_; ++k) {
            for (int j = 1; j < n_; ++j) {
                const double L = frame_.SpanLength[j], w = loads.BeamLoad[j][k];
                const NodeDofs left = Dofs(j, k), right = Dofs(j + 1, k);
                add(left.V, -w * L / 2);
                add(right.V, -w * L / 2);
                add(left.Rotation, -w * L * L / 12);
                add(right.Rotation, w * L * L / 12);
            }
            add(Dofs(1, k).U, loads.LateralLoad[k]);
        }
        return load;
    }

    // Solves with the factorisation Factorise left in the cache.
    Eigen::VectorXd Solve(const ElasticFactorCache& cache, const Eigen::VectorXd& load) const {
        return SolveChecked(cache.Factor, cache.Stiffness, load, frame_, sections_);
    }

private:
    // Adds a member's 6 x 6 stiffness on the displacements (u, v, rotation) of ends a and b,
    // where the displacement along the member's axis (0: u, 1: v) couples only with itself.
    // Which entries are added depends on the frame's shape alone, never on the values; only the
    // lower triangle is kept, as the factorisation reads no more.
    void add(const NodeDofs& a, const NodeDofs& b, const Matrix6& k, int axis) {
        const std::array<int, 6> dof{a.U, a.V, a.Rotation, b.U, b.V, b.Rotation};
        for (int p = 0; p < 6; ++p) {
            for (int q = 0; q < 6; ++q) {
                const bool axialP = p % 3 == axis, axialQ = q % 3 == axis;
                if (axialP != axialQ || (axialP && !sections_.AxialDeformation))
                    continue;
                if (dof[p] >= 0 && dof[q] >= 0 && dof[p] >= dof[q])
                    entries_.emplace_back(dof[p], dof[q], k[p][q]);
            }
        }
    }

    void addBeam(int j, int k) {
        const double L = frame_.SpanLength[j];
        // Axially rigid, both ends share one sway and the axial term drops out.
        const auto [c, a, b, d, e] = termsOf(sections_.E, sections_.BeamArea, sections_.BeamInertia,
                                             L, sections_.AxialDeformation);
        add(Dofs(j, k), Dofs(j + 1, k),
            {{{c, 0, 0, -c, 0, 0},
              {0, a, b, 0, -a, b},
              {0, b, d, 0, -b, e},
              {-c, 0, 0, c, 0, 0},
              {0, -a, -b, 0, a, -b},
              {0, b, e, 0, -b, d}}},
            0);
    }

    void addColumn(int i, int k) {
        const auto [c, a, b, d, e] =
            termsOf(sections_.E, sections_.ColumnArea, sections_.ColumnInertia,
                    frame_.StoreyHeight[k], sections_.AxialDeformation);
        // Bottom end first; the member's transverse axis is -X, hence the signs of b.
        add(Dofs(i, k + 1), Dofs(i, k),
            {{{a, 0, -b, -a, 0, -b},
              {0, c, 0, 0, -c, 0},
              {-b, 0, d, b, 0, e},
              {-a, 0, b, a, 0, b},
              {0, -c, 0, 0, c, 0},
              {-b, 0, e, b, 0, d}}},
            1);
    }

    const FrameModel& frame_;
    const ElasticSections& sections_;
    int n_;
    int s_;
    int unknowns_;
    std::vector<Eigen::Triplet<double>> entries_;
};

} // namespace kestrum
