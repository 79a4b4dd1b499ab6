#pragma once

// The extended format in software, for platforms whose long double is not the x87 format: the
// same values, and every operation rounded to nearest with ties to even exactly as the x87 does
// it, subnormals and signed zeros included. Errors are not signalled: an invalid operation gives
// a NaN, a division by zero or an overflow an infinity, as the x87 does with exceptions masked.

#include "numeric/ExtendedBits.h"
#include "numeric/Wide.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <utility>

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
    double ToDouble() const {
        // Inline for normal doubles, the usual case; the rest out of line.
        const int exponent = bits_.BiasedExponent() - ExtendedBits::ExponentBias;
        if (exponent < -1022 || exponent > 1023)
            return ToDoubleInGeneral();
        std::uint64_t kept = bits_.significand >> 11;
        const std::uint64_t rest = bits_.significand & 0x7ff;
        kept += rest > 0x400 || (rest == 0x400 && (kept & 1) != 0);
        const int biased = exponent + 1023 + static_cast<int>(kept >> 53);
        if (biased >= 0x7ff)
            return ToDoubleInGeneral();
        return std::bit_cast<double>(std::uint64_t(bits_.Negative()) << 63 |
                                     std::uint64_t(biased) << 52 |
                                     (kept & ((std::uint64_t(1) << 52) - 1)));
    }
    // The nearest integer, ties to even.
    SoftExtended RoundedToInteger() const;
    // The integer part of a value within the int64 range.
    std::int64_t TruncatedToInt64() const { return bits_.TruncatedToInt64(); }
    // The nearest integer within the int64 range, ties to even.
    std::int64_t RoundedToInt64() const { return RoundedToInteger().TruncatedToInt64(); }
    constexpr SoftExtended Abs() const {
        SoftExtended v = *this;
        v.bits_.signAndExponent &= 0x7fff;
        return v;
    }

    constexpr SoftExtended operator-() const {
        SoftExtended v = *this;
        v.bits_.signAndExponent ^= 0x8000;
        return v;
    }
    friend SoftExtended operator+(SoftExtended a, SoftExtended b) {
        return AddOrSubtract(a, b, false);
    }
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) {
        return AddOrSubtract(a, b, true);
    }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b) {
        // Inline for normal operands with a normal product, the usual case.
        const int ea = a.bits_.BiasedExponent(), eb = b.bits_.BiasedExponent();
        const int biased = ea + eb - ExtendedBits::ExponentBias;
        if (ea == 0 || eb == 0 || ea == 0x7fff || eb == 0x7fff || biased < 2 || biased > 0x7ffc)
            return MultiplyInGeneral(a, b);
        const Wide product = Multiply(a.bits_.significand, b.bits_.significand);
        // 2^126 <= product < 2^128: the top 64 bits, after a shift of one when bit 127 is clear.
        const int carry = static_cast<int>(High(product) >> 63);
        const Wide aligned = carry != 0 ? product : product << 1;
        std::uint64_t significand = High(aligned);
        const std::uint64_t rest = Low(aligned);
        constexpr std::uint64_t half = std::uint64_t(1) << 63;
        const bool up = rest > half || (rest == half && (significand & 1) != 0);
        int exponent = biased + carry;
        if (up && ++significand == 0) {
            significand = half;
            ++exponent;
        }
        return FromBits(
            {significand,
             static_cast<std::uint16_t>(
                 ((a.bits_.signAndExponent ^ b.bits_.signAndExponent) & 0x8000) | exponent)});
    }
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    // Ordered comparisons are false and == is false when either side is a NaN; -0 == +0.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator<=(SoftExtended a, SoftExtended b);
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

private:
    double ToDoubleInGeneral() const;
    static SoftExtended MultiplyInGeneral(SoftExtended a, SoftExtended b);
    static SoftExtended AddOrSubtractInGeneral(SoftExtended a, SoftExtended b, bool subtract);

    // a + b, or a - b when subtract. Inline for normal operands less than 64 places apart whose
    // result is normal, the usual case: the smaller magnitude is aligned below the larger in 128
    // bits, where a difference is exact.
    static SoftExtended AddOrSubtract(SoftExtended a, SoftExtended b, bool subtract) {
        ExtendedBits x = a.bits_, y = b.bits_;
        y.signAndExponent ^= subtract ? 0x8000 : 0;
        if (x.BiasedExponent() < y.BiasedExponent() ||
            (x.BiasedExponent() == y.BiasedExponent() && x.significand < y.significand))
            std::swap(x, y);
        int exponent = x.BiasedExponent();
        const int distance = exponent - y.BiasedExponent();
        if (y.BiasedExponent() == 0 || exponent > 0x7ffc || distance >= 64 ||
            (x.significand & y.significand) >> 63 == 0)
            return AddOrSubtractInGeneral(a, b, subtract);
        constexpr std::uint64_t half = std::uint64_t(1) << 63;
        const std::uint64_t shifted = y.significand >> distance;
        const std::uint64_t below = distance == 0 ? 0 : y.significand << (64 - distance);
        std::uint64_t significand = 0;
        std::uint64_t rest = 0;
        if (x.Negative() == y.Negative()) {
            significand = x.significand + shifted;
            rest = below;
            if (significand < shifted) { // carried out: one place down, the last bit kept sticky
                rest = significand << 63 | rest >> 1 | (rest & 1);
                significand = half | significand >> 1;
                ++exponent;
            }
        } else {
            Wide difference = MakeWide(x.significand, 0) - MakeWide(shifted, below);
            if (difference == Wide(0))
                return {};
            const int zeros = 128 - BitLength(difference);
            if (exponent - zeros < 1)
                return AddOrSubtractInGeneral(a, b, subtract);
            difference = difference << zeros;
            exponent -= zeros;
            significand = High(difference);
            rest = Low(difference);
        }
        if ((rest > half || (rest == half && (significand & 1) != 0)) && ++significand == 0) {
            significand = half;
            ++exponent;
        }
        return FromBits(
            {significand, static_cast<std::uint16_t>((x.signAndExponent & 0x8000) | exponent)});
    }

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
