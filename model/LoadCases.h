#pragma once

// The load cases beside the beam loads G (FrameModel::BeamLoad): the imposed loads Q
// (FrameModel::ImposedLoad) and the lateral forces W (FrameModel::LateralLoad); the combinations
// that factor them, the two preset lists, and which quick method takes the lateral forces.

#include "numeric/Errors.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrum {

// The quick method for the lateral forces: the portal or the cantilever method.
enum class LateralMethod { Portal, Cantilever };

// γG·G + γQ·Q + γW·W, named as the user reads it.
struct LoadCombination {
    std::string Name;
    double G = 0; // γG, 0 or more
    double Q = 0; // γQ, 0 or more
    double W = 0; // γW, either sign: negative for forces from the right
    bool operator==(const LoadCombination&) const = default;
};

// The most combinations a frame has.
inline constexpr int MaxCombinations = 50;

// EN 1990, eq. 6.10 with ψ0 = 0.7 for Q and 0.6 for W: what a new frame starts with.
std::vector<LoadCombination> En1990Combinations();

// ASCE 7 strength design, the basic combinations (D, L, W for G, Q, W).
std::vector<LoadCombination> Asce7Combinations();

// What makes a list of combinations unusable: combination Index (from 1), its Member ("name",
// "G", "Q") and the reason, e.g. {2, "G", "must be 0 or more"}.
struct CombinationFault {
    std::size_t Index = 0;
    std::string Member;
    std::string Reason;
};

// The first fault: an empty name, a name used before, or γG or γQ below 0 (or not a number).
std::optional<CombinationFault> FindCombinationFault(std::span<const LoadCombination> list);

// A list of combinations that cannot be used, named in the message.
class CombinationError : public KestrumError {
public:
    using KestrumError::KestrumError;
};

// Throws CombinationError for more than MaxCombinations, "a frame has at most 50 combinations",
// or for the first fault, "combination 2, G: must be 0 or more".
void CheckCombinations(std::span<const LoadCombination> list);

} // namespace kestrum
