#include "framefile/FrameFile.h"

#include "framefile/FileNumber.h"
#include "framefile/JsonLists.h"
#include "framefile/JsonTree.h"
#include "model/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kestrum {

namespace {

using Kind = JsonNode::Kind;

constexpr std::string_view ColumnLines = "columnLines";
constexpr std::string_view Storeys = "storeys";
constexpr std::string_view SpanLengths = "spanLengths";
constexpr std::string_view StoreyHeights = "storeyHeights";
constexpr std::string_view Loads = "loads";
constexpr std::array<std::string_view, 5> MemberNames = {ColumnLines, Storeys, SpanLengths,
                                                         StoreyHeights, Loads};

// The frame object, a list of storeys, a list of spans.
constexpr std::size_t FrameDepth = 3;

[[noreturn]] void fail(std::string_view where, std::string_view why) {
    std::string message(where);
    message.append(": ").append(why);
    throw FrameFileError({}, message);
}

std::string quoted(std::string_view name) {
    std::string text = "\"";
    text.append(name).append("\"");
    return text;
}

// Every member named once, no other member, in any order.
void checkMembers(const JsonNode& frame) {
    if (frame.kind != Kind::Object)
        throw FrameFileError({}, "the file must hold one JSON object");
    for (auto it = frame.members.begin(); it != frame.members.end(); ++it) {
        const std::string& name = it->first;
        if (std::find(MemberNames.begin(), MemberNames.end(), name) == MemberNames.end())
            throw FrameFileError({}, "unknown member " + quoted(name));
        if (std::any_of(frame.members.begin(), it, [&](const auto& m) { return m.first == name; }))
            throw FrameFileError({}, "member " + quoted(name) + " given twice");
    }
    for (const std::string_view name : MemberNames) {
        if (std::none_of(frame.members.begin(), frame.members.end(),
                         [&](const auto& m) { return m.first == name; }))
            throw FrameFileError({}, "missing member " + quoted(name));
    }
}

const JsonNode& member(const JsonNode& frame, std::string_view name) {
    return std::find_if(frame.members.begin(), frame.members.end(),
                        [&](const auto& m) { return m.first == name; })
        ->second;
}

int readCount(const JsonNode& node, std::string_view name, int low, int high) {
    int value = 0;
    const char* end = node.text.data() + node.text.size();
    const auto [stop, error] = std::from_chars(node.text.data(), end, value);
    if (node.kind != Kind::Number || error != std::errc{} || stop != end || value < low ||
        value > high)
        fail(name,
             "must be a whole number from " + FormatInteger(low) + " to " + FormatInteger(high));
    return value;
}

double readNumber(const JsonNode& node, std::string_view where) {
    if (node.kind != Kind::Number && node.kind != Kind::String)
        fail(where, "must be a number");
    try {
        return ReadFileNumber(node.text);
    } catch (const KestrumError& e) {
        fail(where, e.what());
    }
}

// One value for all count entries, or a list of count entries, one per part ("span", "storey").
// entry(i, node, where) reads entry i from its node.
template <class Entry>
void readEntries(const JsonNode& node, std::string_view where, int count, std::string_view part,
                 Entry entry) {
    if (node.kind == Kind::Number || node.kind == Kind::String) {
        for (int i = 1; i <= count; ++i)
            entry(i, node, where);
        return;
    }
    if (node.kind != Kind::Array || node.items.size() != static_cast<std::size_t>(count))
        fail(where, "must be one value or a list of " + FormatInteger(count) + ", one per " +
                        std::string(part));
    for (int i = 1; i <= count; ++i) {
        std::string place(where);
        place.append(", ").append(part).append(" ").append(FormatInteger(i));
        entry(i, node.items[i - 1], place);
    }
}

FrameModel readFrame(std::string_view text) {
    const JsonNode frame = ReadJson(text, FrameDepth);
    checkMembers(frame);

    FrameModel m;
    m.AxisCount = readCount(member(frame, ColumnLines), ColumnLines, 2, MaxCount);
    m.StoreyCount = readCount(member(frame, Storeys), Storeys, 1, MaxCount);
    const int spans = m.AxisCount - 1;
    readEntries(member(frame, SpanLengths), SpanLengths, spans, "span",
                [&](int j, const JsonNode& node, std::string_view where) {
                    m.SpanLength[j] = readNumber(node, where);
                });
    readEntries(member(frame, StoreyHeights), StoreyHeights, m.StoreyCount, "storey",
                [&](int k, const JsonNode& node, std::string_view where) {
                    m.StoreyHeight[k] = readNumber(node, where);
                });
    readEntries(member(frame, Loads), Loads, m.StoreyCount, "storey",
                [&](int k, const JsonNode& storey, std::string_view storeyWhere) {
                    readEntries(storey, storeyWhere, spans, "span",
                                [&](int j, const JsonNode& node, std::string_view where) {
                                    m.BeamLoad[j][k] = readNumber(node, where);
                                });
                });
    return m;
}

} // namespace

FrameFileError::FrameFileError(std::string_view source, std::string_view reason)
    : KestrumError(source.empty() ? std::string(reason)
                                  : std::string(source).append(": ").append(reason)),
      reason_(reason) {}

FrameFileContent ReadFrameFile(std::string_view text, std::string_view source) {
    try {
        return {readFrame(text)};
    } catch (const FrameFileError& e) {
        throw FrameFileError(source, e.Reason());
    }
}

void AppendFrameFile(std::string& out, const FrameModel& m, std::string_view indent) {
    const std::string inner = std::string(indent) + "  ";
    const auto name = [&](std::string_view member) {
        out.append(inner).append(quoted(member)).append(": ");
    };
    const int spans = m.AxisCount - 1;
    out += "{\n";
    name(ColumnLines);
    out.append(FormatInteger(m.AxisCount)).append(",\n");
    name(Storeys);
    out.append(FormatInteger(m.StoreyCount)).append(",\n");
    name(SpanLengths);
    AppendJsonList(out, spans, [&](int j) { return m.SpanLength[j]; });
    out += ",\n";
    name(StoreyHeights);
    AppendJsonList(out, m.StoreyCount, [&](int k) { return m.StoreyHeight[k]; });
    out += ",\n";
    name(Loads);
    AppendStoreyLists(out, inner, m.StoreyCount, spans,
                      [&](int j, int k) { return m.BeamLoad[j][k]; });
    out.append("\n").append(indent).append("}");
}

std::string FrameFileText(const FrameModel& model) {
    std::string out;
    AppendFrameFile(out, model, "");
    out += '\n';
    return out;
}

} // namespace kestrum
