/*
 * Supplies Wide, an unsigned 128-bit integer, with helpers to build, split, multiply and divide
 * it. Both branches of the conditional offer the same helpers, so SoftExtended works without
 * knowing which one is in use. In the class, sums and differences wrap modulo 2^128 like the
 * built-in type's, a carry or borrow passing from the low word to the high.
 */
#pragma once

// Unsigned 128-bit integers: the compiler's where it has them, otherwise a pair of 64-bit words
// with the few operations the software extended arithmetic needs.

#include <bit>
#include <cstdint>

namespace kestrum {

#if defined(__SIZEOF_INT128__) && !defined(KESTRUM_PORTABLE_WIDE)

using Wide = unsigned __int128;

inline Wide MakeWide(std::uint64_t high, std::uint64_t low) {
    return Wide(high) << 64 | low;
}
inline std::uint64_t High(Wide n) {
    return static_cast<std::uint64_t>(n >> 64);
}
inline std::uint64_t Low(Wide n) {
    return static_cast<std::uint64_t>(n);
}
inline Wide Multiply(std::uint64_t a, std::uint64_t b) {
    return Wide(a) * b;
}
// n / d and n % d, for a quotient below 2^128.
inline Wide DivideWide(Wide n, std::uint64_t d, std::uint64_t& rest) {
    rest = static_cast<std::uint64_t>(n % d);
    return n / d;
}

#else

class Wide {
public:
    constexpr Wide(std::uint64_t low = 0) : high_(0), low_(low) {}
    constexpr Wide(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    friend constexpr std::uint64_t High(Wide n) { return n.high_; }
    friend constexpr std::uint64_t Low(Wide n) { return n.low_; }

    friend constexpr Wide operator+(Wide a, Wide b) {
        const std::uint64_t low = a.low_ + b.low_;
        // The low sum has wrapped exactly when it is below an operand, and the comparison then
        // adds 1: low words 2^64 - 1 and 1 give 0 and a carry.
        return {a.high_ + b.high_ + (low < a.low_), low};
    }
    friend constexpr Wide operator-(Wide a, Wide b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_), a.low_ - b.low_};
    }
    friend constexpr Wide operator&(Wide a, Wide b) { return {a.high_ & b.high_, a.low_ & b.low_}; }
    friend constexpr Wide operator|(Wide a, Wide b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    // Shifts by 0 to 127 bits.
    friend constexpr Wide operator<<(Wide n, int s) {
        // Zero is taken out first because 64 - s would then be 64, an undefined shift for a 64-bit
        // word.
        if (s == 0)
            return n;
        if (s >= 64)
            return {n.low_ << (s - 64), 0};
        return {n.high_ << s | n.low_ >> (64 - s), n.low_ << s};
    }
    friend constexpr Wide operator>>(Wide n, int s) {
        if (s == 0)
            return n;
        if (s >= 64)
            return {0, n.high_ >> (s - 64)};
        return {n.high_ >> s, n.low_ >> s | n.high_ << (64 - s)};
    }
    friend constexpr bool operator==(Wide a, Wide b) = default;
    friend constexpr bool operator<(Wide a, Wide b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }
    friend constexpr bool operator>(Wide a, Wide b) { return b < a; }
    friend constexpr bool operator>=(Wide a, Wide b) { return !(a < b); }

private:
    std::uint64_t high_;
    std::uint64_t low_;
};

inline Wide MakeWide(std::uint64_t high, std::uint64_t low) {
    return {high, low};
}

inline Wide Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Three values below 2^32 cannot overflow here, and the upper half of their sum is the carry
    // into the high word. With a and b both 2^64 - 1, middle is 0x100000000, the high word 2^64 -
    // 2 and the low word 1.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & 0xffffffff)};
}

// n / d and n % d by shifting and subtracting, one quotient bit at a time.
inline Wide DivideWide(Wide n, std::uint64_t d, std::uint64_t& rest) {
    Wide quotient;
    std::uint64_t r = 0;
    for (int bit = 127; bit >= 0; --bit) {
        // r is below d before each step, so doubling it can need a 65th bit. carry keeps that bit,
        // and the wrapped subtraction still leaves the true remainder. d must not be zero.
        const bool carry = (r >> 63) != 0;
        r = r << 1 | (Low(n >> bit) & 1);
        if (carry || r >= d) {
            r -= d;
            quotient = quotient | (Wide(1) << bit);
        }
    }
    rest = r;
    return quotient;
}

#endif

inline int BitLength(Wide n) {
    const std::uint64_t high = High(n);
    // Zero has length 0, as countl_zero of a zero word is 64; 2^64 has length 65.
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(Low(n));
}

} // namespace kestrum
