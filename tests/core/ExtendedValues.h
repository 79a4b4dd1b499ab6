#pragma once

// Extended values for tests, named by their bits so that they mean the same on every platform,
// and a comparison that tells values apart down to the sign of zero.

#include "numeric/Extended.h"
#include "numeric/SoftExtended.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace kestrum {

inline Extended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return Extended::FromBits({significand, signAndExponent});
}

// A double given by its bit pattern.
inline Extended FromDoubleBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

inline const Extended LargestExtended = FromBits(0x7ffe, 0xffffffffffffffff);
inline const Extended SmallestNormalExtended = FromBits(0x0001, 0x8000000000000000);
inline const Extended SmallestSubnormalExtended = FromBits(0x0000, 1);
inline const Extended ExtendedInfinity = FromBits(0x7fff, 0x8000000000000000);
inline const Extended ExtendedNaN = FromBits(0x7fff, 0xc000000000000000);

inline std::string BitsText(Extended v) {
    const ExtendedBits bits = v.Bits();
    std::ostringstream text;
    text << std::hex << "{0x" << bits.signAndExponent << ", 0x" << bits.significand << '}';
    return text.str();
}

// The same bits: equal values of equal sign (NaNs compared by their bits too).
inline testing::AssertionResult Same(Extended actual, Extended expected) {
    const ExtendedBits a = actual.Bits(), e = expected.Bits();
    if (a.significand == e.significand && a.signAndExponent == e.signAndExponent)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << BitsText(actual) << " instead of " << BitsText(expected);
}

#if LDBL_MANT_DIG == 64 && !defined(_WIN32)
// Where long double is the x87 format, the standard library's conversions of it are an outside
// reference for ours; not on Windows, whose C++ library converts it only as precisely as a
// double.
#define KESTRUM_X87_REFERENCE 1

// Value is Extended, or either implementation of it.
template <class Value = Extended> long double ToLongDouble(Value v) {
    const ExtendedBits bits = v.Bits();
    long double x = 0;
    std::memcpy(&x, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signAndExponent, 2);
    return x;
}

template <class Value = Extended> Value FromLongDouble(long double x) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return Value::FromBits(bits);
}
#endif

} // namespace kestrum
