/*
 * Does the extended format's arithmetic, comparison and conversion on integers alone. An
 * arithmetic operation unpacks its operands with Bits(), settles NaNs, infinities and zeros in
 * that order, and hands the finite rest to RoundToExtended as a 128-bit integer with an exponent
 * and a sticky flag. The order matters, because a NaN also counts as Special and the finite paths
 * rely on nonzero significands. Conversion to double and rounding to an integer round for
 * themselves, by the same test of half, below and odd.
 */
#include "numeric/SoftExtended.h"

#include "numeric/ExtendedRounding.h"

#include <algorithm>

namespace kestrum {

namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t QuietBit = std::uint64_t(1) << 62;

constexpr std::uint16_t SignOf(bool negative) {
    return negative ? 0x8000 : 0;
}

SoftExtended Make(bool negative, int biasedExponent, std::uint64_t significand) {
    return SoftExtended::FromBits(
        {significand, static_cast<std::uint16_t>(SignOf(negative) | biasedExponent)});
}

SoftExtended Zero(bool negative) {
    return Make(negative, 0, 0);
}

SoftExtended Infinity(bool negative) {
    // The format stores its integer bit, so an infinity carries it too; IsNaN shifts it out before
    // looking at the rest.
    return Make(negative, ExtendedBits::MaxBiasedExponent, IntegerBit);
}

// The x87's answer to an invalid operation with the exception masked.
SoftExtended DefaultNaN() {
    return Make(true, ExtendedBits::MaxBiasedExponent, IntegerBit | QuietBit);
}

// The NaN operand, made quiet; of two NaNs the one with the larger significand, as the x87 does.
SoftExtended PropagateNaN(ExtendedBits a, ExtendedBits b) {
    // At least one operand must be a NaN: b is taken untested whenever a is not one.
    ExtendedBits chosen = a;
    if (!a.IsNaN() || (b.IsNaN() && (b.significand | QuietBit) > (a.significand | QuietBit)))
        chosen = b;
    chosen.significand |= QuietBit;
    return SoftExtended::FromBits(chosen);
}

SoftExtended Round(bool negative, int exponent, Wide n, bool sticky) {
    return SoftExtended::FromBits(RoundToExtended(negative, exponent, n, sticky));
}

// The significand shifted up until its integer bit is set, the exponent down to match.
void Normalise(std::uint64_t& significand, int& exponent) {
    // The significand must not be zero: the count would be 64, and shifting a 64-bit value by its
    // full width is undefined.
    const int zeros = std::countl_zero(significand);
    significand <<= zeros;
    exponent -= zeros;
}

} // namespace

ExtendedBits RoundToExtended(bool negative, int exponent, Wide n, bool sticky) {
    const auto make = [negative](int biasedExponent, std::uint64_t significand) {
        return ExtendedBits{significand,
                            static_cast<std::uint16_t>(SignOf(negative) | biasedExponent)};
    };
    const int length = BitLength(n);
    // The exponent of the lowest bit kept: 64 bits from the top of n, but never under the last bit
    // of a subnormal. For 1 × 1, n is 2^126 and exponent -126, so length is 127, last -63 and
    // shift 63, giving significand 2^63 and biased exponent 16383.
    const int last = std::max(exponent + length - 64, ExtendedBits::MinExponent);
    const int shift = last - exponent;
    std::uint64_t significand = 0;
    int lastBit = last;
    // Nothing is dropped here and sticky is not looked at, so a caller with a sticky rest must
    // pass at least 65 bits.
    if (shift <= 0) {
        significand = Low(n << -shift);
    } else if (shift <= length) {
        const Wide kept = shift == 128 ? Wide(0) : n >> shift;
        const bool half = (Low(n >> (shift - 1)) & 1) != 0;
        const bool below = sticky || (n & ((Wide(1) << (shift - 1)) - 1)) != Wide(0);
        significand = Low(kept);
        // Exactly half rounds up only from an odd value. Rounding up 2^64 - 1 wraps to 0, which
        // stands for 2^64: 2^63 with the exponent one higher.
        if (half && (below || (significand & 1) != 0) && ++significand == 0) {
            significand = IntegerBit;
            ++lastBit;
        }
    }                                    // else below half the smallest subnormal: zero
    if ((significand & IntegerBit) == 0) // subnormal or zero
        return make(0, significand);
    // The lowest exponent gives 1 here, so a subnormal rounded up to 2^63 becomes the smallest
    // normal number without a case of its own.
    const int biased = lastBit - ExtendedBits::MinExponent + 1;
    if (biased >= ExtendedBits::MaxBiasedExponent)
        return make(ExtendedBits::MaxBiasedExponent, IntegerBit);
    return make(biased, significand);
}

// The larger magnitude first, the smaller aligned below it in 128 bits with what falls off kept as
// a sticky bit.
SoftExtended SoftExtended::AddOrSubtractInGeneral(SoftExtended x, SoftExtended y, bool subtract) {
    ExtendedBits a = x.Bits(), b = y.Bits();
    if (subtract)
        b.signAndExponent ^= 0x8000;
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (a.Special() || b.Special()) {
        if (a.Special() && b.Special() && a.Negative() != b.Negative())
            return DefaultNaN();
        return SoftExtended::FromBits(a.Special() ? a : b);
    }
    // A sum of two zeros is negative only when both are, with b's sign already flipped for a
    // subtraction.
    if (b.IsZero())
        return a.IsZero() ? Zero(a.Negative() && b.Negative()) : SoftExtended::FromBits(a);
    if (a.IsZero())
        return SoftExtended::FromBits(b);

    const auto magnitude = [](ExtendedBits v) {
        return MakeWide(v.BiasedExponent(), v.significand);
    };
    // Keeps distance and the difference below from going negative; the result takes the sign of a.
    if (magnitude(a) < magnitude(b))
        std::swap(a, b);
    const int distance = a.Exponent() - b.Exponent();
    // A shift by 63, not 64, leaves the top bit free for the carry of a sum. The low 63 bits start
    // empty, so nothing falls off until distance passes 63.
    const Wide large = Wide(a.significand) << 63;
    const Wide small = Wide(b.significand) << 63;
    Wide aligned = 0;
    bool sticky = false;
    if (distance >= 128) {
        sticky = true;
    } else {
        aligned = small >> distance;
        sticky = distance > 0 && (small & ((Wide(1) << distance) - 1)) != Wide(0);
    }
    Wide n = 0;
    // With a remainder, 8 - 2.25 has aligned 2 and sticky set: 8 - 2 - 1 = 5, and the 0.75 still
    // missing stays as sticky.
    if (a.Negative() == b.Negative()) {
        n = large + aligned;
    } else {
        // Subtracting a sticky remainder too: borrow one unit and keep the rest as sticky.
        n = large - aligned - Wide(sticky ? 1 : 0);
        if (n == Wide(0) && !sticky)
            return Zero(false);
    }
    return Round(a.Negative(), a.Exponent() - 63, n, sticky);
}

SoftExtended SoftExtended::MultiplyInGeneral(SoftExtended x, SoftExtended y) {
    const ExtendedBits a = x.Bits(), b = y.Bits();
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (a.Special() || b.Special())
        return a.IsZero() || b.IsZero() ? DefaultNaN() : Infinity(negative);
    if (a.IsZero() || b.IsZero())
        return Zero(negative);
    // The product of two 64-bit significands fits 128 bits exactly, hence no sticky rest.
    return Round(negative, a.Exponent() + b.Exponent(), Multiply(a.significand, b.significand),
                 false);
}

SoftExtended operator/(SoftExtended x, SoftExtended y) {
    const ExtendedBits a = x.Bits(), b = y.Bits();
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (a.Special())
        return b.Special() ? DefaultNaN() : Infinity(negative);
    if (b.Special())
        return Zero(negative);
    if (b.IsZero())
        return a.IsZero() ? DefaultNaN() : Infinity(negative);
    if (a.IsZero())
        return Zero(negative);

    std::uint64_t dividend = a.significand, divisor = b.significand;
    int dividendExponent = a.Exponent(), divisorExponent = b.Exponent();
    // Subnormals lack the integer bit, and the quotient's bounds below hold only when both
    // significands have it.
    Normalise(dividend, dividendExponent);
    Normalise(divisor, divisorExponent);
    // 2^63 < quotient < 2^65; one more bit from the remainder leaves at least 65 bits, so the
    // remainder left over only ever decides as sticky.
    std::uint64_t rest = 0;
    const Wide quotient = DivideWide(MakeWide(dividend, 0), divisor, rest);
    // Doubling rest can overflow 64 bits, which the first test catches. For 1 / 3, rest is 2^63
    // and divisor 3 × 2^62: the doubled rest wraps to 0, and the subtraction wraps back to the
    // right 2^62.
    const bool upper = (rest >> 63) != 0 || (rest << 1) >= divisor;
    const std::uint64_t lower = (rest << 1) - (upper ? divisor : 0);
    return Round(negative, dividendExponent - divisorExponent - 65,
                 (quotient << 1) | Wide(upper ? 1 : 0), lower != 0);
}

bool operator==(SoftExtended x, SoftExtended y) {
    const ExtendedBits a = x.Bits(), b = y.Bits();
    if (a.IsNaN() || b.IsNaN())
        return false;
    if (a.IsZero() && b.IsZero())
        return true;
    // Relies on a nonzero value having a single encoding.
    return a.significand == b.significand && a.signAndExponent == b.signAndExponent;
}

bool operator<(SoftExtended x, SoftExtended y) {
    const ExtendedBits a = x.Bits(), b = y.Bits();
    if (a.IsNaN() || b.IsNaN() || (a.IsZero() && b.IsZero()))
        return false;
    if (a.Negative() != b.Negative())
        return a.Negative();
    // With the exponent above the significand, magnitudes compare as plain integers, infinity
    // above every finite value.
    const Wide magnitudeA = MakeWide(a.BiasedExponent(), a.significand);
    const Wide magnitudeB = MakeWide(b.BiasedExponent(), b.significand);
    return a.Negative() ? magnitudeB < magnitudeA : magnitudeA < magnitudeB;
}

bool operator<=(SoftExtended a, SoftExtended b) {
    // Not written as !(b < a), which would be true for a NaN.
    return a < b || a == b;
}

double SoftExtended::ToDoubleInGeneral() const {
    const ExtendedBits v = bits_;
    const std::uint64_t sign = std::uint64_t(v.Negative()) << 63;
    const std::uint64_t infinity = std::uint64_t(0x7ff) << 52;
    if (v.Special()) {
        // The top 52 fraction bits of a NaN survive; the quiet bit keeps the payload from being
        // zero, which would read as infinity.
        const std::uint64_t payload = v.IsNaN() ? (v.significand << 1) >> 12 | 1ull << 51 : 0;
        return std::bit_cast<double>(sign | infinity | payload);
    }
    if (v.IsZero())
        return std::bit_cast<double>(sign);
    std::uint64_t significand = v.significand;
    int exponent = v.Exponent();
    Normalise(significand, exponent);
    // The last of 53 bits, no lower than the last bit of the smallest subnormal double.
    const int last = std::max(exponent + 11, -1074);
    const int shift = last - exponent;
    // shift is at least 11 and grows for subnormal doubles. At 64 only the half bit can still
    // matter; beyond that the value is under half the smallest subnormal and gives zero.
    std::uint64_t kept = shift >= 64 ? 0 : significand >> shift;
    const bool half = shift <= 64 && (significand >> (shift - 1) & 1) != 0;
    const bool below = shift > 1 && shift <= 64 && (significand << (65 - shift)) != 0;
    int lastBit = last;
    if (half && (below || (kept & 1) != 0) && ++kept == std::uint64_t(1) << 53) {
        kept >>= 1;
        ++lastBit;
    }
    constexpr std::uint64_t hidden = std::uint64_t(1) << 52;
    if (kept < hidden) // subnormal or zero
        return std::bit_cast<double>(sign | kept);
    // kept has its top bit at 2^52, so the bias is 1023 + 52. For 1.0, lastBit is -52 and biased
    // 1023.
    const int biased = lastBit + 1075;
    // Too large for a double becomes infinity, which StoreDouble turns into the overflow error.
    if (biased >= 0x7ff)
        return std::bit_cast<double>(sign | infinity);
    return std::bit_cast<double>(sign | std::uint64_t(biased) << 52 | (kept & (hidden - 1)));
}

SoftExtended SoftExtended::RoundedToInteger() const {
    const ExtendedBits v = bits_;
    if (v.Special() || v.IsZero() || v.Exponent() >= 0)
        return *this;
    const int shift = -v.Exponent();
    // The magnitude is below 2^64 × 2^-65, less than one half.
    if (shift > 64)
        return Zero(v.Negative());
    const std::uint64_t kept = shift == 64 ? 0 : v.significand >> shift;
    const bool half = (v.significand >> (shift - 1) & 1) != 0;
    const bool below = shift > 1 && (v.significand << (65 - shift)) != 0;
    // 2.5 has kept 2 with exactly half left over and stays 2; 3.5 has kept 3, which is odd, and
    // becomes 4. The addition cannot overflow, as kept is below 2^63.
    const std::uint64_t rounded = kept + (half && (below || (kept & 1) != 0));
    // The sign survives: -0.25 becomes -0.
    if (rounded == 0)
        return Zero(v.Negative());
    return FromBits(FromInteger(v.Negative(), rounded));
}

} // namespace kestrum
