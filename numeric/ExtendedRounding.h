#pragma once

#include "numeric/ExtendedBits.h"
#include "numeric/Wide.h"

namespace kestrum {

// (n + s) × 2^exponent rounded to nearest, ties to even, into the extended format (subnormal,
// zero or infinity where it falls there), where 0 <= s < 1 and s != 0 exactly when sticky.
ExtendedBits RoundToExtended(bool negative, int exponent, Wide n, bool sticky);

} // namespace kestrum
