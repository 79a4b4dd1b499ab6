#include "numeric/NumberDigits.h"

#include "numeric/ExactDecimal.h"

#include <array>
#include <bit>
#include <charconv>

namespace kestrum {

namespace {

constexpr std::uint64_t TenTo14 = 100'000'000'000'000;
constexpr std::uint64_t TenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t TenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000;

// 10^0 to 10^27, each 5^k × 2^k with 5^k in the significand.
constexpr auto PowersOfTen = [] {
    std::array<Extended, MaxExactPowerOfTen + 1> powers{};
    std::uint64_t five = 1;
    for (int k = 0; k <= MaxExactPowerOfTen; ++k, five *= 5) {
        const int zeros = std::countl_zero(five);
        powers[static_cast<std::size_t>(k)] = Extended::FromBits(
            {five << zeros,
             static_cast<std::uint16_t>(ExtendedBits::ExponentBias + 63 - zeros + k)});
    }
    return powers;
}();

SignificantDigits RoundedTo15(std::uint64_t leading18, int exponent) {
    std::uint64_t digits = leading18 / 1000;
    if (leading18 / 100 % 10 >= 5 && ++digits == TenTo15) {
        digits = TenTo14;
        ++exponent;
    }
    return {digits, exponent};
}

// The leading digits of a positive double from its exact 18-digit scientific text.
LeadingDigits PrintedLeadingDigits(double magnitude) {
    char text[40];
    const char* end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
    // d.ddddddddddddddddde±x
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i < 19; ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    int power = 0;
    std::from_chars(text + 21, end, power);
    return {digits, (text[20] == '-' ? -power : power) + 1};
}

int BitLength(std::uint64_t n) {
    return 64 - std::countl_zero(n);
}

} // namespace

SignificantDigits FindDigits(Extended magnitude) {
    if (const auto quick = QuickDigits(magnitude))
        return *quick;
    return ExactDigits(magnitude);
}

std::optional<SignificantDigits> QuickDigits(Extended magnitude) {
    const ExtendedBits bits = magnitude.Bits();
    if (bits.BiasedExponent() == 0)
        return std::nullopt;
    // 2^top <= v < 2^(top+1); floor((top)·log10 2), one below floor(log10 v) at most.
    const int top = bits.BiasedExponent() - ExtendedBits::ExponentBias;
    const int power = 17 - ((top * 78913) >> 18);
    if (power < 0 || power > MaxExactPowerOfTen)
        return std::nullopt;
    // The product lies in [10^17, 2·10^18) where the format's spacing is at most 1/8: rounded
    // once it is within 1/16 of the exact product, and its nearest integer within one of the
    // exact product's nearest integer. That one can move the rounding at the 15th digit only
    // where the digits past it are 499 or 500.
    const Extended scaled = magnitude * PowersOfTen[static_cast<std::size_t>(power)];
    const auto n = static_cast<std::uint64_t>(scaled.RoundedToInt64());
    if (n < TenTo17)
        return std::nullopt;
    if (n < TenTo18) {
        if (n % 1000 == 499 || n % 1000 == 500)
            return std::nullopt;
        return RoundedTo15(n, 18 - power);
    }
    // Nineteen digits: the 18 leading ones are these rounded once more, which rounds the 15th up
    // exactly when the last four are 4995 or more; 4995 itself is the one that cannot decide.
    if (n % 10000 == 4995)
        return std::nullopt;
    return RoundedTo15((n + 5) / 10, 19 - power);
}

SignificantDigits ExactDigits(Extended magnitude) {
    const ExtendedBits bits = magnitude.Bits();
    const int trailingZeros = std::countr_zero(bits.significand);
    const std::uint64_t m = bits.significand >> trailingZeros;
    const int e = bits.Exponent() + trailingZeros;
    // 53 significant bits within the double exponent range, subnormals included: the standard
    // library prints those exactly and quickly.
    const bool isDouble = BitLength(m) <= 53 && e >= -1074 && BitLength(m) + e <= 1024;
    const LeadingDigits lead =
        isDouble ? PrintedLeadingDigits(magnitude.ToDouble()) : ExactLeadingDigits(m, e);
    return RoundedTo15(lead.digits, lead.exponent);
}

Extended QuickDecimalValue(std::uint64_t digits, int scale) {
    const Extended power = PowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
    return scale < 0 ? Extended(digits) / power : Extended(digits) * power;
}

} // namespace kestrum
