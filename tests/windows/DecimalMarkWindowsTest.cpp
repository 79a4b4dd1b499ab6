/*
 * Sets the user's decimal symbol in Windows itself, checks the mark ReadDecimalMark gives for it,
 * and restores the old symbol before the next case.
 */
#include "numeric/DecimalMark.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace kestrum {
namespace {

// The user's decimal symbol, set in the regional settings for the life of the object.
class DecimalSymbol {
public:
    explicit DecimalSymbol(const wchar_t* symbol) {
        // Read before the set below; otherwise the destructor would write the test's own symbol
        // back.
        wchar_t old[LOCALE_NAME_MAX_LENGTH] = {};
        ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, old, LOCALE_NAME_MAX_LENGTH);
        previous_ = old;
        ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol);
    }
    ~DecimalSymbol() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, previous_.c_str()); }
    DecimalSymbol(const DecimalSymbol&) = delete;
    DecimalSymbol& operator=(const DecimalSymbol&) = delete;

private:
    std::wstring previous_;
};

// U+066B is one character but no single byte, and ",," is two characters, so for both the expected
// mark is the point.
TEST(ReadDecimalMark, FromTheRegionalSettingsAndPointWhenTheSymbolIsNoSingleByte) {
    const struct {
        const wchar_t* symbol;
        char mark;
    } cases[] = {{L",", ','}, {L".", '.'}, {L"\x066B", '.'}, {L",,", '.'}};
    for (const auto& c : cases) {
        const DecimalSymbol symbol(c.symbol);
        EXPECT_EQ(ReadDecimalMark(), c.mark) << "symbol of " << std::wstring(c.symbol).size()
                                             << " characters, first " << int(c.symbol[0]);
    }
}

} // namespace
} // namespace kestrum
