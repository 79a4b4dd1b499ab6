#pragma once

// The 80-bit extended format as stored: a 64-bit significand with an explicit integer bit, and
// the sign above a 15-bit exponent biased by 16383. Exponent 0 holds zeros and subnormals
// (value = significand × 2^-16445), exponent 0x7fff infinities and NaNs.

#include <cstdint>

namespace kestrum {

struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;

    constexpr bool Negative() const { return (signAndExponent & 0x8000) != 0; }
    constexpr int BiasedExponent() const { return signAndExponent & 0x7fff; }
    constexpr bool Special() const { return BiasedExponent() == 0x7fff; }
    constexpr bool IsNaN() const { return Special() && (significand << 1) != 0; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand == 0; }
    // For finite values: |value| = significand × 2^Exponent().
    constexpr int Exponent() const {
        return (BiasedExponent() == 0 ? 1 : BiasedExponent()) - ExponentBias - 63;
    }

    // The integer part of a finite value within the int64 range.
    constexpr std::int64_t TruncatedToInt64() const {
        const int exponent = Exponent();
        const std::uint64_t magnitude = exponent >= 0    ? significand << exponent
                                        : exponent > -64 ? significand >> -exponent
                                                         : 0;
        return static_cast<std::int64_t>(Negative() ? 0 - magnitude : magnitude);
    }

    static constexpr int ExponentBias = 16383;
    static constexpr int MaxBiasedExponent = 0x7fff;
    // The exponent of the last significand bit of a subnormal.
    static constexpr int MinExponent = 1 - ExponentBias - 63;
};

} // namespace kestrum
