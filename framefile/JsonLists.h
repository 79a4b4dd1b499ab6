#pragma once

// The lists of numbers in the tool's JSON: a frame's spans, heights and loads and the results.

#include "framefile/FileNumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrum {

// A value that may be missing: the number, or null.
inline void AppendFileNumber(std::string& out, const std::optional<double>& value) {
    if (value)
        AppendFileNumber(out, *value);
    else
        out += "null";
}

// "[a, b, c]": value(i) for i = 1..count.
template <class Value> void AppendJsonList(std::string& out, int count, Value value) {
    out += '[';
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            out += ", ";
        AppendFileNumber(out, value(i));
    }
    out += ']';
}

// One list per storey, top storey first, each on a line of its own one step deeper than indent:
// value(i, k) for i = 1..count in storey k.
template <class Value>
void AppendStoreyLists(std::string& out, std::string_view indent, int storeys, int count,
                       Value value) {
    out += "[\n";
    for (int k = 1; k <= storeys; ++k) {
        out.append(indent).append("  ");
        AppendJsonList(out, count, [&](int i) { return value(i, k); });
        out += k < storeys ? ",\n" : "\n";
    }
    out.append(indent).append("]");
}

// "name": followed by the storey lists, as a member of an object whose members stand at indent;
// a comma ends every member but the last.
template <class Value>
void AppendStoreyListsMember(std::string& out, std::string_view indent, std::string_view name,
                             int storeys, int count, Value value, bool last) {
    out.append(indent).append("\"").append(name).append("\": ");
    AppendStoreyLists(out, indent, storeys, count, value);
    out += last ? "\n" : ",\n";
}

} // namespace kestrum
