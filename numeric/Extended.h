#pragma once

// Extended precision: intermediate results carry a 64-bit significand (the x87 80-bit format),
// are rounded to nearest with ties to even after every operation, and are rounded to a double
// only when stored. The x87's long double where there is one; elsewhere, or when the build
// forces it (KESTRUM_SOFT_EXTENDED), the same arithmetic in software.

#include "numeric/Errors.h"

#include <cfloat>
#include <cmath>

#if !defined(KESTRUM_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) &&               \
    LDBL_MANT_DIG == 64
#define KESTRUM_X87_EXTENDED 1
#include "numeric/HardExtended.h"
#else
#include "numeric/SoftExtended.h"
#endif

namespace kestrum {

#ifdef KESTRUM_X87_EXTENDED
using Extended = HardExtended;
#else
using Extended = SoftExtended;
#endif

// Rounds v to a double for storing; a value whose rounded form lies beyond the largest finite
// double is not stored but raises the overflow error.
inline double StoreDouble(Extended v) {
    const double d = v.ToDouble();
    if (std::isinf(d))
        throw OverflowError();
    return d;
}

} // namespace kestrum
