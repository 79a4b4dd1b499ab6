/*
 * Writes a combinations check as JSON or CSV, appended to a string. For the JSON, JsonObject keeps
 * indents and commas while the append functions fill one object after another; the objects share
 * one string, so members stand in the order of the calls and an inner object has to be closed
 * before the outer one goes on. For the CSV, the table Columns gives both the header's names and
 * the functions that read a row's fields, so the two keep the same order. Members and storeys
 * count from 1, combinations from 0.
 */
#include "results/CombinationsOutput.h"

#include "framefile/JsonLists.h"
#include "model/CsvField.h"
#include "numeric/NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace kestrum {

namespace {

// A ratio, or null for none (carried as NaN through the number lists).
void appendRatio(std::string& out, double ratio) {
    if (std::isnan(ratio))
        out += "null";
    else
        AppendShortestNumber(out, ratio);
}

// A case's index, carried as a double through the number lists.
void appendIndex(std::string& out, double index) {
    AppendInteger(out, static_cast<std::int64_t>(index));
}

// An object's members a line each at one indent, with the commas between them; the caller writes
// the opening brace.
class JsonObject {
public:
    // Keeps a reference to the text, which must outlive the object. The indent is that of the
    // members and needs at least two characters, as Close takes two off it to place the brace.
    JsonObject(std::string& out, std::string indent, int storeys)
        : out_(out), indent_(std::move(indent)), storeys_(storeys) {}

    // Starts a member: its name, its value to follow.
    std::string& Key(std::string_view name) {
        // The comma goes in front of a member, not behind it, since no member knows whether
        // another follows. The name is written unescaped, so it must hold no quotes, backslashes
        // or control characters.
        out_ += first_ ? "\n" : ",\n";
        first_ = false;
        return out_.append(indent_).append("\"").append(name).append("\": ");
    }
    // One list per storey, top first, of value(i, k) for i = 1..count.
    template <class Value>
    void Lists(std::string_view name, int count, Value value,
               NumberWriter write = AppendShortestNumber) {
        AppendStoreyLists(Key(name), indent_, storeys_, count, value, write);
    }
    // One value per level, top first.
    template <class Value> void Levels(std::string_view name, Value value, NumberWriter write) {
        AppendJsonList(Key(name), storeys_, value, write);
    }
    // The inner object has its own first_, so its first member takes no comma whatever the outer
    // one has written. Nothing closes it by itself: the caller must call Close before the next Key
    // on the outer object, or the braces no longer match.
    JsonObject Object(std::string_view name) {
        Key(name) += '{';
        return {out_, indent_ + "  ", storeys_};
    }
    void Close() { out_.append("\n").append(indent_, 0, indent_.size() - 2).append("}"); }

private:
    std::string& out_;
    std::string indent_;
    int storeys_;
    bool first_ = true;
};

// An elastic envelope's beam and column results, each as visit(name, its range at (member,
// storey)), for one combination's envelope and for the governing one alike.
template <class Envelope, class Visit> void forEachBeamRange(const Envelope& e, Visit visit) {
    // The span moment has an accessor of its own, MSpan; the other ranges are fields of Beam(j,
    // k). The functions handed to visit hold e by reference, so a visitor may not keep them longer
    // than the envelope lives.
    visit("mLeft", [&e](int j, int k) { return e.Beam(j, k).MLeft; });
    visit("mRight", [&e](int j, int k) { return e.Beam(j, k).MRight; });
    visit("mSpan", [&e](int j, int k) { return e.MSpan(j, k); });
    visit("vLeft", [&e](int j, int k) { return e.Beam(j, k).VLeft; });
    visit("vRight", [&e](int j, int k) { return e.Beam(j, k).VRight; });
    visit("axialForce", [&e](int j, int k) { return e.Beam(j, k).T; });
}
template <class Envelope, class Visit> void forEachColumnRange(const Envelope& e, Visit visit) {
    visit("axialForce", [&e](int i, int k) { return e.Column(i, k).N; });
    visit("mTop", [&e](int i, int k) { return e.Column(i, k).MTop; });
    visit("mBottom", [&e](int i, int k) { return e.Column(i, k).MBottom; });
    visit("shear", [&e](int i, int k) { return e.Column(i, k).V; });
}

// "beam", "column", "swayMax" and "swayMin" of an envelope, value(bound) the number written for
// each bound of a range.
template <class Envelope, class Value>
void appendEnvelope(JsonObject& o, const Envelope& e, int axes, Value value, NumberWriter write) {
    // Makes the visitor for one group: called with "mLeft" it writes the lists mLeftMax and
    // mLeftMin. The group is held by reference, so it must be a named object that is still open;
    // count is copied, as the parameter is gone by the time the visitor runs.
    const auto bounds = [&](JsonObject& group, int count) {
        return [&group, count, &value, write](const char* name, auto range) {
            group.Lists(
                std::string(name) + "Max", count,
                [&](int i, int k) { return value(range(i, k).Max); }, write);
            group.Lists(
                std::string(name) + "Min", count,
                [&](int i, int k) { return value(range(i, k).Min); }, write);
        };
    };
    JsonObject beam = o.Object("beam");
    // Spans are one fewer than axes: 4 axes give 3 values a list.
    forEachBeamRange(e, bounds(beam, axes - 1));
    beam.Close();
    JsonObject column = o.Object("column");
    forEachColumnRange(e, bounds(column, axes));
    column.Close();
    o.Levels(
        "swayMax", [&](int k) { return value(e.Sway[k].Max); }, write);
    o.Levels(
        "swayMin", [&](int k) { return value(e.Sway[k].Min); }, write);
}

void appendApproximate(JsonObject& o, const ApproximateCombination& a, int axes) {
    // Turns a pointer to a field into the function that reads it at (member, storey). The inner
    // lambda copies field, a parameter that is gone once the outer one has returned.
    const auto beam = [&a](double ApproximateBeam::*field) {
        return [&a, field](int j, int k) { return a.Beam(j, k).*field; };
    };
    const auto column = [&a](double ApproximateColumn::*field) {
        return [&a, field](int i, int k) { return a.Column(i, k).*field; };
    };
    JsonObject beams = o.Object("beam");
    beams.Lists("mLeft", axes - 1, beam(&ApproximateBeam::MLeft));
    beams.Lists("mRight", axes - 1, beam(&ApproximateBeam::MRight));
    beams.Lists("mMid", axes - 1, beam(&ApproximateBeam::MMid));
    beams.Lists("vLeft", axes - 1, beam(&ApproximateBeam::VLeft));
    beams.Lists("vRight", axes - 1, beam(&ApproximateBeam::VRight));
    beams.Close();
    JsonObject columns = o.Object("column");
    columns.Lists("axialForce", axes, column(&ApproximateColumn::N));
    columns.Lists("mTop", axes, column(&ApproximateColumn::MTop));
    columns.Lists("mBottom", axes, column(&ApproximateColumn::MBottom));
    columns.Lists("shear", axes, column(&ApproximateColumn::V));
    columns.Close();
}

void appendRatios(JsonObject& o, const CombinationComparison& comparison, int axes) {
    static constexpr std::pair<const char*, CombinedQuantity> Ratios[] = {
        {"beamMLeft", CombinedQuantity::BeamMLeft},
        {"beamMRight", CombinedQuantity::BeamMRight},
        {"beamMMid", CombinedQuantity::BeamMMid},
        {"beamVLeft", CombinedQuantity::BeamVLeft},
        {"beamVRight", CombinedQuantity::BeamVRight},
        {"columnAxialForce", CombinedQuantity::ColumnN},
        {"columnMTop", CombinedQuantity::ColumnMTop},
        {"columnMBottom", CombinedQuantity::ColumnMBottom},
        {"columnShear", CombinedQuantity::ColumnV}};
    // Beam quantities run over the spans, the others over the column lines. The capture quantity =
    // quantity makes a plain variable of the structured binding, which a C++17 lambda cannot
    // capture by name.
    for (const auto& [name, quantity] : Ratios)
        o.Lists(
            name, IsBeamQuantity(quantity) ? axes - 1 : axes,
            [&, quantity = quantity](int i, int k) {
                // The lists take plain doubles, so a missing ratio travels as NaN until
                // appendRatio writes it as null.
                return comparison.At(quantity, i, k)
                    .Ratio.value_or(std::numeric_limits<double>::quiet_NaN());
            },
            appendRatio);
}

// "name": "...", "G": ..., "Q": ..., "W": ... on one line. The name is escaped by the JSON
// library, a name that is not UTF-8 written with its faults replaced, as the frame file writes it.
void appendFactors(JsonObject& o, std::string& out, const LoadCombination& c) {
    // dump puts the quotes around the name itself; the replace handler is needed because the
    // default one throws on text that is not UTF-8.
    o.Key("name") +=
        nlohmann::json(c.Name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Written past Key to stay on the name's line, each with its own comma, so the name has to
    // come first. The object already counts as begun, and its next member gets a comma and a new
    // line.
    for (const auto& [name, factor] :
         {std::pair{"G", c.G}, std::pair{"Q", c.Q}, std::pair{"W", c.W}}) {
        out.append(", \"").append(name).append("\": ");
        AppendShortestNumber(out, factor);
    }
}

// What a line's field is made from: case c of the check, and the line's member, a span for a beam
// and a column line for a column segment.
struct CsvRow {
    const CombinationAnalysis& analysis;
    std::size_t c;
    int member;
    int storey;
};

// A field's value; none leaves the field empty.
using CsvField = std::optional<double> (*)(const CsvRow&);

// A column: its name, whether beams' lines or column segments' carry it, and its field there.
struct CsvColumn {
    const char* name;
    bool beam;
    CsvField field;
};

// The field is a template argument, so each instance is a plain function whose address fits
// CsvField and can stand in the constexpr table.
template <double ApproximateBeam::*Value> std::optional<double> approximateBeam(const CsvRow& r) {
    return r.analysis.Approximate[r.c].Beam(r.member, r.storey).*Value;
}
template <double ApproximateColumn::*Value>
std::optional<double> approximateColumn(const CsvRow& r) {
    return r.analysis.Approximate[r.c].Column(r.member, r.storey).*Value;
}

using BeamRanges = BeamResults<Range<double>>;
using ColumnRanges = ColumnResults<Range<double>>;
using Bound = double Range<double>::*;
constexpr Bound Max = &Range<double>::Max;
constexpr Bound Min = &Range<double>::Min;

// Picks in two steps, first the range and then its bound: elasticBeam<&BeamRanges::MLeft, Max>
// reads Beam(member, storey).MLeft.Max.
template <Range<double> BeamRanges::*Value, Bound B>
std::optional<double> elasticBeam(const CsvRow& r) {
    return (r.analysis.Envelopes[r.c].Beam(r.member, r.storey).*Value).*B;
}
template <Bound B> std::optional<double> elasticSpan(const CsvRow& r) {
    return r.analysis.Envelopes[r.c].MSpan(r.member, r.storey).*B;
}
template <Range<double> ColumnRanges::*Value, Bound B>
std::optional<double> elasticColumn(const CsvRow& r) {
    return (r.analysis.Envelopes[r.c].Column(r.member, r.storey).*Value).*B;
}
// Unlike the readers above, which always return a number, this one may return none and so leave
// its field empty.
template <CombinedQuantity Quantity> std::optional<double> ratio(const CsvRow& r) {
    return r.analysis.Comparisons[r.c].At(Quantity, r.member, r.storey).Ratio;
}

// The approximate values, the elastic envelope and the ratios, each beams' then columns'.
constexpr CsvColumn Columns[] = {
    {"approximate_m_left_kgm", true, approximateBeam<&ApproximateBeam::MLeft>},
    {"approximate_m_right_kgm", true, approximateBeam<&ApproximateBeam::MRight>},
    {"approximate_m_mid_kgm", true, approximateBeam<&ApproximateBeam::MMid>},
    {"approximate_v_left_kg", true, approximateBeam<&ApproximateBeam::VLeft>},
    {"approximate_v_right_kg", true, approximateBeam<&ApproximateBeam::VRight>},
    {"approximate_axial_force_kg", false, approximateColumn<&ApproximateColumn::N>},
    {"approximate_m_top_kgm", false, approximateColumn<&ApproximateColumn::MTop>},
    {"approximate_m_bottom_kgm", false, approximateColumn<&ApproximateColumn::MBottom>},
    {"approximate_shear_kg", false, approximateColumn<&ApproximateColumn::V>},
    {"elastic_m_left_max_kgm", true, elasticBeam<&BeamRanges::MLeft, Max>},
    {"elastic_m_left_min_kgm", true, elasticBeam<&BeamRanges::MLeft, Min>},
    {"elastic_m_right_max_kgm", true, elasticBeam<&BeamRanges::MRight, Max>},
    {"elastic_m_right_min_kgm", true, elasticBeam<&BeamRanges::MRight, Min>},
    {"elastic_m_span_max_kgm", true, elasticSpan<Max>},
    {"elastic_m_span_min_kgm", true, elasticSpan<Min>},
    {"elastic_v_left_max_kg", true, elasticBeam<&BeamRanges::VLeft, Max>},
    {"elastic_v_left_min_kg", true, elasticBeam<&BeamRanges::VLeft, Min>},
    {"elastic_v_right_max_kg", true, elasticBeam<&BeamRanges::VRight, Max>},
    {"elastic_v_right_min_kg", true, elasticBeam<&BeamRanges::VRight, Min>},
    {"elastic_beam_axial_force_max_kg", true, elasticBeam<&BeamRanges::T, Max>},
    {"elastic_beam_axial_force_min_kg", true, elasticBeam<&BeamRanges::T, Min>},
    {"elastic_axial_force_max_kg", false, elasticColumn<&ColumnRanges::N, Max>},
    {"elastic_axial_force_min_kg", false, elasticColumn<&ColumnRanges::N, Min>},
    {"elastic_m_top_max_kgm", false, elasticColumn<&ColumnRanges::MTop, Max>},
    {"elastic_m_top_min_kgm", false, elasticColumn<&ColumnRanges::MTop, Min>},
    {"elastic_m_bottom_max_kgm", false, elasticColumn<&ColumnRanges::MBottom, Max>},
    {"elastic_m_bottom_min_kgm", false, elasticColumn<&ColumnRanges::MBottom, Min>},
    {"elastic_shear_max_kg", false, elasticColumn<&ColumnRanges::V, Max>},
    {"elastic_shear_min_kg", false, elasticColumn<&ColumnRanges::V, Min>},
    {"m_left_ratio", true, ratio<CombinedQuantity::BeamMLeft>},
    {"m_right_ratio", true, ratio<CombinedQuantity::BeamMRight>},
    {"m_mid_ratio", true, ratio<CombinedQuantity::BeamMMid>},
    {"v_left_ratio", true, ratio<CombinedQuantity::BeamVLeft>},
    {"v_right_ratio", true, ratio<CombinedQuantity::BeamVRight>},
    {"axial_force_ratio", false, ratio<CombinedQuantity::ColumnN>},
    {"m_top_ratio", false, ratio<CombinedQuantity::ColumnMTop>},
    {"m_bottom_ratio", false, ratio<CombinedQuantity::ColumnMBottom>},
    {"shear_ratio", false, ratio<CombinedQuantity::ColumnV>},
};

void appendRow(std::string& out, std::string_view prefix, std::string_view name, const CsvRow& row,
               bool beam) {
    out += prefix;
    AppendCsvField(out, name);
    out += beam ? ",beam," : ",column,";
    AppendInteger(out, row.storey);
    out += beam ? "," : ",,";
    AppendInteger(out, row.member);
    if (beam)
        out += ',';
    for (const CsvColumn& column : Columns) {
        // The comma is written even where the field stays empty, so that all lines have as many
        // fields as the header.
        out += ',';
        if (column.beam == beam)
            if (const std::optional<double> value = column.field(row))
                AppendShortestNumber(out, *value);
    }
    out += '\n';
}

} // namespace

// The text must already hold an open object with at least one member, as a comma comes first. The
// analysis lists are read at the same index as Combinations, so they need an entry for each one,
// in the same order.
void AppendCombinationsJson(std::string& out, const FrameModel& m, const CombinationsCheck& check) {
    const CombinationAnalysis& a = check.Analysis;
    const int axes = m.AxisCount, storeys = m.StoreyCount;
    out += ",\n  \"combinations\": {";
    JsonObject top(out, "    ", storeys);
    top.Key("lateralMethod") +=
        check.Method == LateralMethod::Cantilever ? "\"cantilever\"" : "\"portal\"";
    top.Key("cases") += '[';
    for (std::size_t c = 0; c < check.Combinations.size(); ++c) {
        out += c == 0 ? "\n      {" : ",\n      {";
        JsonObject item(out, "        ", storeys);
        appendFactors(item, out, check.Combinations[c]);
        JsonObject approximate = item.Object("approximate");
        appendApproximate(approximate, a.Approximate[c], axes);
        approximate.Close();
        JsonObject elastic = item.Object("elastic");
        appendEnvelope(
            elastic, a.Envelopes[c], axes, [](double v) { return v; }, AppendShortestNumber);
        elastic.Close();
        JsonObject ratio = item.Object("ratio");
        appendRatios(ratio, a.Comparisons[c], axes);
        ratio.Close();
        item.Close();
    }
    out += check.Combinations.empty() ? "]" : "\n    ]";
    // With no case there is nothing to envelope, nor a case to govern.
    if (check.Combinations.empty()) {
        top.Key("envelope") += "null";
    } else {
        JsonObject envelope = top.Object("envelope");
        appendEnvelope(
            envelope, a.Overall, axes, [](const Governed& g) { return g.Value; },
            AppendShortestNumber);
        // The same envelope once more, now with indexes for values. The layout matches the one
        // above, so the case behind a value in envelope.beam.mLeftMax stands at the same place in
        // envelope.governing.beam.mLeftMax.
        JsonObject governing = envelope.Object("governing");
        appendEnvelope(
            governing, a.Overall, axes,
            [](const Governed& g) { return static_cast<double>(g.Combination); }, appendIndex);
        governing.Close();
        envelope.Close();
    }
    top.Close();
}

// leading stands directly before "combination", so a text such as "frame," must bring its own
// comma.
void AppendCombinationsCsvHeader(std::string& out, std::string_view leading) {
    out.append(leading).append("combination,element,storey,span,column_line");
    for (const CsvColumn& column : Columns)
        out.append(",").append(column.name);
    out += '\n';
}

// A frame of 4 axes and 2 storeys gives 2 x (3 + 4) = 14 lines per combination, the beams of a
// storey before its columns.
void AppendCombinationsCsvRows(std::string& out, const FrameModel& m,
                               const CombinationsCheck& check, std::string_view prefix) {
    for (std::size_t c = 0; c < check.Combinations.size(); ++c) {
        const std::string& name = check.Combinations[c].Name;
        for (int k = 1; k <= m.StoreyCount; ++k) {
            for (int j = 1; j <= m.AxisCount - 1; ++j)
                appendRow(out, prefix, name, {check.Analysis, c, j, k}, true);
            for (int i = 1; i <= m.AxisCount; ++i)
                appendRow(out, prefix, name, {check.Analysis, c, i, k}, false);
        }
    }
}

std::string CombinationsCsv(const FrameModel& m, const CombinationsCheck& check) {
    std::string out;
    AppendCombinationsCsvHeader(out, "");
    AppendCombinationsCsvRows(out, m, check, "");
    return out;
}

} // namespace kestrum
