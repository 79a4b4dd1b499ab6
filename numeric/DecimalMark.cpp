#include "numeric/DecimalMark.h"

#include <langinfo.h>
#include <locale.h>

namespace kestrum {

char ReadDecimalMark() {
    // A locale object of our own, built from the environment, so that the process's locale and
    // with it every C library conversion stay as they are.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t{});
    if (numeric == locale_t{})
        return '.';
    const char* point = nl_langinfo_l(RADIXCHAR, numeric);
    const char mark = point != nullptr && point[0] != '\0' && point[1] == '\0' ? point[0] : '.';
    freelocale(numeric);
    return mark;
}

} // namespace kestrum
