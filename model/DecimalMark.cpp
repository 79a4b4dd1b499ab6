/*
 * Gives a point as the decimal mark without consulting any locale.
 */
#include "model/DecimalMark.h"

namespace kestrum {

char ReadDecimalMark() { return '.'; }

} // namespace kestrum
