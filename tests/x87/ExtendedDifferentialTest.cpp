// The software extended arithmetic against the x87 itself, bit for bit, on millions of operands
// per operation: random bit patterns over the whole range, and the operands that break such
// code (ties, carries that renormalise, subnormals, the overflow threshold, cancellation, the
// extremes). KESTRUM_DIFFERENTIAL_SCALE=n runs n times as many.

#include "core/ExtendedValues.h"
#include "numeric/SoftExtended.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace kestrum {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87");

long double Hard(SoftExtended v) {
    return ToLongDouble(v);
}

SoftExtended Soft(long double x) {
    return FromLongDouble<SoftExtended>(x);
}

// A value the x87 accepts: the integer bit set exactly when the exponent is not zero.
SoftExtended Make(std::uint16_t signAndExponent, std::uint64_t significand) {
    constexpr std::uint64_t top = 1ull << 63;
    significand = (signAndExponent & 0x7fff) == 0 ? significand & ~top : significand | top;
    return SoftExtended::FromBits({significand, signAndExponent});
}

std::string Text(SoftExtended v) {
    std::ostringstream text;
    text << std::hex << v.Bits().signAndExponent << ':' << v.Bits().significand;
    return text.str();
}

long Count(long perOperation) {
    const char* scale = std::getenv("KESTRUM_DIFFERENTIAL_SCALE");
    return perOperation * (scale != nullptr ? std::max(1L, std::atol(scale)) : 1L);
}

// The same bits, or both NaN (the x87's choice among NaN payloads is not relied on).
bool Same(SoftExtended soft, long double hard) {
    const SoftExtended h = Soft(hard);
    if (soft.Bits().IsNaN() || h.Bits().IsNaN())
        return soft.Bits().IsNaN() && h.Bits().IsNaN();
    return soft.Bits().significand == h.Bits().significand &&
           soft.Bits().signAndExponent == h.Bits().signAndExponent;
}

// Operands, each kind of them a fixed share of the draws.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    // One operand of any kind.
    SoftExtended Any() {
        switch (random_() % 6) {
        case 0:
            return Pattern();
        case 1:
            return ShortSignificand(Sign(), Biased(1, 0x7ffe));
        case 2:
            return Subnormal();
        case 3:
            return Extreme();
        case 4:
            return Make(Sign() | Biased(16383 - 80, 16383 + 80), random_() | Top);
        default:
            return Make(Sign() | Biased(1, 0x7ffe),
                        Top | (random_() & 3) | (random_() % 2 ? ~0ull : 0));
        }
    }

    // A second operand that meets the first where rounding is hard: close to it (cancellation,
    // both signs), a short significand (exact results and ties), or with an exponent that puts
    // the result at the subnormal or overflow threshold for multiplying and dividing.
    SoftExtended Partner(SoftExtended a) {
        const ExtendedBits bits = a.Bits();
        const int exponent = bits.BiasedExponent();
        switch (random_() % 6) {
        case 0: // a nearby value, either sign: cancellation and renormalising carries
            return Make(Sign() |
                            static_cast<std::uint16_t>(std::clamp(exponent + Step(3), 0, 0x7ffe)),
                        Nearby(bits));
        case 1: // the product near the overflow threshold
            return Make(Sign() | static_cast<std::uint16_t>(
                                     std::clamp(0x7ffe + 16383 - exponent + Step(2), 1, 0x7ffe)),
                        random_() | Top);
        case 2: // the product near the subnormal range
            return Make(Sign() | static_cast<std::uint16_t>(
                                     std::clamp(16383 - exponent + Step(70), 1, 0x7ffe)),
                        random_() | Top);
        case 3: // the quotient near either threshold
            return Make(Sign() |
                            static_cast<std::uint16_t>(std::clamp(
                                exponent + (random_() % 2 ? 16383 : -16383) + Step(70), 1, 0x7ffe)),
                        random_() | Top);
        case 4:
            return ShortSignificand(
                Sign(), static_cast<std::uint16_t>(std::clamp(exponent + Step(66), 1, 0x7ffe)));
        default:
            return Any();
        }
    }

    // A random pattern over the whole range, infinities and NaNs included.
    SoftExtended Pattern() {
        const std::uint16_t biased = Biased(0, 0x7fff);
        std::uint64_t significand = random_();
        if (biased == 0)
            significand &= ~Top;
        else
            significand |= Top;
        if (biased == 0x7fff && random_() % 2 != 0)
            significand = Top; // an infinity as often as a NaN
        return Make(Sign() | biased, significand);
    }

    SoftExtended Subnormal() { return Make(Sign(), random_() >> (1 + random_() % 63)); }

    SoftExtended Extreme() {
        static constexpr std::array<std::pair<std::uint16_t, std::uint64_t>, 12> values{{
            {0, 0},                       // zero
            {0, 1},                       // smallest subnormal
            {0, 0x7fffffffffffffff},      // largest subnormal
            {1, Top},                     // smallest normal
            {0x7ffe, ~0ull},              // largest
            {0x7fff, Top},                // infinity
            {0x7fff, 0xc000000000000000}, // NaN
            {16383, Top},                 // 1
            {16383, Top | 1},             // 1 + ulp
            {16382, ~0ull},               // 1 - ulp/2
            {16383 + 63, Top},            // 2^63
            {16383 - 64, Top},            // 2^-64
        }};
        const auto& [biased, significand] = values[random_() % values.size()];
        return Make(Sign() | biased, significand);
    }

    std::uint64_t Word() { return random_(); }

private:
    static constexpr std::uint64_t Top = 1ull << 63;

    std::uint16_t Sign() { return random_() % 2 != 0 ? 0x8000 : 0; }
    std::uint16_t Biased(int low, int high) {
        return static_cast<std::uint16_t>(low + static_cast<int>(random_() % (high - low + 1)));
    }
    int Step(int range) { return static_cast<int>(random_() % (2 * range + 1)) - range; }

    // Only the top 1 to 40 bits random: sums and products land on ties and exact values.
    SoftExtended ShortSignificand(std::uint16_t sign, std::uint16_t biased) {
        const int bits = 1 + static_cast<int>(random_() % 40);
        return Make(sign | biased, (random_() | Top) >> (64 - bits) << (64 - bits));
    }

    std::uint64_t Nearby(const ExtendedBits& bits) {
        const std::uint64_t changed = bits.significand + (random_() % 7) - 3;
        const std::uint64_t significand =
            random_() % 2 != 0 ? changed : bits.significand ^ (random_() >> (random_() % 64));
        return significand | Top;
    }

    std::mt19937_64 random_;
};

// Runs count draws of check, failing with the first few operands that differ.
void Differ(const char* operation, long count, std::uint64_t seed,
            const std::function<std::string(Operands&)>& check) {
    Operands operands(seed);
    int failures = 0;
    for (long i = 0; i < count && failures < 10; ++i) {
        const std::string failure = check(operands);
        if (!failure.empty()) {
            ++failures;
            ADD_FAILURE() << operation << ": " << failure;
        }
    }
}

using Binary = SoftExtended (*)(SoftExtended, SoftExtended);
using HardBinary = long double (*)(long double, long double);

void DifferBinary(const char* operation, Binary soft, HardBinary hard, std::uint64_t seed) {
    Differ(operation, Count(4'000'000), seed, [&](Operands& operands) {
        const SoftExtended a = operands.Any();
        const SoftExtended b = operands.Word() % 2 != 0 ? operands.Partner(a) : operands.Any();
        const SoftExtended s = soft(a, b);
        const long double h = hard(Hard(a), Hard(b));
        if (Same(s, h))
            return std::string();
        return Text(a) + ", " + Text(b) + " gave " + Text(s) + " instead of " + Text(Soft(h));
    });
}

TEST(ExtendedDifferential, Add) {
    DifferBinary(
        "+", [](SoftExtended a, SoftExtended b) { return a + b; },
        [](long double a, long double b) { return a + b; }, 1);
}

TEST(ExtendedDifferential, Subtract) {
    DifferBinary(
        "-", [](SoftExtended a, SoftExtended b) { return a - b; },
        [](long double a, long double b) { return a - b; }, 2);
}

TEST(ExtendedDifferential, Multiply) {
    DifferBinary(
        "*", [](SoftExtended a, SoftExtended b) { return a * b; },
        [](long double a, long double b) { return a * b; }, 3);
}

TEST(ExtendedDifferential, Divide) {
    DifferBinary(
        "/", [](SoftExtended a, SoftExtended b) { return a / b; },
        [](long double a, long double b) { return a / b; }, 4);
}

TEST(ExtendedDifferential, Compare) {
    Differ("compare", Count(4'000'000), 5, [](Operands& operands) {
        const SoftExtended a = operands.Any();
        const SoftExtended b = operands.Word() % 2 != 0 ? operands.Partner(a) : operands.Any();
        const long double x = Hard(a), y = Hard(b);
        const bool same = (a == b) == (x == y) && (a < b) == (x < y) && (a <= b) == (x <= y) &&
                          (a > b) == (x > y) && (a >= b) == (x >= y);
        return same ? std::string() : Text(a) + " against " + Text(b);
    });
}

// Rounding to a double: subnormal doubles, the overflow threshold, ties at the 53rd bit.
TEST(ExtendedDifferential, ToDouble) {
    Differ("to double", Count(4'000'000), 6, [](Operands& operands) {
        SoftExtended a = operands.Any();
        if (operands.Word() % 2 != 0) { // within reach of the double range, ties likely
            const std::uint16_t sign = a.Bits().signAndExponent & 0x8000;
            const auto biased = static_cast<std::uint16_t>(16383 - 1100 + operands.Word() % 2150);
            std::uint64_t significand = operands.Word() | 1ull << 63;
            if (operands.Word() % 2 != 0)
                significand =
                    (significand & ~0x7ffull) | (operands.Word() % 2 != 0 ? 0x400 : 0x3ff);
            a = Make(sign | biased, significand);
        }
        const double s = a.ToDouble();
        const double h = static_cast<double>(Hard(a));
        if (std::isnan(s) && std::isnan(h))
            return std::string();
        std::uint64_t sb, hb;
        std::memcpy(&sb, &s, 8);
        std::memcpy(&hb, &h, 8);
        return sb == hb ? std::string() : Text(a);
    });
}

TEST(ExtendedDifferential, FromDoubleAndInteger) {
    Differ("from double or integer", Count(4'000'000), 7, [](Operands& operands) {
        const std::uint64_t word = operands.Word();
        double d;
        std::memcpy(&d, &word, 8);
        const auto n = static_cast<std::int64_t>(operands.Word() >> (operands.Word() % 64));
        const std::int64_t signedN = operands.Word() % 2 != 0 ? -n : n;
        const std::uint64_t u = operands.Word() >> (operands.Word() % 64);
        if (!Same(SoftExtended(d), static_cast<long double>(d)))
            return "double " + Text(SoftExtended(d));
        if (!Same(SoftExtended(signedN), static_cast<long double>(signedN)))
            return "int64 " + std::to_string(signedN);
        if (!Same(SoftExtended(u), static_cast<long double>(u)))
            return "uint64 " + std::to_string(u);
        return std::string();
    });
}

TEST(ExtendedDifferential, RoundToIntegerAndTruncate) {
    Differ("round to integer", Count(4'000'000), 8, [](Operands& operands) {
        SoftExtended a = operands.Any();
        if (operands.Word() % 2 != 0) // around the integers, halves and the int64 limits
            a = Make((a.Bits().signAndExponent & 0x8000) |
                         static_cast<std::uint16_t>(16383 - 3 + operands.Word() % 68),
                     operands.Word() | 1ull << 63);
        const SoftExtended rounded = a.RoundedToInteger();
        const long double hard = std::nearbyint(Hard(a));
        if (!Same(rounded, hard))
            return Text(a) + " rounded to " + Text(rounded);
        if (hard >= -0x1p63L && hard < 0x1p63L &&
            (rounded.TruncatedToInt64() != static_cast<std::int64_t>(hard) ||
             a.RoundedToInt64() != static_cast<std::int64_t>(hard)))
            return Text(a) + " as an int64";
        return std::string();
    });
}

} // namespace
} // namespace kestrum
