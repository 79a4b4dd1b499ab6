#pragma once

namespace kestrum {

// The one character written and accepted between the integer and fraction digits of a real.
// Set from the user's regional settings once at start-up, before any window exists.
inline char DecimalMark = '.';

// The decimal point of the user's LC_NUMERIC setting when it is a single byte, otherwise ".".
char ReadDecimalMark();

} // namespace kestrum
