#include "elastic/ElasticSolver.h"

#include "elastic/CheckedSolve.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <array>
#include <string>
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

namespace {

[[noreturn]] void throwOutside(const std::string& what, double value, const std::string& unit,
                               const std::string& rule) {
    throw ElasticDomainError("Elastic check: " + what + " is " + FormatNumber(value) + unit + "; " +
                             rule);
}

void checkSection(const char* name, double value, const char* unit) {
    if (!(value > 0))
        throwOutside(name, value, unit, "every section value must be greater than 0.");
}

// Equation numbers of a node's displacements; -1 where the displacement is held (the base, and
// in the axially rigid variant every v) or shared (u of a level in that variant).
struct NodeDofs {
    int U = -1;
    int V = -1;
    int Rotation = -1;
};

using Matrix6 = std::array<std::array<double, 6>, 6>;

// The stiffness terms of a prismatic member of the given length: axial c (0 when members keep
// their length), transverse a, coupling b, rotational d at the near and e at the far end.
struct MemberTerms {
    double c, a, b, d, e;
};
MemberTerms termsOf(double E, double A, double I, double length, bool axial) {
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

struct Displacement {
    double U = 0;
    double V = 0;
    double Rotation = 0;
};

Displacement displacementOf(const StiffnessSystem& system, const Eigen::VectorXd& x, int i, int k) {
    const NodeDofs dofs = system.Dofs(i, k);
    auto value = [&](int dof) { return dof >= 0 ? x[dof] : 0.0; };
    return {value(dofs.U), value(dofs.V), value(dofs.Rotation)};
}

// Moments along a uniformly loaded span from its end moments (sagging positive).
void fillSpanMoments(ElasticBeam& beam, double w, double L) {
    const double ml = beam.MLeft, mr = beam.MRight;
    beam.MMid = (ml + mr) / 2 + w * L * L / 8;
    beam.VLeft = w * L / 2 + (mr - ml) / L;
    beam.VRight = w * L - beam.VLeft;
    beam.MMaxPos = std::max(ml, mr);
    beam.MMin = std::min(ml, mr);
    if (w == 0)
        return;
    const double x = L / 2 + (mr - ml) / (w * L);
    if (x > 0 && x < L) {
        const double stationary =
            (ml + mr) / 2 + w * L * L / 8 + (mr - ml) * (mr - ml) / (2 * w * L * L);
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
            const double stiffness = E * sections.BeamInertia / L;
            const double chord = 6 * (b.V - a.V) / L;
            ElasticBeam& beam = r.Beam[j][k];
            beam.MLeft = -(stiffness * (4 * a.Rotation + 2 * b.Rotation - chord) + w * L * L / 12);
            beam.MRight = stiffness * (2 * a.Rotation + 4 * b.Rotation - chord) - w * L * L / 12;
            fillSpanMoments(beam, w, L);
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
            column.MTop = -stiffness * (4 * t.Rotation + 2 * b.Rotation + drift);
            column.MBottom = stiffness * (2 * t.Rotation + 4 * b.Rotation + drift);
            column.V = (column.MTop - column.MBottom) / h;
            if (sections.AxialDeformation)
                column.N = E * sections.ColumnArea / h * (b.V - t.V);
            r.Node[i][k] = {t.U, t.V, t.Rotation, 0};
        }
    }
}

// Members that cannot strain carry the axial forces that the joints' equilibrium leaves them:
// columns from the top down, beams from the left end of each level, where the lateral force acts.
void fillRigidAxialForces(int n, int s, const ElasticLoads& loads, ElasticResults& r) {
    for (int k = 1; k <= s; ++k) {
        for (int i = 1; i <= n; ++i) {
            double N = k > 1 ? r.Column[i][k - 1].N : 0;
            if (i < n)
                N += r.Beam[i][k].VLeft;
            if (i > 1)
                N += r.Beam[i - 1][k].VRight;
            r.Column[i][k].N = N;
        }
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
    system.Factorise(*cache_);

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
    const std::array cases{BeamLoadsOf(frame), LateralLoadsOf(frame)};
    std::vector<ElasticResults> r = solver.SolveCases(frame, sections, cases);
    return {std::move(r[0]), std::move(r[1])};
}

} // namespace kestrum
