#include "framefile/FileNumber.h"

#include "framefile/ShownText.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kestrum {

namespace {

// The digits of a number's text before its exponent, leading zeros left out.
int digitsOf(std::string_view text) {
    int digits = 0;
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '1' && c <= '9')
            ++digits;
        else if (c == '0' && digits > 0)
            ++digits;
    }
    return digits;
}

} // namespace

double ReadFileNumber(std::string_view text) {
    try {
        return StoreDouble(ParseNumber(text, '.'));
    } catch (const ConvertError&) {
        throw ConvertError(ShownText(text));
    }
}

void AppendFrameNumber(std::string& out, double value) {
    const auto readsBack = [value](std::string_view text) {
        return std::bit_cast<std::uint64_t>(ReadFileNumber(text)) ==
               std::bit_cast<std::uint64_t>(value);
    };
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // Seventeen significant digits lie closer to the double than half its last place less one
    // place of the extended format, so they always read back.
    constexpr int MostDigits = std::numeric_limits<double>::max_digits10;
    for (int digits = digitsOf({buffer, end}) + 1;
         digits <= MostDigits && !readsBack({buffer, end}); ++digits)
        end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits)
                .ptr;
    out.append(buffer, end);
}

} // namespace kestrum
