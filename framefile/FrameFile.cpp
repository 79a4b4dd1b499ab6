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
constexpr std::string_view Sections = "sections";
constexpr std::array<std::string_view, 5> MemberNames = {ColumnLines, Storeys, SpanLengths,
                                                         StoreyHeights, Loads};

// The frame object, a list of storeys, a list of spans (or: sections, a member's section).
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

// No member named twice, none but the known ones; where names the object ("" for the file's).
template <std::size_t N>
void checkKnownMembers(const JsonNode& object, std::string_view where,
                       const std::array<std::string_view, N>& known) {
    const std::string prefix = where.empty() ? std::string() : std::string(where) + ": ";
    for (auto it = object.members.begin(); it != object.members.end(); ++it) {
        const std::string& name = it->first;
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw FrameFileError({}, prefix + "unknown member " + quoted(name));
        if (std::any_of(object.members.begin(), it, [&](const auto& m) { return m.first == name; }))
            throw FrameFileError({}, prefix + "member " + quoted(name) + " given twice");
    }
}

// Every frame member named once, the sections at most once, no other member, in any order.
void checkMembers(const JsonNode& frame) {
    if (frame.kind != Kind::Object)
        throw FrameFileError({}, "the file must hold one JSON object");
    checkKnownMembers(
        frame, "", std::array{ColumnLines, Storeys, SpanLengths, StoreyHeights, Loads, Sections});
    for (const std::string_view name : MemberNames) {
        if (std::none_of(frame.members.begin(), frame.members.end(),
                         [&](const auto& m) { return m.first == name; }))
            throw FrameFileError({}, "missing member " + quoted(name));
    }
}

const JsonNode* findMember(const JsonNode& object, std::string_view name) {
    const auto it = std::find_if(object.members.begin(), object.members.end(),
                                 [&](const auto& m) { return m.first == name; });
    return it == object.members.end() ? nullptr : &it->second;
}

const JsonNode& member(const JsonNode& frame, std::string_view name) {
    return *findMember(frame, name);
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

// An object of the sections; where names it.
void checkObject(const JsonNode& node, std::string_view where) {
    if (node.kind != Kind::Object)
        fail(where, "must be an object");
}

// The member's number into value, where the object has it.
void readOptionalNumber(const JsonNode& object, std::string_view where, std::string_view name,
                        double& value) {
    if (const JsonNode* node = findMember(object, name))
        value = readNumber(*node, std::string(where) + ", " + std::string(name));
}

void readSection(const JsonNode& sections, std::string_view name, double& area, double& inertia) {
    const JsonNode* section = findMember(sections, name);
    if (!section)
        return;
    const std::string where = std::string(Sections) + ", " + std::string(name);
    checkObject(*section, where);
    checkKnownMembers(*section, where, std::array<std::string_view, 2>{"A", "I"});
    readOptionalNumber(*section, where, "A", area);
    readOptionalNumber(*section, where, "I", inertia);
}

ElasticSections readSections(const JsonNode& node) {
    checkObject(node, Sections);
    checkKnownMembers(node, Sections,
                      std::array<std::string_view, 4>{"E", "beam", "column", "axialDeformation"});
    ElasticSections s;
    readOptionalNumber(node, Sections, "E", s.E);
    readSection(node, "beam", s.BeamArea, s.BeamInertia);
    readSection(node, "column", s.ColumnArea, s.ColumnInertia);
    if (const JsonNode* axial = findMember(node, "axialDeformation")) {
        if (axial->kind != Kind::Boolean)
            fail(std::string(Sections) + ", axialDeformation", "must be true or false");
        s.AxialDeformation = axial->text == "true";
    }
    return s;
}

FrameFileContent readFrame(std::string_view text) {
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
    FrameFileContent content{m, {}};
    if (const JsonNode* sections = findMember(frame, Sections))
        content.Sections = readSections(*sections);
    return content;
}

} // namespace

FrameFileError::FrameFileError(std::string_view source, std::string_view reason)
    : KestrumError(source.empty() ? std::string(reason)
                                  : std::string(source).append(": ").append(reason)),
      reason_(reason) {}

FrameFileContent ReadFrameFile(std::string_view text, std::string_view source) {
    try {
        return readFrame(text);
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
