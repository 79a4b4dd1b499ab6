#pragma once

// The extended format on the x87: long double, every operation one hardware instruction rounded
// to nearest with ties to even (the x87's default precision control is the full 64 bits).

#include "numeric/ExtendedBits.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kestrum {

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "HardExtended needs the x87 80-bit long double");

class HardExtended {
public:
    constexpr HardExtended() = default;
    constexpr HardExtended(double d) : value_(d) {}
    template <std::integral I> constexpr HardExtended(I n) : value_(static_cast<long double>(n)) {}

    static constexpr HardExtended FromBits(ExtendedBits bits) {
        HardExtended v;
        v.value_ = std::bit_cast<long double>(Stored{bits.significand, bits.signAndExponent, {}});
        return v;
    }
    ExtendedBits Bits() const {
        ExtendedBits bits;
        std::memcpy(&bits.significand, &value_, sizeof bits.significand);
        std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value_) + 8,
                    sizeof bits.signAndExponent);
        return bits;
    }

    double ToDouble() const { return static_cast<double>(value_); }
    HardExtended RoundedToInteger() const { return Of(std::rint(value_)); }
    // The nearest integer within the int64 range, ties to even.
    std::int64_t RoundedToInt64() const { return std::llrint(value_); }
    HardExtended Abs() const { return Of(std::fabs(value_)); }
    // From the bits: cheaper than the x87's own conversion, which switches its rounding mode.
    std::int64_t TruncatedToInt64() const { return Bits().TruncatedToInt64(); }

    constexpr HardExtended operator-() const { return Of(-value_); }
    friend HardExtended operator+(HardExtended a, HardExtended b) {
        return Of(a.value_ + b.value_);
    }
    friend HardExtended operator-(HardExtended a, HardExtended b) {
        return Of(a.value_ - b.value_);
    }
    friend HardExtended operator*(HardExtended a, HardExtended b) {
        return Of(a.value_ * b.value_);
    }
    friend HardExtended operator/(HardExtended a, HardExtended b) {
        return Of(a.value_ / b.value_);
    }
    friend bool operator==(HardExtended a, HardExtended b) { return a.value_ == b.value_; }
    friend bool operator<(HardExtended a, HardExtended b) { return a.value_ < b.value_; }
    friend bool operator<=(HardExtended a, HardExtended b) { return a.value_ <= b.value_; }
    friend bool operator>(HardExtended a, HardExtended b) { return a.value_ > b.value_; }
    friend bool operator>=(HardExtended a, HardExtended b) { return a.value_ >= b.value_; }

    // The hardware value, for comparing the two implementations.
    constexpr long double Native() const { return value_; }

private:
    struct Stored {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::uint16_t padding[(sizeof(long double) - 10) / 2];
    };

    static constexpr HardExtended Of(long double v) {
        HardExtended e;
        e.value_ = v;
        return e;
    }

    long double value_ = 0;
};

} // namespace kestrum
