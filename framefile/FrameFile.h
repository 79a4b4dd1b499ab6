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
//   lateralLoads   optional, zero when left out: one value for every beam level, or a list of
//                  storeys (top level first), in kg at the level's left end, positive to the right
//   sections       optional, the elastic check's sections; each member may be left out for its
//                  default: {"E": ..., "beam": {"A": ..., "I": ...}, "column": {"A": ..., "I":
//                  ...}, "axialDeformation": true or false}
//   imposedLoads   optional, zero when left out: the beams' imposed loads Q, in the forms of loads
//   lateralMethod  optional: "portal" or "cantilever"
//   combinations   optional: a list of {"name": ..., "G": ..., "Q": ..., "W": ...}, the factors
//                  of G and Q 0 or more, the names not empty and each used once
//
// A value is a JSON number or a string holding the number as it would be typed.

#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"
#include "numeric/Errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

// A frame file the reader refuses. what() is "source: reason", or the reason alone when no
// source is named; the reason names the place (line and column, or the member) and the fault.
class FrameFileError : public KestrumError {
public:
    FrameFileError(std::string_view source, std::string_view reason);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// A frame is a few kilobytes; a larger text is refused before it is read. Reading a bad text can
// take about twenty times its size (the JSON library keeps and quotes all it has read since the
// last value several times over), so this keeps the memory for any input well below 100 MB.
inline constexpr std::int32_t MaxFrameFileSize = 4 << 20;

// What a frame file holds.
// What a frame file holds; each optional member is there when the file gives it.
struct FrameFileContent {
    FrameModel Frame; // counts and inputs set, results zero
    std::optional<ElasticSections> Sections;
    std::optional<LateralMethod> Lateral;
    std::optional<std::vector<LoadCombination>> Combinations;
};

// Reads a frame file's text; source names it in messages (a file name, "standard input", or
// empty). Throws FrameFileError at the first fault, with the message of the program's conversion
// for a bad number; text from the file is quoted as ShownText shows it.
FrameFileContent ReadFrameFile(std::string_view text, std::string_view source);

// The model's inputs as a frame file, lists written in full, the imposed and the lateral loads
// when one is not zero, and the sections when given. Lines after the first start with indent, so
// the object can stand inside a larger document.
void AppendFrameFile(std::string& out, const FrameModel& model, std::string_view indent,
                     const std::optional<ElasticSections>& sections = {});
std::string FrameFileText(const FrameModel& model,
                          const std::optional<ElasticSections>& sections = {});

// The same with the lateral method and the combinations, each written when given.
void AppendFrameFile(std::string& out, const FrameFileContent& content, std::string_view indent);
std::string FrameFileText(const FrameFileContent& content);

} // namespace kestrum
