#pragma once

// A JSON document as a tree, with every number kept as the text it was written with.

#include "framefile/JsonEvents.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

struct JsonMember;

struct JsonNode {
    using Kind = JsonKind;

    Kind kind = Kind::Null;
    std::string text;                // a number as written, a string's content
    std::vector<JsonNode> items;     // an array's values
    std::vector<JsonMember> members; // an object's members, in file order
};

// Not a std::pair: a pair of an incomplete JsonNode cannot be a member of JsonNode itself.
struct JsonMember {
    std::string name;
    JsonNode value;
};

// Parses a whole document. Containers nested deeper than maxDepth are kept as empty nodes of their
// kind, so no input can build a tree deep enough to exhaust the stack. Throws FrameFileError as
// ReadJsonEvents does.
JsonNode ReadJson(std::string_view text, std::size_t maxDepth);

// The node as JSON on one line, each number as it was written, so that it reads back as the same
// document.
std::string JsonText(const JsonNode& node);

} // namespace kestrum
