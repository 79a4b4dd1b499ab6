/*
 * Computes member forces and sways for many load cases on a single factorisation of the frame's
 * stiffness. Cases are taken in blocks: the loads become right-hand sides, one substitution solves
 * them together, and each case's residual is checked before its displacements are used. Forces are
 * then derived storey by storey from the top and passed to the caller's callback, with the lowest
 * storey first compared with the loads on the base. Matrix rows are unknowns or force quantities
 * and columns are cases, and the solver's buffers are reused from block to block.
 */
#include "elastic/CaseForces.h"

#include "elastic/ElasticSolver.h"
#include "elastic/StiffnessSystem.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrum {

namespace {

// Each unknown's values in all cases of a block side by side, so that every step of a solve is
// one pass over the factor with a short vector operation per entry.
constexpr int BlockCases = CaseBlockSize;

using Rows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Row = Eigen::Array<double, BlockCases, 1>;
using RowMap = Eigen::Map<const Row>;
using RowOut = Eigen::Map<Row>;

// What the base carries in one case, as LoadsOnTheBase gives it for the same loads.
BaseLoad loadsOnTheBase(const FrameModel& frame, const CaseLoads& loads) {
    // Magnitude adds absolute values, so loads that cancel still give a scale to judge errors by:
    // lateral loads of 10 and -10 give Rightward 0 but Magnitude 20.
    BaseLoad load;
    for (const LoadOnBeam& b : loads.BeamLoads) {
        const double W = b.W * frame.SpanLength[b.Span];
        load.Downward += W;
        load.Magnitude += std::abs(W);
    }
    for (int k = 1; k <= frame.StoreyCount; ++k) {
        load.Rightward += loads.LateralLoad[k];
        load.Magnitude += std::abs(loads.LateralLoad[k]);
    }
    return load;
}

// Keeps references to the frame, sections, system and cache, which must outlive it. Each Solve
// replaces the block and its displacements, so HandOver has to follow before the next Solve.
class BlockSolver {
public:
    BlockSolver(const FrameModel& frame, const ElasticSections& sections,
                const StiffnessSystem& system, const ElasticFactorCache& cache)
        : frame_(frame), sections_(sections), system_(system), cache_(cache),
          unknowns_(system.Unknowns()), load_(unknowns_, BlockCases), x_(unknowns_, BlockCases),
          zero_(Row::Zero()) {
        // An empty permutation means the factor kept the system's own order, so each unknown then
        // maps to itself. load_ and x_ are in the factor's order, and an unknown's number must
        // pass through position_ before it indexes them.
        const auto& order = cache.Factor.permutationP().indices();
        position_.resize(static_cast<std::size_t>(unknowns_));
        for (int d = 0; d < unknowns_; ++d)
            position_[d] = order.size() > 0 ? order[d] : d;
        const int rows = LevelForces::RowCount(frame.AxisCount);
        for (Rows& level : levels_)
            level.resize(rows, BlockCases);
    }

    void Solve(std::span<const CaseLoads> block) {
        block_ = block;
        fillLoads();
        // The substitution works in place, and load_ must survive it for the residual check.
        x_ = load_;
        substitute();
        checkResiduals();
    }

    // Levels from the top, each after the one above, which the axially rigid variant's axial
    // forces start from.
    void HandOver(std::size_t firstCase, const std::function<void(const LevelForces&)>& take) {
        for (int k = 1; k <= frame_.StoreyCount; ++k) {
            // Two buffers suffice because a level needs just the one above: level 1 fills buffer
            // 1, level 2 buffer 0, level 3 buffer 1 again. At level 1 the other buffer holds old
            // values, which the k > 1 tests keep from being read.
            Rows& level = levels_[k % 2];
            const Rows& above = levels_[(k + 1) % 2];
            fillLevel(k, level, above);
            // Tests the whole block, so one overflowing case stops the hand-over for the others
            // too. The levels above have already gone to take by then.
            if (!level.allFinite())
                throw OverflowError();
            if (k == frame_.StoreyCount)
                checkBaseEquilibrium(level);
            take(LevelForces(k, frame_.AxisCount, firstCase, block_.size(), level.data(),
                             BlockCases));
        }
    }

private:
    // The joints' loads as StiffnessSystem::LoadVector adds them, in the factor's order.
    void fillLoads() {
        // Clears every column, so those beyond a short last block are solved for zero load instead
        // of keeping the previous block's values.
        load_.setZero();
        for (std::size_t c = 0; c < block_.size(); ++c) {
            // A negative number marks a displacement that is not an unknown, so its load is
            // dropped here.
            const auto add = [&](int dof, double value) {
                if (dof >= 0)
                    load_(position_[dof], static_cast<Eigen::Index>(c)) += value;
            };
            for (const LoadOnBeam& b : block_[c].BeamLoads) {
                const double L = frame_.SpanLength[b.Span], w = b.W;
                const NodeDofs left = system_.Dofs(b.Span, b.Storey);
                const NodeDofs right = system_.Dofs(b.Span + 1, b.Storey);
                // A downward load acts on the joints as half its total each and as opposite
                // fixed-end moments: w = 12 on L = 2 gives -12 at both ends, with rotations loaded
                // by -4 and 4.
                add(left.V, -w * L / 2);
                add(right.V, -w * L / 2);
                add(left.Rotation, -w * L * L / 12);
                add(right.Rotation, w * L * L / 12);
            }
            for (int k = 1; k <= frame_.StoreyCount; ++k)
                add(system_.Dofs(1, k).U, block_[c].LateralLoad[k]);
        }
    }

    // L D L' x = load, in the order and with the operations of the factorisation's own solve, so
    // that each case's solution is the one it gives.
    void substitute() {
        // L has an implied unit diagonal, so the loops use just the entries below it. The forward
        // pass takes each finished row out of the rows below.
        const StiffnessMatrix& L = cache_.Factor.matrixL().nestedExpression();
        const auto& D = cache_.Factor.vectorD();
        const auto row = [&](Eigen::Index i) { return RowOut(x_.row(i).data()); };
        for (int i = 0; i < unknowns_; ++i) {
            const RowOut xi = row(i);
            for (StiffnessMatrix::InnerIterator it(L, i); it; ++it)
                if (it.index() > i)
                    row(it.index()) -= it.value() * xi;
        }
        for (int i = 0; i < unknowns_; ++i)
            row(i) *= 1.0 / D[i];
        // Runs from the last unknown up, so the rows it subtracts are already final. Column i of L
        // serves as row i of L'.
        for (int i = unknowns_ - 1; i >= 0; --i) {
            RowOut xi = row(i);
            for (StiffnessMatrix::InnerIterator it(L, i); it; ++it)
                if (it.index() > i)
                    xi -= it.value() * row(it.index());
        }
    }

    // Each case's miss of its equations against its largest load, as RelativeResidual measures
    // it; a case beyond the bound, or not finite, is solved again alone as SolveCases solves it,
    // refined or refused there.
    void checkResiduals() {
        Rows product = Rows::Zero(unknowns_, BlockCases);
        const StiffnessMatrix& K = cache_.Stiffness;
        for (int column = 0; column < K.outerSize(); ++column) {
            for (StiffnessMatrix::InnerIterator it(K, column); it; ++it) {
                const int r = position_[it.row()], c = position_[column];
                // Each off-diagonal entry is applied a second time with row and column exchanged,
                // so the stiffness must store one triangle only. The diagonal is its own mirror
                // and counts once.
                product.row(r) += it.value() * x_.row(c);
                if (r != c)
                    product.row(c) += it.value() * x_.row(r);
            }
        }
        Row scale = Row::Zero();
        Row miss = Row::Zero();
        Row total = Row::Zero(); // not finite with a fault
        for (int p = 0; p < unknowns_; ++p) {
            const RowMap load(load_.row(p).data());
            const Row missed = (load - RowMap(product.row(p).data())).abs();
            scale = scale.max(load.abs());
            miss = miss.max(missed);
            // A maximum can lose a NaN, but a sum carries it on, so total reveals a value that
            // miss might hide.
            total += missed + RowMap(x_.row(p).data()).abs();
        }
        for (std::size_t c = 0; c < block_.size(); ++c)
            if (!std::isfinite(total[c]) || !(miss[c] <= SolveErrorBound * scale[c]))
                solveAlone(static_cast<Eigen::Index>(c));
    }

    void solveAlone(Eigen::Index c) {
        Eigen::VectorXd load(unknowns_);
        // SolveChecked works in the system's own order, so the load is permuted back for it and
        // the solution permuted again on return. Only column c changes, and the block's other
        // cases keep their values.
        for (int d = 0; d < unknowns_; ++d)
            load[d] = load_(position_[d], c);
        const Eigen::VectorXd x =
            SolveChecked(cache_.Factor, cache_.Stiffness, load, frame_, sections_);
        for (int d = 0; d < unknowns_; ++d)
            x_(position_[d], c) = x[d];
    }

    RowMap displacement(int dof) const {
        // A displacement that is not an unknown reads as a row of zeros, so the force formulas
        // need no special case. The result is a view, not a copy, and changes with the next Solve.
        return RowMap(dof >= 0 ? x_.row(position_[dof]).data() : zero_.data());
    }

    // A quantity's row in a level's rows.
    static RowOut beamRow(Rows& level, BeamForce force, int span) {
        return RowOut(level.row(LevelForces::BeamRow(force, span)).data());
    }
    RowOut columnRow(Rows& level, ColumnForce force, int line) const {
        return RowOut(level.row(LevelForces::ColumnRow(force, line, frame_.AxisCount)).data());
    }
    RowMap columnRow(const Rows& level, ColumnForce force, int line) const {
        return RowMap(level.row(LevelForces::ColumnRow(force, line, frame_.AxisCount)).data());
    }

    // The level's rows as fillMembers, fillRigidAxialForces and fillNodesAndSway give each case's
    // values: the beams' load terms are zero but in the cases that load them, which are set apart.
    void fillLevel(int k, Rows& level, const Rows& above) const {
        const int n = frame_.AxisCount;
        const double E = sections_.E;
        const bool axial = sections_.AxialDeformation;
        for (int j = 1; j < n; ++j) {
            const double L = frame_.SpanLength[j];
            const double stiffness = E * sections_.BeamInertia / L;
            const NodeDofs a = system_.Dofs(j, k), b = system_.Dofs(j + 1, k);
            // The chord's own rotation causes no bending: if both joints turn by r and the beam
            // turns with them, chord is 6r and 4r + 2r - 6r leaves zero moment.
            const Row chord = 6 * (displacement(b.V) - displacement(a.V)) / L;
            const RowMap ra = displacement(a.Rotation), rb = displacement(b.Rotation);
            RowOut ml = beamRow(level, BeamForce::MLeft, j);
            RowOut mr = beamRow(level, BeamForce::MRight, j);
            RowOut vl = beamRow(level, BeamForce::VLeft, j);
            ml = -(stiffness * (4 * ra + 2 * rb - chord));
            mr = stiffness * (2 * ra + 4 * rb - chord);
            // With no load along the beam the shear is constant, so the end moments give it and
            // the right end has its opposite. Beams that carry load get their values replaced
            // below.
            vl = (mr - ml) / L;
            beamRow(level, BeamForce::VRight, j) = -vl;
            if (axial)
                beamRow(level, BeamForce::T, j) =
                    E * sections_.BeamArea / L * (displacement(b.U) - displacement(a.U));
        }
        // Must come before the rigid axial forces, which add up the beams' end shears, including
        // those of loaded beams.
        fillLoadedBeams(k, level);
        for (int i = 1; i <= n; ++i) {
            const double h = frame_.StoreyHeight[k];
            const double stiffness = E * sections_.ColumnInertia / h;
            const NodeDofs t = system_.Dofs(i, k), b = system_.Dofs(i, k + 1);
            // Levels count downward, so k is the column's top joint and k + 1 its bottom. A top
            // moving right makes drift positive and V negative, while a top moving down gives
            // positive N, which is compression.
            const Row drift = 6 * (displacement(t.U) - displacement(b.U)) / h;
            const RowMap rt = displacement(t.Rotation), rb = displacement(b.Rotation);
            RowOut top = columnRow(level, ColumnForce::MTop, i);
            RowOut bottom = columnRow(level, ColumnForce::MBottom, i);
            top = -stiffness * (4 * rt + 2 * rb + drift);
            bottom = stiffness * (2 * rt + 4 * rb + drift);
            columnRow(level, ColumnForce::V, i) = (top - bottom) / h;
            if (axial)
                columnRow(level, ColumnForce::N, i) =
                    E * sections_.ColumnArea / h * (displacement(b.V) - displacement(t.V));
        }
        // Without axial deformation the displacements say nothing about axial forces, so these
        // come from joint equilibrium, using the shears already in this level.
        if (!axial)
            fillRigidAxialForces(k, level, above);
        RowOut sway(level.row(LevelForces::SwayRow(n)).data());
        sway.setZero();
        for (int i = 1; i <= n; ++i)
            sway += displacement(system_.Dofs(i, k).U);
        // The sway is the mean horizontal displacement of the level's joints over the column
        // lines.
        sway /= static_cast<double>(n);
    }

    void fillLoadedBeams(int k, Rows& level) const {
        for (std::size_t c = 0; c < block_.size(); ++c) {
            const auto e = static_cast<Eigen::Index>(c);
            const auto at = [&](int dof) { return dof >= 0 ? x_(position_[dof], e) : 0.0; };
            const auto node = [&](int i) {
                const NodeDofs d = system_.Dofs(i, k);
                return Displacement{at(d.U), at(d.V), at(d.Rotation)};
            };
            for (const LoadOnBeam& b : block_[c].BeamLoads) {
                if (b.Storey != k)
                    continue;
                const double L = frame_.SpanLength[b.Span];
                // Computes the end forces afresh, load included, and overwrites the unloaded
                // values in this case's column alone. Being replaced and not summed, they hold for
                // one load entry per beam in a case.
                const BeamEndForces ends = BeamEndForcesOf(sections_.E * sections_.BeamInertia / L,
                                                           L, b.W, node(b.Span), node(b.Span + 1));
                const auto set = [&](BeamForce force, double value) {
                    level(LevelForces::BeamRow(force, b.Span), e) = value;
                };
                set(BeamForce::MLeft, ends.MLeft);
                set(BeamForce::MRight, ends.MRight);
                set(BeamForce::VLeft, ends.VLeft);
                set(BeamForce::VRight, ends.VRight);
            }
        }
    }

    void fillRigidAxialForces(int k, Rows& level, const Rows& above) const {
        const int n = frame_.AxisCount;
        const auto beam = [&](BeamForce force, int span) {
            return RowMap(level.row(LevelForces::BeamRow(force, span)).data());
        };
        for (int i = 1; i <= n; ++i) {
            // A column carries what the one above brings plus the end shears of the beams beside
            // it. An unloaded beam with VLeft = 5 has VRight = -5, so it adds 5 to its left column
            // and takes 5 from its right.
            RowOut N = columnRow(level, ColumnForce::N, i);
            if (k > 1)
                N = columnRow(above, ColumnForce::N, i);
            else
                N.setZero();
            if (i < n)
                N += beam(BeamForce::VLeft, i);
            if (i > 1)
                N += beam(BeamForce::VRight, i - 1);
        }
        Row T = Row::Zero();
        for (std::size_t c = 0; c < block_.size(); ++c)
            T[static_cast<Eigen::Index>(c)] = -block_[c].LateralLoad[k];
        for (int i = 1; i < n; ++i) {
            // as_const selects the read-only overload, as the shears are just read here.
            const RowMap V = columnRow(std::as_const(level), ColumnForce::V, i);
            if (k > 1)
                T += -V + columnRow(above, ColumnForce::V, i);
            else
                T += -V;
            beamRow(level, BeamForce::T, i) = T;
        }
    }

    void checkBaseEquilibrium(const Rows& level) const {
        Row upward = Row::Zero();
        Row rightward = Row::Zero();
        for (int i = 1; i <= frame_.AxisCount; ++i) {
            upward += columnRow(level, ColumnForce::N, i);
            rightward += columnRow(level, ColumnForce::V, i);
        }
        for (std::size_t c = 0; c < block_.size(); ++c) {
            const BaseLoad load = loadsOnTheBase(frame_, block_[c]);
            const auto e = static_cast<Eigen::Index>(c);
            // The columns' N adds up to the downward load, but their V is negative under a
            // rightward load, so that sum is added and not subtracted. An unloaded case passes
            // with a miss of zero, since the test is strict.
            const double miss = std::max(std::abs(upward[e] - load.Downward),
                                         std::abs(rightward[e] + load.Rightward));
            if (miss > SolveErrorBound * load.Magnitude)
                ThrowOutOfProportion(frame_, sections_);
        }
    }

    const FrameModel& frame_;
    const ElasticSections& sections_;
    const StiffnessSystem& system_;
    const ElasticFactorCache& cache_;
    int unknowns_;
    std::vector<int> position_; // of each unknown in the factor's order
    std::span<const CaseLoads> block_;
    Rows load_;
    Rows x_;
    std::array<Rows, 2> levels_;
    Row zero_;
};

} // namespace

void ElasticSolver::SolveForces(const FrameModel& frame, const ElasticSections& sections,
                                std::span<const CaseLoads> cases,
                                const std::function<void(const LevelForces&)>& take) {
    CheckElasticDomain(frame, sections);
    StiffnessSystem system(frame, sections);
    system.Assemble();
    // Needs the assembled matrix, and must precede the BlockSolver, whose constructor reads the
    // factor's permutation.
    system.Factorise(*cache_);
    BlockSolver solver(frame, sections, system, *cache_);
    const std::size_t block = CaseBlockSize;
    // If the block size were 4, ten cases would go as 4, 4 and 2, with first at 0, 4 and 8. take
    // receives all levels of one block before the next block is solved, and with no cases it is
    // not called.
    for (std::size_t first = 0; first < cases.size(); first += block) {
        solver.Solve(cases.subspan(first, std::min(block, cases.size() - first)));
        solver.HandOver(first, take);
    }
}

} // namespace kestrum
