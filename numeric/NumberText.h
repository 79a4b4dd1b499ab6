#pragma once

// How numbers become text and back. Independent of the C locale: the only regional setting is
// the decimal mark, passed in (by default the program-wide DecimalMark, read at each call).

#include "numeric/DecimalMark.h"
#include "numeric/Extended.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrum {

inline constexpr int CellFieldWidth = 12;

// General format with 15 significant digits: "0" for either zero, plain digits from 0.0001 up to
// below 1E15, otherwise scientific as 1.5E-10 (no "+", no leading exponent zeros).
std::string FormatNumber(Extended v, char mark = DecimalMark);

// FormatNumber(v) appended to out, without a string of its own.
void AppendNumber(std::string& out, Extended v, char mark = DecimalMark);

// Spaces, an optional sign, digits with an optional mark, an optional exponent, spaces.
// Throws ConvertError carrying the whole text when the text is not such a number or lies
// beyond the extended range.
Extended ParseNumber(std::string_view text, char mark = DecimalMark);

// Plain decimal text of an integer.
std::string FormatInteger(std::int64_t n);
void AppendInteger(std::string& out, std::int64_t n);

// The shortest text that reads back as the same double in any correctly rounding parser
// ("0.1", "2.1e+09", "1e-05", "-0"), for numbers that scripts read.
std::string ShortestNumber(double v);
void AppendShortestNumber(std::string& out, double v);

// The text right-aligned in CellFieldWidth characters; a longer text is kept whole.
std::string FormatCellField(std::string_view s);

// The length of FormatCellField(s).
inline std::size_t CellFieldSize(std::string_view s) {
    return std::max<std::size_t>(CellFieldWidth, s.size());
}

// FormatCellField(s) written at out, which has room for CellFieldSize(s) characters, without a
// string of its own; returns its end. Inline: a results file writes two thousand of them.
inline char* WriteCellField(char* out, std::string_view s) {
    if (s.size() < CellFieldWidth)
        out = std::fill_n(out, CellFieldWidth - s.size(), ' ');
    return std::copy(s.begin(), s.end(), out);
}

} // namespace kestrum
