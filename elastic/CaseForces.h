#pragma once

// Many load cases solved together for what an envelope of them needs: the members' end forces and
// the levels' sways, without the rest of ElasticResults. One factorisation serves every case; the
// cases' equations are solved side by side a block at a time, and each solution is checked as
// ElasticSolver::Solve checks its one (the equations' residual, the base's equilibrium, the
// double range), so a case gives the values SolveCases gives it.

#include "model/FrameModel.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kestrum {

// A beam's uniform load in a load case, kg/m, downward positive.
struct LoadOnBeam {
    int Span = 0;
    int Storey = 0;
    double W = 0;
};

// A load case listed by what it loads: most cases of a pattern envelope load one beam.
struct CaseLoads {
    std::vector<LoadOnBeam> BeamLoads; // each beam at most once, storeys from the top, spans
                                       // from the left, as ElasticLoads' grid is read
    EntryArray LateralLoad{};          // kg at node (1, k) of level k, positive to the right
};

// How many cases are solved side by side and handed over together (the last block may hold
// fewer): enough to share each pass over the factorisation, few enough that a block's unknowns
// stay in the processor's cache.
inline constexpr int CaseBlockSize = 32;

enum class BeamForce { MLeft, MRight, VLeft, VRight, T };
enum class ColumnForce { N, MTop, MBottom, V };
inline constexpr int BeamForceCount = 5;
inline constexpr int ColumnForceCount = 4;

// One level's forces in a block of consecutive cases: each quantity's values side by side, case
// FirstCase() + c at [c]. Meanings and signs as in ElasticResults.
class LevelForces {
public:
    LevelForces(int level, int axisCount, std::size_t firstCase, std::size_t caseCount,
                const double* rows, std::size_t rowLength)
        : level_(level), n_(axisCount), firstCase_(firstCase), caseCount_(caseCount), rows_(rows),
          rowLength_(rowLength) {}

    int Level() const { return level_; }
    std::size_t FirstCase() const { return firstCase_; }
    std::size_t CaseCount() const { return caseCount_; }

    std::span<const double> Beam(BeamForce force, int span) const {
        return row(BeamRow(force, span));
    }
    std::span<const double> Column(ColumnForce force, int line) const {
        return row(ColumnRow(force, line, n_));
    }
    std::span<const double> Sway() const { return row(SwayRow(n_)); }

    // Where each quantity lies among the rows of a level of a frame of n column lines.
    static int BeamRow(BeamForce force, int span) {
        return (span - 1) * BeamForceCount + static_cast<int>(force);
    }
    static int ColumnRow(ColumnForce force, int line, int n) {
        return (n - 1) * BeamForceCount + (line - 1) * ColumnForceCount + static_cast<int>(force);
    }
    static int SwayRow(int n) { return (n - 1) * BeamForceCount + n * ColumnForceCount; }
    static int RowCount(int n) { return SwayRow(n) + 1; }

private:
    std::span<const double> row(int r) const {
        return {rows_ + static_cast<std::size_t>(r) * rowLength_, caseCount_};
    }

    int level_;
    int n_;
    std::size_t firstCase_;
    std::size_t caseCount_;
    const double* rows_;
    std::size_t rowLength_;
};

} // namespace kestrum
