#pragma once

// Numbers in files. They are read exactly as the program reads a typed value, so a file gives the
// same doubles as the keyboard, and written as the shortest text that reads back as the same
// double in any correctly rounding parser.

#include "model/Extended.h"
#include "model/NumberText.h"

#include <charconv>
#include <string>
#include <string_view>

namespace kestrum {

// The text as ParseNumber reads it with "." as the mark, stored with the overflow check of a
// typed value. Throws ConvertError or OverflowError.
inline double ReadFileNumber(std::string_view text) {
    return StoreDouble(ParseNumber(text, '.'));
}

inline void AppendFileNumber(std::string& out, double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

} // namespace kestrum
