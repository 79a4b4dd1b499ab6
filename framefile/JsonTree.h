#pragma once

// A JSON document read with every number kept as the text it was written with, so that numbers
// go through the program's own conversion and never through the JSON library's.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrum {

struct JsonNode {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    std::string text;            // a number as written, a string's content
    std::vector<JsonNode> items; // an array's values
    std::vector<std::pair<std::string, JsonNode>> members; // an object's members, in file order
};

// Parses a whole document. Containers nested deeper than maxDepth are kept as empty nodes of their
// kind, so no input can build a tree deep enough to exhaust the stack. Throws FrameFileError
// "line L, column C: ..." for malformed JSON, and for a number too large for the JSON library
// with the message the program gives for that text.
JsonNode ReadJson(std::string_view text, std::size_t maxDepth);

} // namespace kestrum
