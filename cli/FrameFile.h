#pragma once

// The frame file: one JSON object with the counts, span lengths, storey heights and beam loads of
// a frame, the inputs the program's main window and editors take.
//
//   columnLines    2 to 20
//   storeys        1 to 20
//   spanLengths    one value for every span, or a list of columnLines - 1 (left to right), in m
//   storeyHeights  one value for every storey, or a list of storeys (top storey first), in m
//   loads          one value for every beam, or a list of storeys (top storey first) in which each
//                  entry is one value for the whole storey or a list of its spans, in kg/m
//
// A value is a JSON number or a string holding the number as it would be typed.

#include "model/FrameModel.h"

#include <string>
#include <string_view>

namespace kestrum::cli {

// The frame in the file: counts and inputs set, results zero. Throws InputError naming the member
// and the reason, with the exact message of the program's conversion for a bad number.
FrameModel ReadFrameFile(std::string_view json);

// The model's inputs as a frame file, lists written in full. Lines after the first start with
// indent, so the object can stand inside a larger document.
void AppendFrameFile(std::string& out, const FrameModel& model, std::string_view indent);
std::string BuildFrameFile(const FrameModel& model);

} // namespace kestrum::cli
