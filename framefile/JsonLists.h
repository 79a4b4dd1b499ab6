#pragma once

// The lists of numbers in the tool's JSON: a frame's spans, heights and loads and the results.

#include "framefile/FileNumber.h"
#include "numeric/NumberText.h"

#include <string>
#include <string_view>

namespace kestrum {

// How a number is written: AppendShortestNumber or AppendFrameNumber.
using NumberWriter = void (*)(std::string& out, double value);

// "[a, b, c]": value(i) for i = 1..count.
template <class Value>
void AppendJsonList(std::string& out, int count, Value value,
                    NumberWriter write = AppendShortestNumber) {
    out += '[';
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            out += ", ";
        write(out, value(i));
    }
    out += ']';
}

// One list per storey, top storey first, each on a line of its own one step deeper than indent:
// value(i, k) for i = 1..count in storey k.
template <class Value>
void AppendStoreyLists(std::string& out, std::string_view indent, int storeys, int count,
                       Value value, NumberWriter write = AppendShortestNumber) {
    out += "[\n";
    for (int k = 1; k <= storeys; ++k) {
        out.append(indent).append("  ");
        AppendJsonList(
            out, count, [&](int i) { return value(i, k); }, write);
        out += k < storeys ? ",\n" : "\n";
    }
    out.append(indent).append("]");
}

} // namespace kestrum
