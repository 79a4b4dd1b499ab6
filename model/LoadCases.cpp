/*
 * Supplies two ready-made lists of load combinations and validates any list. The search returns
 * the first fault as data, and the check turns it into an exception whose message names the
 * combination by its 1-based number.
 */
#include "model/LoadCases.h"

#include "numeric/NumberText.h"

#include <algorithm>

namespace kestrum {

// The numbers after each name are the factors of G, Q and W in that order. W comes with both
// signs, since the lateral load may act either way.
std::vector<LoadCombination> En1990Combinations() {
    return {
        {"1.35G + 1.5Q", 1.35, 1.5, 0},
        {"1.35G + 1.5Q + 0.9W", 1.35, 1.5, 0.9},
        {"1.35G + 1.5Q - 0.9W", 1.35, 1.5, -0.9},
        {"1.35G + 1.05Q + 1.5W", 1.35, 1.05, 1.5},
        {"1.35G + 1.05Q - 1.5W", 1.35, 1.05, -1.5},
        {"1.0G + 1.5W", 1, 0, 1.5},
        {"1.0G - 1.5W", 1, 0, -1.5},
    };
}

// D takes the place of G here, and L that of Q.
std::vector<LoadCombination> Asce7Combinations() {
    return {
        {"1.4D", 1.4, 0, 0},
        {"1.2D + 1.6L", 1.2, 1.6, 0},
        {"1.2D + 1.0W + L", 1.2, 1, 1},
        {"1.2D - 1.0W + L", 1.2, 1, -1},
        {"0.9D + 1.0W", 0.9, 0, 1},
        {"0.9D - 1.0W", 0.9, 0, -1},
    };
}

std::optional<CombinationFault> FindCombinationFault(std::span<const LoadCombination> list) {
    for (std::size_t c = 0; c < list.size(); ++c) {
        const LoadCombination& combination = list[c];
        if (combination.Name.empty())
            return CombinationFault{c + 1, "name", "must not be empty"};
        // Only earlier entries are searched, so a repeated name is reported at its later use: for
        // A, B, A the fault has Index 3 and names combination 1.
        const auto before = std::find_if(
            list.begin(), list.begin() + static_cast<long>(c),
            [&](const LoadCombination& other) { return other.Name == combination.Name; });
        if (before != list.begin() + static_cast<long>(c))
            return CombinationFault{c + 1, "name",
                                    "is also the name of combination " +
                                        FormatInteger(static_cast<int>(before - list.begin()) + 1)};
        // Loads are factored up or left out, never reversed: with γQ < 0 the pattern sums'
        // largest value would be the smallest.
        if (!(combination.G >= 0))
            return CombinationFault{c + 1, "G", "must be 0 or more"};
        // Negated like the test of G, so that NaN is refused too. The W factor is not tested,
        // because a negative one is valid.
        if (!(combination.Q >= 0))
            return CombinationFault{c + 1, "Q", "must be 0 or more"};
    }
    return std::nullopt;
}

// An empty list passes. The size is tested first, so an overlong list is refused for its length
// whatever its entries hold.
void CheckCombinations(std::span<const LoadCombination> list) {
    if (list.size() > static_cast<std::size_t>(MaxCombinations))
        throw CombinationError("a frame has at most " + FormatInteger(MaxCombinations) +
                               " combinations");
    if (const std::optional<CombinationFault> fault = FindCombinationFault(list))
        throw CombinationError("combination " + FormatInteger(static_cast<int>(fault->Index)) +
                               ", " + fault->Member + ": " + fault->Reason);
}

} // namespace kestrum
