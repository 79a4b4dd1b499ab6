#include "numeric/NumberText.h"

#include "numeric/Errors.h"
#include "numeric/ExactDecimal.h"
#include "numeric/NumberDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace kestrum {

namespace {

constexpr std::uint64_t TenTo15 = 1'000'000'000'000'000;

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

// Lays out a negative sign, if any, and the digits in the form their exponent calls for.
char* LayOut(char* out, char* end, bool negative, SignificantDigits digits, char mark) {
    if (negative)
        *out++ = '-';
    char d[15];
    WriteFifteenDigits(d, digits.digits);
    int count = 15;
    while (d[count - 1] == '0')
        --count;
    const int exponent = digits.exponent;

    if (exponent > 15 || exponent < -3) {
        *out++ = d[0];
        if (count > 1) {
            *out++ = mark;
            out = std::copy(d + 1, d + count, out);
        }
        *out++ = 'E';
        return std::to_chars(out, end, exponent - 1).ptr;
    }
    if (exponent <= 0) {
        *out++ = '0';
        *out++ = mark;
        out = std::fill_n(out, -exponent, '0');
        return std::copy(d, d + count, out);
    }
    if (count <= exponent) {
        out = std::copy(d, d + count, out);
        return std::fill_n(out, exponent - count, '0');
    }
    out = std::copy(d, d + exponent, out);
    *out++ = mark;
    return std::copy(d + exponent, d + count, out);
}

// Writes the text of v into text and returns its end.
char* WriteNumber(char (&text)[MaxNumberText], Extended v, char mark) {
    const ExtendedBits u = v.Bits();
    const auto literal = [&text](std::string_view s) {
        return std::copy(s.begin(), s.end(), text);
    };
    if (u.Special())
        return literal(u.IsNaN() ? "NAN" : u.Negative() ? "-INF" : "INF");
    if (u.IsZero())
        return literal("0");

    // Whole numbers below 10^15 are their own text.
    const int trailingZeros = std::countr_zero(u.significand);
    const std::uint64_t m = u.significand >> trailingZeros;
    const int e = u.Exponent() + trailingZeros;
    if (e >= 0 && 64 - std::countl_zero(m) + e <= 50 && (m << e) < TenTo15) {
        char* out = text;
        if (u.Negative())
            *out++ = '-';
        return std::to_chars(out, text + sizeof text, m << e).ptr;
    }

    return LayOut(text, text + sizeof text, u.Negative(), FindDigits(v.Abs()), mark);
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
            if (count_ < QuickDigitCount)
                leading_ = leading_ * 10 + static_cast<std::uint64_t>(digit - '0');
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
        if (count_ <= QuickDigitCount && scale >= -MaxExactPowerOfTen &&
            scale <= MaxExactPowerOfTen)
            return QuickDecimalValue(leading_, static_cast<int>(scale));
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
        return ExactDecimalValue(d, static_cast<int>(scale));
    }

private:
    static constexpr int KeptDigits = 100;
    // Any 19 digits fit 64 bits, and so the extended format's significand exactly.
    static constexpr int QuickDigitCount = 19;

    std::uint64_t leading_ = 0;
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

    const auto value = significand.Value(exponent - fractionDigits);
    if (!value)
        throw ConvertError(text);
    return negative ? -*value : *value;
}

std::string FormatInteger(std::int64_t n) {
    std::string text;
    AppendInteger(text, n);
    return text;
}

void AppendInteger(std::string& out, std::int64_t n) {
    char text[20];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

std::string ShortestNumber(double v) {
    std::string text;
    AppendShortestNumber(text, v);
    return text;
}

void AppendShortestNumber(std::string& out, double v) {
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string FormatCellField(std::string_view s) {
    std::string field(CellFieldSize(s), ' ');
    WriteCellField(field.data(), s);
    return field;
}

} // namespace kestrum
