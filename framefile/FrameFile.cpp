#include "framefile/FrameFile.h"

#include "framefile/FileNumber.h"
#include "framefile/JsonEvents.h"
#include "framefile/JsonLists.h"
#include "framefile/ShownText.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kestrum {

namespace {

constexpr std::string_view ColumnLines = "columnLines";
constexpr std::string_view Storeys = "storeys";
constexpr std::string_view SpanLengths = "spanLengths";
constexpr std::string_view StoreyHeights = "storeyHeights";
constexpr std::string_view Loads = "loads";
constexpr std::array<std::string_view, 5> MemberNames = {ColumnLines, Storeys, SpanLengths,
                                                         StoreyHeights, Loads};
// The required members first, then the optional ones.
constexpr std::string_view LateralLoads = "lateralLoads";
constexpr std::string_view Sections = "sections";
constexpr std::string_view ImposedLoads = "imposedLoads";
constexpr std::string_view LateralMethodName = "lateralMethod";
constexpr std::string_view Combinations = "combinations";
constexpr std::array<std::string_view, 10> KnownMembers = {
    ColumnLines,  Storeys,  SpanLengths,  StoreyHeights,     Loads,
    LateralLoads, Sections, ImposedLoads, LateralMethodName, Combinations};
constexpr std::size_t LateralLoadsIndex = 5;
constexpr std::size_t SectionsIndex = 6;
constexpr std::size_t ImposedLoadsIndex = 7;
constexpr std::size_t LateralMethodIndex = 8;
constexpr std::size_t CombinationsIndex = 9;
// The most members a sections object or a combination has (4), and one more to show a fault.
constexpr std::size_t KeptObjectMembers = 5;
// The members of a combination.
constexpr std::array<std::string_view, 4> CombinationMembers = {"name", "G", "Q", "W"};

// A member's value is at most a list (of storeys) of lists (of spans).
constexpr std::size_t KeptListDepth = 2;

[[noreturn]] void fail(std::string_view where, std::string_view why) {
    std::string message(where);
    message.append(": ").append(why);
    throw FrameFileError({}, message);
}

std::string inQuotes(std::string_view name) {
    std::string text = "\"";
    text.append(name).append("\"");
    return text;
}

// A member's value as far as a frame can use it: a number's or string's text, or a list of such
// values or of lists of them; for the sections, an object whose members are objects or values. A
// list keeps one entry more than a frame can use, an object one member more than it can have,
// enough to tell that it is too long; anything deeper is kept as its kind alone.
struct Entry {
    JsonKind kind = JsonKind::Null;
    std::string text;
    std::vector<Entry> items;
    std::vector<std::string> names; // of an object's members, items holding their values
};

bool isValue(const Entry& entry) {
    return entry.kind == JsonKind::Number || entry.kind == JsonKind::String;
}

// Keeps the frame's members as the reader meets them, so no input builds more than a frame's
// worth; stops at a fault the events alone show.
class FrameCollector final : public JsonEvents {
public:
    std::array<std::optional<Entry>, KnownMembers.size()> Members;

    void Value(JsonKind kind, std::string&& text) override {
        if (Entry* entry = place(kind))
            entry->text = std::move(text);
    }
    void Open(JsonKind kind) override {
        if (depth_++ == 0) {
            if (kind != JsonKind::Object)
                notAnObject();
            return;
        }
        // The sections and the objects directly in them are kept, and the combinations.
        const bool keptObject =
            kind == JsonKind::Object &&
            (open_.empty() ? member_ == SectionsIndex
                           : open_.size() == 1 && (open_.back()->kind == JsonKind::Object ||
                                                   member_ == CombinationsIndex));
        Entry* entry = place(kind);
        if (entry && (kind == JsonKind::Array || keptObject))
            open_.push_back(entry);
        else
            ++skipped_;
    }
    void Close() override {
        if (--depth_ == 0)
            return;
        if (skipped_ > 0)
            --skipped_;
        else
            open_.pop_back();
    }
    void Key(std::string&& name) override {
        if (depth_ != 1) { // a member of an object inside a value: kept in a kept object
            keyKept_ = skipped_ == 0 && !open_.empty() && open_.back()->kind == JsonKind::Object &&
                       open_.back()->names.size() < KeptObjectMembers;
            if (keyKept_)
                open_.back()->names.push_back(std::move(name));
            return;
        }
        const auto found = std::find(KnownMembers.begin(), KnownMembers.end(), name);
        if (found == KnownMembers.end())
            throw FrameFileError({}, "unknown member " + inQuotes(ShownText(name)));
        member_ = static_cast<std::size_t>(found - KnownMembers.begin());
        if (Members[member_])
            throw FrameFileError({}, "member " + inQuotes(name) + " given twice");
    }

private:
    [[noreturn]] static void notAnObject() {
        throw FrameFileError({}, "the file must hold one JSON object");
    }

    // Where the new value is kept, or nowhere.
    Entry* place(JsonKind kind) {
        if (depth_ == 0)
            notAnObject();
        if (skipped_ > 0)
            return nullptr;
        Entry* entry = nullptr;
        if (open_.empty()) {
            entry = &Members[member_].emplace();
        } else if (Entry& parent = *open_.back(); parent.kind == JsonKind::Object) {
            if (!keyKept_)
                return nullptr;
            keyKept_ = false;
            entry = &parent.items.emplace_back();
        } else {
            const bool combinationList = open_.size() == 1 && member_ == CombinationsIndex;
            const std::size_t most =
                static_cast<std::size_t>(combinationList ? MaxCombinations : MaxCount);
            if (open_.size() > KeptListDepth || parent.items.size() > most)
                return nullptr;
            entry = &parent.items.emplace_back();
        }
        entry->kind = kind;
        return entry;
    }

    std::size_t depth_ = 0;    // how many arrays and objects are open, the frame's included
    std::size_t member_ = 0;   // the member whose value is being read
    std::vector<Entry*> open_; // the lists being kept, outermost first
    std::size_t skipped_ = 0;  // how many containers deep the reader is in what is not kept
    bool keyKept_ = false;     // the value that comes next has a kept key in a kept object
};

int readCount(const Entry& entry, std::string_view name, int low, int high) {
    int value = 0;
    const char* end = entry.text.data() + entry.text.size();
    const auto [stop, error] = std::from_chars(entry.text.data(), end, value);
    if (entry.kind != JsonKind::Number || error != std::errc{} || stop != end || value < low ||
        value > high)
        fail(name,
             "must be a whole number from " + FormatInteger(low) + " to " + FormatInteger(high));
    return value;
}

double readNumber(const Entry& entry, std::string_view where) {
    if (!isValue(entry))
        fail(where, "must be a number");
    try {
        return ReadFileNumber(entry.text);
    } catch (const KestrumError& e) {
        fail(where, e.what());
    }
}

// One value for all count entries, or a list of count entries, one per part ("span", "storey").
// read(i, entry, where) reads entry i.
template <class Read>
void readEntries(const Entry& entry, std::string_view where, int count, std::string_view part,
                 Read read) {
    if (isValue(entry)) {
        for (int i = 1; i <= count; ++i)
            read(i, entry, where);
        return;
    }
    if (entry.kind != JsonKind::Array || entry.items.size() != static_cast<std::size_t>(count))
        fail(where, "must be one value or a list of " + FormatInteger(count) + ", one per " +
                        std::string(part));
    for (int i = 1; i <= count; ++i) {
        std::string place(where);
        place.append(", ").append(part).append(" ").append(FormatInteger(i));
        read(i, entry.items[i - 1], place);
    }
}

// A member of a sections object, or none.
const Entry* findMember(const Entry& object, std::string_view name) {
    const auto found = std::find(object.names.begin(), object.names.end(), name);
    return found == object.names.end()
               ? nullptr
               : &object.items[static_cast<std::size_t>(found - object.names.begin())];
}

// An object of the known members, each at most once; where names it.
template <std::size_t N>
void checkObject(const Entry& object, std::string_view where,
                 const std::array<std::string_view, N>& known) {
    if (object.kind != JsonKind::Object)
        fail(where, "must be an object");
    for (auto name = object.names.begin(); name != object.names.end(); ++name) {
        if (std::find(known.begin(), known.end(), *name) == known.end())
            fail(where, "unknown member " + inQuotes(ShownText(*name)));
        if (std::find(object.names.begin(), name, *name) != name)
            fail(where, "member " + inQuotes(ShownText(*name)) + " given twice");
    }
}

// The member's number into value, where the object has it.
void readOptionalNumber(const Entry& object, std::string_view where, std::string_view name,
                        double& value) {
    if (const Entry* entry = findMember(object, name))
        value = readNumber(*entry, std::string(where) + ", " + std::string(name));
}

void readSection(const Entry& sections, std::string_view name, double& area, double& inertia) {
    const Entry* section = findMember(sections, name);
    if (!section)
        return;
    const std::string where = std::string(Sections) + ", " + std::string(name);
    checkObject(*section, where, std::array<std::string_view, 2>{"A", "I"});
    readOptionalNumber(*section, where, "A", area);
    readOptionalNumber(*section, where, "I", inertia);
}

ElasticSections readSections(const Entry& entry) {
    checkObject(entry, Sections,
                std::array<std::string_view, 4>{"E", "beam", "column", "axialDeformation"});
    ElasticSections s;
    readOptionalNumber(entry, Sections, "E", s.E);
    readSection(entry, "beam", s.BeamArea, s.BeamInertia);
    readSection(entry, "column", s.ColumnArea, s.ColumnInertia);
    if (const Entry* axial = findMember(entry, "axialDeformation")) {
        if (axial->kind != JsonKind::Boolean)
            fail(std::string(Sections) + ", axialDeformation", "must be true or false");
        s.AxialDeformation = axial->text == "true";
    }
    return s;
}

// A list of combinations, each checked as it is read, so that the first fault is named.
std::vector<LoadCombination> readCombinations(const Entry& entry) {
    if (entry.kind != JsonKind::Array ||
        entry.items.size() > static_cast<std::size_t>(MaxCombinations))
        fail(Combinations,
             "must be a list of at most " + FormatInteger(MaxCombinations) + " combinations");
    std::vector<LoadCombination> list;
    for (const Entry& item : entry.items) {
        const std::string where = std::string(Combinations) + ", combination " +
                                  FormatInteger(static_cast<int>(list.size()) + 1);
        checkObject(item, where, CombinationMembers);
        const auto member = [&](std::string_view name) -> const Entry& {
            const Entry* found = findMember(item, name);
            if (!found)
                fail(where, "missing member " + inQuotes(name));
            return *found;
        };
        LoadCombination& c = list.emplace_back();
        const Entry& name = member("name");
        if (name.kind != JsonKind::String)
            fail(where + ", name", "must be a string");
        c.Name = name.text;
        c.G = readNumber(member("G"), where + ", G");
        c.Q = readNumber(member("Q"), where + ", Q");
        c.W = readNumber(member("W"), where + ", W");
        if (const std::optional<CombinationFault> fault = FindCombinationFault(list))
            fail(where + ", " + fault->Member, fault->Reason);
    }
    return list;
}

LateralMethod readLateralMethod(const Entry& entry) {
    if (entry.kind == JsonKind::String && entry.text == "portal")
        return LateralMethod::Portal;
    if (entry.kind == JsonKind::String && entry.text == "cantilever")
        return LateralMethod::Cantilever;
    fail(LateralMethodName, R"(must be "portal" or "cantilever")");
}

FrameFileContent readFrame(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(MaxFrameFileSize))
        throw FrameFileError({}, "larger than " + FormatInteger(MaxFrameFileSize >> 20) + " MiB (" +
                                     FormatInteger(MaxFrameFileSize) +
                                     " bytes), the most a frame file may hold");
    // The quick reader takes what frame files hold; the rest, faults included, the JSON library.
    FrameCollector quick;
    std::optional<FrameCollector> thorough;
    if (!ReadPlainJsonEvents(text, quick))
        ReadJsonEvents(text, thorough.emplace());
    const FrameCollector& collector = thorough ? *thorough : quick;
    for (std::size_t i = 0; i < MemberNames.size(); ++i)
        if (!collector.Members[i])
            throw FrameFileError({}, "missing member " + inQuotes(MemberNames[i]));
    const auto member = [&](std::string_view name) -> const Entry& {
        return *collector.Members[static_cast<std::size_t>(
            std::find(MemberNames.begin(), MemberNames.end(), name) - MemberNames.begin())];
    };

    FrameModel m;
    // Beams beyond the file's frame carry the default load, so a bay or storey added later is
    // loaded as in the start-up frame.
    for (EntryArray& line : m.BeamLoad)
        line.fill(DefaultBeamLoad);
    m.AxisCount = readCount(member(ColumnLines), ColumnLines, 2, MaxCount);
    m.StoreyCount = readCount(member(Storeys), Storeys, 1, MaxCount);
    const int spans = m.AxisCount - 1;
    readEntries(member(SpanLengths), SpanLengths, spans, "span",
                [&](int j, const Entry& entry, std::string_view where) {
                    m.SpanLength[j] = readNumber(entry, where);
                });
    readEntries(member(StoreyHeights), StoreyHeights, m.StoreyCount, "storey",
                [&](int k, const Entry& entry, std::string_view where) {
                    m.StoreyHeight[k] = readNumber(entry, where);
                });
    const auto readBeamLoads = [&](const Entry& loads, std::string_view name, MemberArray& into) {
        readEntries(loads, name, m.StoreyCount, "storey",
                    [&](int k, const Entry& storey, std::string_view storeyWhere) {
                        readEntries(storey, storeyWhere, spans, "span",
                                    [&](int j, const Entry& entry, std::string_view where) {
                                        into[j][k] = readNumber(entry, where);
                                    });
                    });
    };
    readBeamLoads(member(Loads), Loads, m.BeamLoad);
    if (const std::optional<Entry>& imposed = collector.Members[ImposedLoadsIndex])
        readBeamLoads(*imposed, ImposedLoads, m.ImposedLoad);
    if (const std::optional<Entry>& lateral = collector.Members[LateralLoadsIndex])
        readEntries(*lateral, LateralLoads, m.StoreyCount, "storey",
                    [&](int k, const Entry& entry, std::string_view where) {
                        m.LateralLoad[k] = readNumber(entry, where);
                    });
    FrameFileContent content{m, {}, {}, {}};
    if (const std::optional<Entry>& sections = collector.Members[SectionsIndex])
        content.Sections = readSections(*sections);
    if (const std::optional<Entry>& method = collector.Members[LateralMethodIndex])
        content.Lateral = readLateralMethod(*method);
    if (const std::optional<Entry>& combinations = collector.Members[CombinationsIndex])
        content.Combinations = readCombinations(*combinations);
    return content;
}

// The sections on one line, every member written.
void appendSections(std::string& out, const ElasticSections& s) {
    const auto section = [&](std::string_view name, double area, double inertia) {
        out.append(", ").append(inQuotes(name)).append(": {\"A\": ");
        AppendFrameNumber(out, area);
        out += ", \"I\": ";
        AppendFrameNumber(out, inertia);
        out += "}";
    };
    out += "{\"E\": ";
    AppendFrameNumber(out, s.E);
    section("beam", s.BeamArea, s.BeamInertia);
    section("column", s.ColumnArea, s.ColumnInertia);
    out.append(", \"axialDeformation\": ").append(s.AxialDeformation ? "true" : "false");
    out += "}";
}

// Each combination on a line of its own, one step deeper than indent.
void appendCombinations(std::string& out, std::string_view indent,
                        const std::vector<LoadCombination>& list) {
    if (list.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t c = 0; c < list.size(); ++c) {
        // Escaped by the JSON library; a name that is not UTF-8 is written with its faults
        // replaced rather than refused.
        out.append(indent).append("  {\"name\": ");
        out += nlohmann::json(list[c].Name)
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        for (const auto& [name, factor] :
             {std::pair{"G", list[c].G}, std::pair{"Q", list[c].Q}, std::pair{"W", list[c].W}}) {
            out.append(", ").append(inQuotes(name)).append(": ");
            AppendFrameNumber(out, factor);
        }
        out += c + 1 < list.size() ? "},\n" : "}\n";
    }
    out.append(indent).append("]");
}

void appendFrame(std::string& out, const FrameModel& m, std::string_view indent,
                 const ElasticSections* sections, const LateralMethod* method,
                 const std::vector<LoadCombination>* combinations) {
    const std::string inner = std::string(indent) + "  ";
    const auto name = [&](std::string_view member) {
        out.append(inner).append(inQuotes(member)).append(": ");
    };
    const int spans = m.AxisCount - 1;
    const auto beamLoads = [&](const MemberArray& loads) {
        AppendStoreyLists(
            out, inner, m.StoreyCount, spans, [&](int j, int k) { return loads[j][k]; },
            AppendFrameNumber);
    };
    out += "{\n";
    name(ColumnLines);
    out.append(FormatInteger(m.AxisCount)).append(",\n");
    name(Storeys);
    out.append(FormatInteger(m.StoreyCount)).append(",\n");
    name(SpanLengths);
    AppendJsonList(
        out, spans, [&](int j) { return m.SpanLength[j]; }, AppendFrameNumber);
    out += ",\n";
    name(StoreyHeights);
    AppendJsonList(
        out, m.StoreyCount, [&](int k) { return m.StoreyHeight[k]; }, AppendFrameNumber);
    out += ",\n";
    name(Loads);
    beamLoads(m.BeamLoad);
    // The imposed and lateral loads are left out when all are zero, so a frame without them is
    // written as before they were known.
    bool imposed = false;
    for (int k = 1; k <= m.StoreyCount; ++k)
        for (int j = 1; j <= spans; ++j)
            imposed = imposed || m.ImposedLoad[j][k] != 0;
    if (imposed) {
        out += ",\n";
        name(ImposedLoads);
        beamLoads(m.ImposedLoad);
    }
    const auto levels = m.LateralLoad.begin() + 1;
    if (std::any_of(levels, levels + m.StoreyCount, [](double force) { return force != 0; })) {
        out += ",\n";
        name(LateralLoads);
        AppendJsonList(
            out, m.StoreyCount, [&](int k) { return m.LateralLoad[k]; }, AppendFrameNumber);
    }
    if (sections) {
        out += ",\n";
        name(Sections);
        appendSections(out, *sections);
    }
    if (method) {
        out += ",\n";
        name(LateralMethodName);
        out += *method == LateralMethod::Cantilever ? "\"cantilever\"" : "\"portal\"";
    }
    if (combinations) {
        out += ",\n";
        name(Combinations);
        appendCombinations(out, inner, *combinations);
    }
    out.append("\n").append(indent).append("}");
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

void AppendFrameFile(std::string& out, const FrameModel& model, std::string_view indent,
                     const std::optional<ElasticSections>& sections) {
    appendFrame(out, model, indent, sections ? &*sections : nullptr, nullptr, nullptr);
}

void AppendFrameFile(std::string& out, const FrameFileContent& content, std::string_view indent) {
    appendFrame(out, content.Frame, indent, content.Sections ? &*content.Sections : nullptr,
                content.Lateral ? &*content.Lateral : nullptr,
                content.Combinations ? &*content.Combinations : nullptr);
}

std::string FrameFileText(const FrameModel& model, const std::optional<ElasticSections>& sections) {
    std::string out;
    AppendFrameFile(out, model, "", sections);
    out += '\n';
    return out;
}

std::string FrameFileText(const FrameFileContent& content) {
    std::string out;
    AppendFrameFile(out, content, "");
    out += '\n';
    return out;
}

} // namespace kestrum
