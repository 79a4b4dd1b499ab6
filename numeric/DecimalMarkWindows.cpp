#include "numeric/DecimalMark.h"

#include <windows.h>

namespace kestrum {

char ReadDecimalMark() {
    // The decimal symbol of the user's regional settings, as the control panel sets it.
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol,
                          LOCALE_NAME_MAX_LENGTH) == 0)
        return '.';
    const bool singleByte = symbol[0] > L' ' && symbol[0] < 0x7f && symbol[1] == L'\0';
    return singleByte ? static_cast<char>(symbol[0]) : '.';
}

} // namespace kestrum
