/*
 * Builds the results' CSV from tables of columns, with a line per beam and per column segment.
 * Each column pairs its name with two functions, one for a beam's row and one for a column
 * segment's, and a null function leaves the place empty so that both kinds of row share one
 * header. forEachGroup picks the tables for the header and for the rows alike, which keeps names
 * and values aligned as long as both are given the same choice of analyses. A new column needs
 * only an entry in its table.
 */
#include "numeric/NumberText.h"
#include "results/ElasticOutput.h"
#include "results/LateralOutput.h"
#include "results/ResultsFormats.h"

#include <optional>
#include <variant>

namespace kestrum {

namespace {

// What a row's field is made from: the frame, the elastic check and the lateral load case when
// there are, and the row's member, a span for a beam and a column line for a column segment.
struct CsvRow {
    // A row only refers to the frame and the analyses, so these must outlive it; appendRow uses it
    // at once and keeps nothing.
    const FrameModel& m;
    // A null pointer means the analysis was not run, and its columns are then left out of the row
    // altogether, not left empty.
    const ElasticCheck* elastic;
    const LateralAnalysis* lateral;
    int member;
    int storey;
};

// A field's value; none leaves the field empty.
using CsvValue = std::variant<std::monostate, const char*, int, double>;
using CsvField = CsvValue (*)(const CsvRow&);

// A column: its name, and its field in a beam's row and in a column segment's, null where it
// does not apply.
struct CsvColumn {
    const char* name;
    CsvField beam;
    CsvField column;
};

CsvValue storey(const CsvRow& r) {
    return r.storey;
}
// The same number serves as the span in a beam's row and as the column line in a column segment's;
// the table decides under which name it appears.
CsvValue member(const CsvRow& r) {
    return r.member;
}
// The array is a template argument, so each instance is a plain function that fits CsvField, which
// has no room for captured state.
template <MemberArray FrameModel::*Values> CsvValue memberValue(const CsvRow& r) {
    return (r.m.*Values)[r.member][r.storey];
}

// The order of the entries is the order of the columns in the file. The lambdas capture nothing,
// which is what lets them convert to CsvField.
constexpr CsvColumn FrameColumns[] = {
    {"element", [](const CsvRow&) -> CsvValue { return "beam"; },
     [](const CsvRow&) -> CsvValue { return "column"; }},
    {"storey", storey, storey},
    {"span", member, nullptr},
    {"column_line", nullptr, member},
    {"span_length_m", [](const CsvRow& r) -> CsvValue { return r.m.SpanLength[r.member]; },
     nullptr},
    {"storey_height_m", nullptr,
     [](const CsvRow& r) -> CsvValue { return r.m.StoreyHeight[r.storey]; }},
    {"load_kg_per_m", memberValue<&FrameModel::BeamLoad>, nullptr},
    {"support_moment_kgm", memberValue<&FrameModel::BeamMomentNeg>, nullptr},
    {"midspan_moment_kgm", memberValue<&FrameModel::BeamMomentPos>, nullptr},
    {"shear_kg", memberValue<&FrameModel::BeamShear>, nullptr},
    {"axial_force_kg", nullptr, memberValue<&FrameModel::ColumnAxial>},
    {"moment_kgm", nullptr, memberValue<&FrameModel::ColumnMoment>},
};

// The elastic value compared with an approximate result, and the ratio, empty where there is none.
template <RatioKind Kind> CsvValue comparedElastic(const CsvRow& r) {
    // The pointer is not tested here or in the functions below: they are reached only through
    // ElasticColumns, which forEachGroup visits for a row only when elastic is not null.
    return r.elastic->Comparison.At(Kind, r.member, r.storey).Elastic;
}
template <RatioKind Kind> CsvValue comparedRatio(const CsvRow& r) {
    const std::optional<double>& ratio = r.elastic->Comparison.At(Kind, r.member, r.storey).Ratio;
    // Both arms are spelled as CsvValue because a conditional needs one common type; the empty one
    // holds monostate and writes nothing, so a ratio that does not exist differs from a ratio of
    // 0.
    return ratio ? CsvValue(*ratio) : CsvValue();
}
template <double ElasticBeam::*Value> CsvValue elasticBeam(const CsvRow& r) {
    return r.elastic->Results.Beam[r.member][r.storey].*Value;
}
template <double ElasticColumn::*Value> CsvValue elasticColumn(const CsvRow& r) {
    return r.elastic->Results.Column[r.member][r.storey].*Value;
}

// The compared elastic values with their ratios, then those with no approximate counterpart.
constexpr CsvColumn ElasticColumns[] = {
    {"elastic_support_moment_kgm", comparedElastic<RatioKind::BeamSupportMoment>, nullptr},
    {"support_moment_ratio", comparedRatio<RatioKind::BeamSupportMoment>, nullptr},
    {"elastic_midspan_moment_kgm", comparedElastic<RatioKind::BeamMidspanMoment>, nullptr},
    {"midspan_moment_ratio", comparedRatio<RatioKind::BeamMidspanMoment>, nullptr},
    {"elastic_shear_kg", comparedElastic<RatioKind::BeamShear>, nullptr},
    {"shear_ratio", comparedRatio<RatioKind::BeamShear>, nullptr},
    {"elastic_axial_force_kg", nullptr, comparedElastic<RatioKind::ColumnAxialForce>},
    {"axial_force_ratio", nullptr, comparedRatio<RatioKind::ColumnAxialForce>},
    {"elastic_joint_unbalance_kgm", nullptr, comparedElastic<RatioKind::ColumnMomentIncrement>},
    {"moment_increment_ratio", nullptr, comparedRatio<RatioKind::ColumnMomentIncrement>},
    {"elastic_left_moment_kgm", elasticBeam<&ElasticBeam::MLeft>, nullptr},
    {"elastic_right_moment_kgm", elasticBeam<&ElasticBeam::MRight>, nullptr},
    {"elastic_beam_axial_force_kg", elasticBeam<&ElasticBeam::T>, nullptr},
    {"elastic_top_moment_kgm", nullptr, elasticColumn<&ElasticColumn::MTop>},
    {"elastic_bottom_moment_kgm", nullptr, elasticColumn<&ElasticColumn::MBottom>},
};

// A quick lateral method's member forces, named as in its own comparison table.
template <LateralResults LateralAnalysis::*Method, double LateralBeam::*Value>
CsvValue lateralBeam(const CsvRow& r) {
    // As with the elastic columns, lateral is used without a test, since LateralColumns is visited
    // only when it is not null.
    return (r.lateral->*Method).Beam[r.member][r.storey].*Value;
}
template <LateralResults LateralAnalysis::*Method, double LateralColumn::*Value>
CsvValue lateralColumn(const CsvRow& r) {
    return (r.lateral->*Method).Column[r.member][r.storey].*Value;
}

// Each method's beam columns, then its column segments'.
constexpr CsvColumn LateralColumns[] = {
    {"portal_m_left_kgm", lateralBeam<&LateralAnalysis::Portal, &LateralBeam::MLeft>, nullptr},
    {"portal_m_right_kgm", lateralBeam<&LateralAnalysis::Portal, &LateralBeam::MRight>, nullptr},
    {"portal_v_left_kg", lateralBeam<&LateralAnalysis::Portal, &LateralBeam::VLeft>, nullptr},
    {"portal_v_right_kg", lateralBeam<&LateralAnalysis::Portal, &LateralBeam::VRight>, nullptr},
    {"portal_t_kg", lateralBeam<&LateralAnalysis::Portal, &LateralBeam::T>, nullptr},
    {"portal_n_kg", nullptr, lateralColumn<&LateralAnalysis::Portal, &LateralColumn::N>},
    {"portal_m_top_kgm", nullptr, lateralColumn<&LateralAnalysis::Portal, &LateralColumn::MTop>},
    {"portal_m_bottom_kgm", nullptr,
     lateralColumn<&LateralAnalysis::Portal, &LateralColumn::MBottom>},
    {"portal_v_kg", nullptr, lateralColumn<&LateralAnalysis::Portal, &LateralColumn::V>},
    {"cantilever_m_left_kgm", lateralBeam<&LateralAnalysis::Cantilever, &LateralBeam::MLeft>,
     nullptr},
    {"cantilever_m_right_kgm", lateralBeam<&LateralAnalysis::Cantilever, &LateralBeam::MRight>,
     nullptr},
    {"cantilever_v_left_kg", lateralBeam<&LateralAnalysis::Cantilever, &LateralBeam::VLeft>,
     nullptr},
    {"cantilever_v_right_kg", lateralBeam<&LateralAnalysis::Cantilever, &LateralBeam::VRight>,
     nullptr},
    {"cantilever_t_kg", lateralBeam<&LateralAnalysis::Cantilever, &LateralBeam::T>, nullptr},
    {"cantilever_n_kg", nullptr, lateralColumn<&LateralAnalysis::Cantilever, &LateralColumn::N>},
    {"cantilever_m_top_kgm", nullptr,
     lateralColumn<&LateralAnalysis::Cantilever, &LateralColumn::MTop>},
    {"cantilever_m_bottom_kgm", nullptr,
     lateralColumn<&LateralAnalysis::Cantilever, &LateralColumn::MBottom>},
    {"cantilever_v_kg", nullptr, lateralColumn<&LateralAnalysis::Cantilever, &LateralColumn::V>},
};

// The groups of columns a run writes, in order: the frame's always, the others with their
// analysis.
template <class Each> void forEachGroup(bool elastic, bool lateral, Each each) {
    // The tables are arrays of different lengths and so of different types, which is why each must
    // be a generic callable. With the lateral case but no elastic check, a line has 12 + 18 = 30
    // columns.
    each(FrameColumns);
    if (elastic)
        each(ElasticColumns);
    if (lateral)
        each(LateralColumns);
}

void appendValue(std::string& out, const CsvValue& value) {
    // get_if gives null for a type the variant does not hold, so a monostate falls through every
    // branch and the field stays empty.
    if (const auto* text = std::get_if<const char*>(&value))
        out += *text;
    else if (const auto* n = std::get_if<int>(&value))
        AppendInteger(out, *n);
    else if (const auto* v = std::get_if<double>(&value))
        AppendShortestNumber(out, *v);
}

// A line of the fields of every column, beam's or column segment's as member says.
void appendRow(std::string& out, std::string_view prefix, const CsvRow& row,
               CsvField CsvColumn::*member) {
    // No comma is added between the prefix and the first column, so a prefix that holds fields
    // must end with its own.
    out += prefix;
    // Declared outside the loop over the groups, so the first column of a later group still gets a
    // comma before it.
    bool first = true;
    forEachGroup(row.elastic != nullptr, row.lateral != nullptr, [&](const auto& columns) {
        for (const CsvColumn& column : columns) {
            if (!first)
                out += ',';
            first = false;
            // The comma is already written by now, so a null function still takes up its place: a
            // beam's row for storey 1 and span 2 of 6.5 m starts beam,1,2,,6.5,, with the column
            // line and the storey height empty.
            if (const CsvField field = column.*member)
                appendValue(out, field(row));
        }
    });
    out += '\n';
}

} // namespace

void AppendResultsCsvHeader(std::string& out, std::string_view leading, bool elastic,
                            bool lateral) {
    // These names must match the fields of the rows' prefix in number and, like it, end with a
    // comma when not empty.
    out += leading;
    bool first = true;
    forEachGroup(elastic, lateral, [&](const auto& columns) {
        for (const CsvColumn& column : columns) {
            if (!first)
                out += ',';
            first = false;
            out += column.name;
        }
    });
    out += '\n';
}

std::string ResultsCsv(const FrameModel& m, const ElasticCheck* elastic,
                       const LateralAnalysis* lateral) {
    std::string out;
    // This is only an estimate of 64 characters a row, and the string grows if it falls short.
    // With 3 storeys and 4 axes, a storey has 3 beams and 4 column segments, 2 * 4 - 1 = 7 rows,
    // so 21 rows reserve 1344 characters.
    out.reserve(static_cast<std::size_t>(m.StoreyCount) * (2 * m.AxisCount - 1) * 64);
    // The flags come from the same pointers that the rows receive, so the header names exactly the
    // groups the rows fill.
    AppendResultsCsvHeader(out, "", elastic != nullptr, lateral != nullptr);
    AppendResultsCsvRows(out, m, "", elastic, lateral);
    return out;
}

void AppendResultsCsvRows(std::string& out, const FrameModel& m, std::string_view prefix,
                          const ElasticCheck* elastic, const LateralAnalysis* lateral) {
    for (int k = 1; k <= m.StoreyCount; ++k) {
        // The same row type serves both loops; the pointer to member selects which function of
        // each column is called, and it must agree with the meaning of the index, a span here and
        // a column line below.
        for (int j = 1; j <= m.AxisCount - 1; ++j)
            appendRow(out, prefix, {m, elastic, lateral, j, k}, &CsvColumn::beam);
        for (int i = 1; i <= m.AxisCount; ++i)
            appendRow(out, prefix, {m, elastic, lateral, i, k}, &CsvColumn::column);
    }
}

} // namespace kestrum
