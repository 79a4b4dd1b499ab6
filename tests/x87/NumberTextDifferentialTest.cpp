// The quick ways of number text against the exact ones, and the exact ones against the standard
// library's conversions of the x87 long double, on millions of values: random doubles and
// extended values, decimal fractions such as results have, and the ties and boundaries of the
// number-text tests. KESTRUM_DIFFERENTIAL_SCALE=n runs n times as many.

#include "core/ExtendedValues.h"
#include "numeric/ExactDecimal.h"
#include "numeric/NumberDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace kestrum {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87");

Extended Make(int biasedExponent, std::uint64_t significand) {
    return Extended::FromBits({significand, static_cast<std::uint16_t>(biasedExponent)});
}

long Count(long perTest) {
    const char* scale = std::getenv("KESTRUM_DIFFERENTIAL_SCALE");
    return perTest * (scale != nullptr ? std::max(1L, std::atol(scale)) : 1L);
}

// Checks the quick digits of magnitude against the exact ones; counts where it declined.
class DigitsChecker {
public:
    void Check(Extended magnitude) {
        if (failures_ >= 10)
            return;
        const auto quick = QuickDigits(magnitude);
        if (!quick) {
            ++declined_;
            return;
        }
        const SignificantDigits exact = ExactDigits(magnitude);
        if (quick->digits != exact.digits || quick->exponent != exact.exponent) {
            ++failures_;
            ADD_FAILURE() << BitsText(magnitude) << ": " << quick->digits << "E" << quick->exponent
                          << " instead of " << exact.digits << "E" << exact.exponent;
        }
    }
    long Declined() const { return declined_; }

private:
    long declined_ = 0;
    int failures_ = 0;
};

// Magnitudes of 2^-36 to 2^61, beyond the quick range on both sides by a little.
int QuickRangeExponent(std::mt19937_64& random) {
    return ExtendedBits::ExponentBias - 36 + static_cast<int>(random() % 98);
}

TEST(NumberTextDifferential, QuickDigitsOfRandomValues) {
    std::mt19937_64 random(11);
    DigitsChecker checker;
    for (long i = 0; i < Count(2'000'000); ++i) {
        const int biased = QuickRangeExponent(random);
        // A double, or any extended value.
        const std::uint64_t significand =
            i % 2 == 0 ? (random() | 1ull << 63) >> 11 << 11 : random() | 1ull << 63;
        checker.Check(Make(biased, significand));
    }
    // The digits past the 15th are 499 or 500 about twice in a thousand values.
    EXPECT_GT(checker.Declined(), 0);
}

// Decimal fractions as results have them: a few digits over a power of ten, rounded to a double
// or kept extended, and their neighbours; many lie on or next to a tie at the 15th digit.
TEST(NumberTextDifferential, QuickDigitsOfDecimalFractions) {
    std::mt19937_64 random(12);
    DigitsChecker checker;
    for (long i = 0; i < Count(1'000'000); ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        std::uint64_t n = random() % 10'000'000'000'000'000'000ull;
        for (int d = digits; d < 19; ++d)
            n /= 10;
        if (n == 0)
            continue;
        const int scale = -static_cast<int>(random() % (MaxExactPowerOfTen + 1));
        const Extended value = QuickDecimalValue(n, scale);
        const Extended rounded = value.ToDouble();
        checker.Check(value);
        checker.Check(rounded);
        const std::uint64_t neighbour = rounded.Bits().significand + (i % 2 == 0 ? 2048 : -2048);
        checker.Check(Make(rounded.Bits().BiasedExponent(), neighbour | 1ull << 63));
    }
}

// The values of the number-text tests whose digits sit at a tie or a boundary.
TEST(NumberTextDifferential, QuickDigitsOfTheTiesAndBoundaries) {
    DigitsChecker checker;
    for (const Extended v : std::initializer_list<Extended>{
             0.0001, 0.00012345, 0.000099999999, 1e14, 999999999999999.0, 999999999999999.9, 1e15,
             123456789012345678.0, 123456789012345.67, 1234567.891, 1.0 / 3, 2.0 / 3, 0.1 + 0.2,
             9.9999999999999995e-5, 0.9999999999999999, 42443.12790688315, 0.5,
             Make(0x3fff, 0x800000000000b41c), Make(0x3fff, 0x800000000000a221)})
        checker.Check(v);
}

// The exact digits against the x87 value's 18-digit scientific text, over the whole range.
TEST(NumberTextDifferential, ExactLeadingDigitsAgainstTheStandardLibrary) {
    std::mt19937_64 random(13);
    for (long i = 0, failures = 0; i < Count(100'000) && failures < 10; ++i) {
        const int biased =
            i % 2 == 0 ? static_cast<int>(random() % 0x7fff)
                       : ExtendedBits::ExponentBias - 1100 + static_cast<int>(random() % 2200);
        const std::uint64_t significand =
            biased == 0 ? random() >> (1 + random() % 63) : random() | 1ull << 63;
        if (significand == 0)
            continue;
        const Extended v = Make(biased, significand);
        char text[48];
        const char* end = std::to_chars(text, text + sizeof text, ToLongDouble(v),
                                        std::chars_format::scientific, 17)
                              .ptr;
        std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
        for (int k = 2; k < 19; ++k)
            digits = digits * 10 + static_cast<std::uint64_t>(text[k] - '0');
        int power = 0;
        std::from_chars(text + 21, end, power);
        const int exponent = (text[20] == '-' ? -power : power) + 1;
        const ExtendedBits bits = v.Bits();
        const LeadingDigits exact = ExactLeadingDigits(bits.significand, bits.Exponent());
        if (exact.digits != digits || exact.exponent != exponent) {
            ++failures;
            ADD_FAILURE() << BitsText(v) << ": " << exact.digits << " E" << exact.exponent
                          << " instead of "
                          << std::string_view(text, static_cast<std::size_t>(end - text));
        }
    }
}

// A decimal value read quickly, exactly and by the standard library: the same extended value.
void ExpectSameValue(const std::string& digits, int scale, long& failures) {
    std::string text = digits + 'e' + std::to_string(scale);
    long double reference = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), reference).ec != std::errc())
        return; // the standard library declines subnormal and out-of-range results
    const auto exact = ExactDecimalValue(digits, scale);
    if (!exact || !Same(*exact, FromLongDouble(reference))) {
        if (++failures <= 10)
            ADD_FAILURE() << text << ": exact " << (exact ? BitsText(*exact) : "none");
        return;
    }
    if (digits.size() <= 19 && scale >= -MaxExactPowerOfTen && scale <= MaxExactPowerOfTen) {
        const Extended quick = QuickDecimalValue(std::stoull(digits), scale);
        if (!Same(quick, *exact) && ++failures <= 10)
            ADD_FAILURE() << text << ": quick " << BitsText(quick) << " instead of "
                          << BitsText(*exact);
    }
}

std::string RandomDigits(std::mt19937_64& random, int count) {
    std::string digits;
    for (int k = 0; k < count; ++k)
        digits += static_cast<char>('0' + random() % 10);
    digits[0] = static_cast<char>('1' + random() % 9);
    return digits;
}

TEST(NumberTextDifferential, QuickDecimalValues) {
    std::mt19937_64 random(14);
    long failures = 0;
    for (long i = 0; i < Count(2'000'000) && failures < 10; ++i) {
        const int count = 1 + static_cast<int>(random() % 19);
        const int scale =
            static_cast<int>(random() % (2 * MaxExactPowerOfTen + 1)) - MaxExactPowerOfTen;
        ExpectSameValue(RandomDigits(random, count), scale, failures);
    }
}

// Long mantissas and exponents over the whole range, and halfway texts between neighbours.
TEST(NumberTextDifferential, ExactDecimalValues) {
    std::mt19937_64 random(15);
    long failures = 0;
    for (long i = 0; i < Count(100'000) && failures < 10; ++i) {
        const int count = 1 + static_cast<int>(random() % 100);
        const int scale = static_cast<int>(random() % 9800) - 4900 - count;
        ExpectSameValue(RandomDigits(random, count), scale, failures);
    }
}

} // namespace
} // namespace kestrum
