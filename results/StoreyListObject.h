#pragma once

// The JSON objects of the results whose members are lists per storey, one storey's list a line.

#include "framefile/JsonLists.h"
#include "numeric/NumberText.h"

#include <cmath>
#include <string>
#include <string_view>

namespace kestrum {

// A ratio, or null for none (carried as NaN through the number lists).
inline void AppendRatio(std::string& out, double ratio) {
    if (std::isnan(ratio))
        out += "null";
    else
        AppendShortestNumber(out, ratio);
}

// An object of storey-list members opened at indent, its members at indent + 2.
struct StoreyListObject {
    std::string& out;
    int storeys;
    std::string_view indent = "    ";
    void open(const char* name) { out.append(indent).append("\"").append(name).append("\": {\n"); }
    template <class Value>
    void member(const char* name, int count, Value value, bool last,
                NumberWriter write = AppendShortestNumber) {
        const std::string inner = std::string(indent) + "  ";
        out.append(inner).append("\"").append(name).append("\": ");
        AppendStoreyLists(out, inner, storeys, count, value, write);
        out += last ? "\n" : ",\n";
    }
    void close(bool last) { out.append(indent).append(last ? "}\n" : "},\n"); }
};

} // namespace kestrum
