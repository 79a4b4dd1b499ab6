#pragma once

// Numbers in files. They are read exactly as the program reads a typed value, so a file gives the
// same doubles as the keyboard.

#include <string>
#include <string_view>

namespace kestrum {

// The text as ParseNumber reads it with "." as the mark, stored with the overflow check of a
// typed value. Throws ConvertError, quoting the text as ShownText shows it, or OverflowError.
double ReadFileNumber(std::string_view text);

// A text that ReadFileNumber reads back as the same double, for frames that the program reads:
// the text of AppendShortestNumber where it does, else the shortest longer one. Reading rounds
// twice (to the extended format, then to a double), so that text may read back as a neighbour.
void AppendFrameNumber(std::string& out, double value);

} // namespace kestrum
