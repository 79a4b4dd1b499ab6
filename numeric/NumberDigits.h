#pragma once

// The digits of number text, apart from how they are laid out. Each has a quick way on one
// extended multiply or divide by an exact power of ten, and an exact way for what the quick way
// cannot decide; the two give the same digits.

#include "numeric/Extended.h"

#include <cstdint>
#include <optional>

namespace kestrum {

// |v| ≈ 0.D × 10^exponent, D holding 15 digits (trailing zeros included) in [10^14, 10^15).
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};

// The 15 significant digits of a finite, nonzero magnitude: its 18 leading digits rounded to
// nearest, then rounded to 15 by the 16th digit alone.
SignificantDigits FindDigits(Extended magnitude);

// The same from the magnitude times a power of ten rounded once, for magnitudes from about 1E-10
// up to 1E18; nothing outside that range or where the digits past the 15th are so close to 500
// that the rounding cannot decide.
std::optional<SignificantDigits> QuickDigits(Extended magnitude);

// The same from the exact leading digits.
SignificantDigits ExactDigits(Extended magnitude);

// Powers of ten up to this one are exact in the extended format (5^27 < 2^64).
inline constexpr int MaxExactPowerOfTen = 27;

// digits × 10^scale for |scale| <= MaxExactPowerOfTen, correctly rounded: both factors are exact,
// so one multiply or divide rounds once.
Extended QuickDecimalValue(std::uint64_t digits, int scale);

} // namespace kestrum
