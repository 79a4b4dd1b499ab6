#pragma once

// Extended precision: intermediate results carry a 64-bit significand (the x87 80-bit format)
// and are rounded to a double only when stored.

#include "model/Errors.h"

#include <cmath>
#include <limits>

namespace kestrum {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Kestrum needs an 80-bit extended type with a 64-bit significand");

// Rounds v to a double for storing; a value whose rounded form lies beyond the largest finite
// double is not stored but raises the overflow error.
inline double StoreDouble(Extended v) {
    const double d = static_cast<double>(v);
    if (std::isinf(d))
        throw OverflowError();
    return d;
}

} // namespace kestrum
