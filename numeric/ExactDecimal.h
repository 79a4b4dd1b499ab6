#pragma once

// Exact conversions between decimal digits and the extended format, on big integers: slow, but
// right for every value of the format. Number text takes them where its quicker ways cannot
// decide.

#include "numeric/Extended.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrum {

// |v| ≈ 0.d1…d18 × 10^exponent, digits holding d1…d18 as an integer in [10^17, 10^18).
struct LeadingDigits {
    std::uint64_t digits;
    int exponent;
};

// The 18 leading digits of significand × 2^exponent (significand not zero), rounded to nearest
// with ties to even.
LeadingDigits ExactLeadingDigits(std::uint64_t significand, int exponent);

// The decimal digits × 10^scale rounded to nearest, ties to even, into the extended format: a
// subnormal or zero below its range, nothing beyond it.
std::optional<Extended> ExactDecimalValue(std::string_view digits, int scale);

} // namespace kestrum
