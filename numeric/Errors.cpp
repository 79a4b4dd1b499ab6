/*
 * Composes each exception's complete message at construction, so what() needs no later formatting,
 * and finishes a message for display.
 */
#include "numeric/Errors.h"

namespace kestrum {

namespace {
// The sizes are summed first so that the appends need no further allocation.
std::string quoted(std::string_view prefix, std::string_view text, std::string_view suffix) {
    std::string s;
    s.reserve(prefix.size() + text.size() + suffix.size());
    s.append(prefix).append(text).append(suffix);
    return s;
}
} // namespace

ConvertError::ConvertError(std::string_view text)
    : KestrumError(quoted("'", text, "' is not a valid floating point value")) {}

OverflowError::OverflowError() : KestrumError("Floating point overflow") {}

InvalidOperationError::InvalidOperationError() : KestrumError("Invalid floating point operation") {}

ZeroDivideError::ZeroDivideError() : KestrumError("Floating point division by zero") {}

CreateFileError::CreateFileError(std::string_view fullPath, std::string_view reason)
    : KestrumError(quoted("Cannot create file \"", fullPath, "\". ") + std::string(reason)) {}

WriteError::WriteError() : KestrumError("Stream write error") {}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // A final letter or digit gets the stop; a final ".", "!" or ")" does not. Without the casts,
    // a last byte of 0x80 or more would compare as negative where char is signed.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace kestrum
