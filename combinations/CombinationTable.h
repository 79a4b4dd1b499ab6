#pragma once

// The combinations' comparison as rows of a table, for one combination or for the envelope of
// all: per storey from the top, the beams left to right then the column lines, each with its
// quantities in order. Also as CSV and as the worst ratio of each kind in words.

#include "combinations/CombinationAnalysis.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrum {

// What the table shows for the envelope of all combinations in place of one combination's index.
inline constexpr int AllCombinations = -1;

// One member's quantity: its approximate value, the pattern envelope's bounds, the ratio of the
// approximate value to the bound on its side, and the governing combination (an index in the
// list, -1 with none). For one combination, its values. For the envelope of all: the approximate
// value of the largest size over the combinations, the bounds over all combinations, compared by
// the same rules, and the combination that gives the bound compared.
struct CombinationRow {
    int Storey;
    std::string Member;   // "beam 1-2", "column 3"
    std::string Quantity; // "Left end moment", ...
    bool IsMoment;        // in kg·m, else a force in kg
    double Approximate;
    double ElasticMax;
    double ElasticMin;
    std::optional<double> Ratio;
    int Governing;
};

std::vector<CombinationRow> CombinationRows(const CombinationAnalysis& analysis, int combination);

// The lowest ratio of each kind, one line a kind: "Beam end moments: approximate as low as 0.48
// of elastic (-720 / -1500.4), beam 1-2, storey 1, in 1.35G + 1.5Q", or "<kind>: no ratio".
// Second of each pair: whether that ratio is below UnsafeRatio.
std::vector<std::pair<std::string, bool>>
CombinationWorstRatios(const CombinationAnalysis& analysis,
                       std::span<const LoadCombination> combinations, int combination, char mark);

// "Beam end moments", "Span moments", "Beam shears", "Column axial forces",
// "Column end moments", "Column shears".
const char* CombinedKindName(CombinedKind kind);

// Comma-separated text, a heading line then one line a row, numbers as the shortest text that
// reads back to the same double, an empty ratio where there is none, the governing combination by
// name; texts quoted as in every CSV of the program (AppendCsvField).
std::string CombinationCsv(const std::vector<CombinationRow>& rows,
                           std::span<const LoadCombination> combinations);

} // namespace kestrum
