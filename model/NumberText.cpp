#include "model/NumberText.h"

#include "model/Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace kestrum {

namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t TenTo14 = 100'000'000'000'000;
constexpr std::uint64_t TenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t TenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000;

// 5^0 to 5^55, the last power of five below 2^128.
constexpr auto PowersOfFive = [] {
    std::array<Wide, 56> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

int BitLength(Wide n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    if (high != 0)
        return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(n));
}

// n / 2^shift for 0 < shift < 128, rounded to nearest, ties to even.
Wide RoundingShift(Wide n, int shift) {
    const Wide quotient = n >> shift;
    const Wide rest = n & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    return quotient + (rest > half || (rest == half && (quotient & 1) != 0));
}

// n / d for d < 2^127, rounded to nearest, ties to even.
Wide RoundingDivide(Wide n, Wide d) {
    const Wide quotient = n / d;
    const Wide twiceRest = 2 * (n % d);
    return quotient + (twiceRest > d || (twiceRest == d && (quotient & 1) != 0));
}

// Runs its scope with every floating-point exception masked and gives the caller back its own
// floating-point state (flags included) afterwards.
class QuietFloatingPoint {
public:
    QuietFloatingPoint() { std::feholdexcept(&saved_); }
    ~QuietFloatingPoint() { std::fesetenv(&saved_); }
    QuietFloatingPoint(const QuietFloatingPoint&) = delete;
    QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;

private:
    std::fenv_t saved_;
};

// An x87 extended value taken apart: |v| = significand × 2^exponent.
struct Unpacked {
    bool negative;
    bool special; // infinity or NaN
    std::uint64_t significand;
    int exponent;
};

Unpacked Unpack(Extended v) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &v, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    return {(signAndExponent & 0x8000) != 0, biased == 0x7fff, significand,
            std::max(biased, 1) - 16383 - 63};
}

// |v| ≈ 0.d1…d18 × 10^exponent, digits holding d1…d18 as an integer in [10^17, 10^18).
struct LeadingDigits {
    std::uint64_t digits;
    int exponent;
};

// m × 2^e × 10^k rounded to an integer, when 128 bits hold every step exactly.
std::optional<Wide> ScaledExactly(std::uint64_t m, int e, int k) {
    const auto fives = static_cast<std::size_t>(k >= 0 ? k : -k);
    if (fives >= PowersOfFive.size())
        return std::nullopt;
    const Wide five = PowersOfFive[fives];
    const int twos = e + k;
    if (k >= 0) {
        if (BitLength(m) + BitLength(five) > 128)
            return std::nullopt;
        const Wide n = Wide(m) * five;
        if (twos >= 0)
            return BitLength(n) + twos <= 128 ? std::optional(n << twos) : std::nullopt;
        return -twos < 128 ? std::optional(RoundingShift(n, -twos)) : std::nullopt;
    }
    if (twos >= 0)
        return BitLength(m) + twos <= 127 ? std::optional(RoundingDivide(Wide(m) << twos, five))
                                          : std::nullopt;
    return BitLength(five) - twos <= 126 ? std::optional(RoundingDivide(m, five << -twos))
                                         : std::nullopt;
}

// The leading digits of m × 2^e by integer arithmetic; nothing when 128 bits do not suffice
// (for doubles, magnitudes outside about 1E-15 to 1E47).
std::optional<LeadingDigits> ExactLeadingDigits(std::uint64_t m, int e) {
    // With 2^(b-1) <= |v| < 2^b, floor(log10 |v|) is within one of floor((b-1)·log10 2).
    const int b = BitLength(m) + e;
    int k = 17 - ((b - 1) * 78913 >> 18);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto scaled = ScaledExactly(m, e, k);
        if (!scaled)
            return std::nullopt;
        if (*scaled < TenTo17)
            ++k;
        else if (*scaled >= TenTo18)
            --k;
        else
            return LeadingDigits{static_cast<std::uint64_t>(*scaled), 18 - k};
    }
    return std::nullopt;
}

// The leading digits of a positive magnitude from its exact 18-digit scientific text; the
// double conversion is the faster one and raises no flags, so only the extended one is quieted.
LeadingDigits PrintedLeadingDigits(Extended magnitude, bool isDouble) {
    char text[40];
    const char* end = nullptr;
    if (isDouble) {
        end = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                            std::chars_format::scientific, 17)
                  .ptr;
    } else {
        const QuietFloatingPoint quiet;
        end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17)
                  .ptr;
    }
    // d.ddddddddddddddddde±x
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i < 19; ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    int power = 0;
    std::from_chars(text + 21, end, power);
    return {digits, (text[20] == '-' ? -power : power) + 1};
}

// "00" to "99".
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last 2·pairs digits of n so that they end at end, two at a time from the right.
void WritePairs(char* end, std::uint32_t n, int pairs) {
    for (; pairs > 0; --pairs, n /= 100) {
        end -= 2;
        std::memcpy(end, &DigitPairs[2 * (n % 100)], 2);
    }
}

// The 15 digits of n in [10^14, 10^15), written as two independent halves.
void WriteFifteenDigits(char* out, std::uint64_t n) {
    const auto high = static_cast<std::uint32_t>(n / 100'000'000);
    const auto low = static_cast<std::uint32_t>(n % 100'000'000);
    WritePairs(out + 15, low, 4);
    out[0] = static_cast<char>('0' + high / 1'000'000);
    WritePairs(out + 7, high % 1'000'000, 3);
}

} // namespace

namespace {

constexpr std::size_t MaxNumberText = 32;

// Writes the text of v into text and returns its end.
char* WriteNumber(char (&text)[MaxNumberText], Extended v, char mark) {
    const Unpacked u = Unpack(v);
    const auto literal = [&text](std::string_view s) {
        return std::copy(s.begin(), s.end(), text);
    };
    if (u.special)
        return literal((u.significand << 1) != 0 ? "NAN" : u.negative ? "-INF" : "INF");
    if (u.significand == 0)
        return literal("0");

    char* out = text;
    if (u.negative)
        *out++ = '-';

    const int trailingZeros = std::countr_zero(u.significand);
    const std::uint64_t m = u.significand >> trailingZeros;
    const int e = u.exponent + trailingZeros;
    // Whole numbers below 10^15 are their own text.
    if (e >= 0 && BitLength(m) + e <= 50 && (m << e) < TenTo15)
        return std::to_chars(out, text + sizeof text, m << e).ptr;

    const auto exact = ExactLeadingDigits(m, e);
    // 53 significant bits within the double exponent range, subnormals included.
    const bool isDouble = BitLength(m) <= 53 && e >= -1074 && BitLength(m) + e <= 1024;
    const LeadingDigits lead = exact ? *exact : PrintedLeadingDigits(std::fabs(v), isDouble);

    // Fifteen significant digits, rounded by the 16th digit alone.
    std::uint64_t digits = lead.digits / 1000;
    int exponent = lead.exponent;
    if (lead.digits / 100 % 10 >= 5 && ++digits == TenTo15) {
        digits = TenTo14;
        ++exponent;
    }
    char d[15];
    WriteFifteenDigits(d, digits);
    int count = 15;
    while (d[count - 1] == '0')
        --count;

    if (exponent > 15 || exponent < -3) {
        *out++ = d[0];
        if (count > 1) {
            *out++ = mark;
            out = std::copy(d + 1, d + count, out);
        }
        *out++ = 'E';
        out = std::to_chars(out, text + sizeof text, exponent - 1).ptr;
    } else if (exponent <= 0) {
        *out++ = '0';
        *out++ = mark;
        out = std::fill_n(out, -exponent, '0');
        out = std::copy(d, d + count, out);
    } else if (count <= exponent) {
        out = std::copy(d, d + count, out);
        out = std::fill_n(out, exponent - count, '0');
    } else {
        out = std::copy(d, d + exponent, out);
        *out++ = mark;
        out = std::copy(d + exponent, d + count, out);
    }
    return out;
}

} // namespace

std::string FormatNumber(Extended v, char mark) {
    char text[MaxNumberText];
    return std::string(text, WriteNumber(text, v, mark));
}

void AppendNumber(std::string& out, Extended v, char mark) {
    char text[MaxNumberText];
    out.append(text, WriteNumber(text, v, mark));
}

namespace {

// The significant digits of a mantissa: the first KeptDigits exactly, more than any typed value
// has (a tie between two extended values near 1 needs 65); later ones only as whether any of them
// is not zero, which still breaks such a tie the right way.
class Significand {
public:
    void Take(char digit) {
        if (count_ == 0 && digit == '0')
            return;
        if (count_ < KeptDigits) {
            digits_[count_++] = digit;
            return;
        }
        ++dropped_;
        droppedNonZero_ = droppedNonZero_ || digit != '0';
    }

    // These digits × 10^scale in extended precision; nothing when beyond the extended range,
    // a subnormal or zero when below it.
    std::optional<Extended> Value(long long scale) const {
        if (count_ == 0)
            return Extended(0);
        char digits[KeptDigits + 1];
        std::copy(digits_, digits_ + count_, digits);
        int count = count_;
        scale += dropped_;
        if (droppedNonZero_) {
            digits[count++] = '1';
            --scale;
        }
        const std::string_view d(digits, static_cast<std::size_t>(count));
        // The value lies in [10^(order-1), 10^order).
        const long long order = count + scale;
        if (order > 4933)
            return std::nullopt;
        if (order <= -4951)
            return Extended(0); // below half the smallest subnormal, 3.6E-4951
        if (const auto value = Convert(d, scale))
            return value;
        if (order > 0)
            return std::nullopt;
        // from_chars refuses subnormal results: read the value scaled into the normal range and
        // scale it back, rounding once more.
        return *Convert(d, scale + 64) * 1e-64L;
    }

private:
    static constexpr int KeptDigits = 100;

    static std::optional<Extended> Convert(std::string_view digits, long long scale) {
        char text[KeptDigits + 24];
        char* out = std::copy(digits.begin(), digits.end(), text);
        *out++ = 'e';
        out = std::to_chars(out, text + sizeof text, scale).ptr;
        Extended value;
        if (std::from_chars(text, out, value).ec != std::errc())
            return std::nullopt;
        return value;
    }

    char digits_[KeptDigits];
    int count_ = 0;
    long long dropped_ = 0;
    bool droppedNonZero_ = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

Extended ParseNumber(std::string_view text, char mark) {
    std::size_t i = 0;
    const auto at = [&](auto test) { return i < text.size() && test(text[i]); };
    const auto isSpace = [](char c) { return c == ' '; };
    const auto isSign = [](char c) { return c == '+' || c == '-'; };

    while (at(isSpace))
        ++i;
    const bool negative = at(isSign) && text[i++] == '-';

    Significand significand;
    long long fractionDigits = 0;
    bool mantissa = false;
    for (; at(IsDigit); ++i, mantissa = true)
        significand.Take(text[i]);
    if (at([mark](char c) { return c == mark; })) {
        mantissa = true;
        for (++i; at(IsDigit); ++i, ++fractionDigits)
            significand.Take(text[i]);
    }
    if (!mantissa)
        throw ConvertError(text);

    int exponent = 0;
    if (at([](char c) { return c == 'E' || c == 'e'; })) {
        ++i;
        const bool negativeExponent = at(isSign) && text[i++] == '-';
        // Digits are taken until the magnitude reaches 500; one left over ends the number early.
        for (; at(IsDigit) && exponent < 500; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (at(isSpace))
        ++i;
    if (i != text.size())
        throw ConvertError(text);

    const QuietFloatingPoint quiet;
    const auto value = significand.Value(exponent - fractionDigits);
    if (!value)
        throw ConvertError(text);
    return negative ? -*value : *value;
}

std::string FormatInteger(std::int32_t n) {
    char text[12];
    return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

std::string FormatCellField(std::string_view s) {
    std::string field;
    AppendCellField(field, s);
    return field;
}

void AppendCellField(std::string& out, std::string_view s) {
    if (s.size() < CellFieldWidth)
        out.append(CellFieldWidth - s.size(), ' ');
    out.append(s);
}

} // namespace kestrum
