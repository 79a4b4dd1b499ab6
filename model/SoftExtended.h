#pragma once

// The extended format in software, for platforms whose long double is not the x87 format: the
// same values, and every operation rounded to nearest with ties to even exactly as the x87 does
// it, subnormals and signed zeros included. Errors are not signalled: an invalid operation gives
// a NaN, a division by zero or an overflow an infinity, as the x87 does with exceptions masked.

#include "model/ExtendedBits.h"

#include <bit>
#include <concepts>
#include <cstdint>

namespace kestrum {

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(double d) : bits_(FromDouble(std::bit_cast<std::uint64_t>(d))) {}
    // Exact for every integer of up to 64 bits.
    template <std::integral I>
    constexpr SoftExtended(I n)
        : bits_(FromInteger(n < 0, n < 0 ? 0 - static_cast<std::uint64_t>(n)
                                         : static_cast<std::uint64_t>(n))) {}

    static constexpr SoftExtended FromBits(ExtendedBits bits) {
        SoftExtended v;
        v.bits_ = bits;
        return v;
    }
    constexpr ExtendedBits Bits() const { return bits_; }

    // Rounded to nearest, ties to even; beyond the double range an infinity.
    double ToDouble() const;
    // The nearest integer, ties to even.
    SoftExtended RoundedToInteger() const;
    // The integer part of a value within the int64 range.
    std::int64_t TruncatedToInt64() const;

    constexpr SoftExtended operator-() const {
        SoftExtended v = *this;
        v.bits_.signAndExponent ^= 0x8000;
        return v;
    }
    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    // Ordered comparisons are false and == is false when either side is a NaN; -0 == +0.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator<=(SoftExtended a, SoftExtended b);
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

private:
    static constexpr ExtendedBits FromInteger(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0)
            return {};
        const int zeros = std::countl_zero(magnitude);
        return {magnitude << zeros,
                static_cast<std::uint16_t>((negative ? 0x8000 : 0) + ExtendedBits::ExponentBias +
                                           63 - zeros)};
    }

    static constexpr ExtendedBits FromDouble(std::uint64_t d) {
        const auto sign = static_cast<std::uint16_t>(d >> 48 & 0x8000);
        const int exponent = static_cast<int>(d >> 52 & 0x7ff);
        const std::uint64_t fraction = d & ((std::uint64_t(1) << 52) - 1);
        constexpr std::uint64_t integerBit = std::uint64_t(1) << 63;
        if (exponent == 0x7ff) // an infinity, or a NaN made quiet
            return {integerBit | (fraction != 0 ? std::uint64_t(1) << 62 : 0) | fraction << 11,
                    static_cast<std::uint16_t>(sign | 0x7fff)};
        if (exponent != 0)
            return {
                integerBit | fraction << 11,
                static_cast<std::uint16_t>(sign | (exponent - 1023 + ExtendedBits::ExponentBias))};
        if (fraction == 0)
            return {0, sign};
        // A subnormal double is a normal extended value: fraction × 2^-1074.
        const int zeros = std::countl_zero(fraction);
        return {fraction << zeros, static_cast<std::uint16_t>(
                                       sign | (63 - zeros - 1074 + ExtendedBits::ExponentBias))};
    }

    ExtendedBits bits_;
};

} // namespace kestrum
