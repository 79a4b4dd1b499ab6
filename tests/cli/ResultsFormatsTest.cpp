/*
 * Checks the CSV and JSON writers by reading their output back and comparing every number with the
 * model it came from, bit for bit. A test fills a FrameModel and has AnalyseFrame add the results
 * in place; the written text is then taken apart with split or ReadJson, and bitsOf turns each
 * piece into a double. The elastic tests also need RunElasticCheck, which must follow the
 * analysis. Model arrays count from 1 and are indexed [member][storey], while the lists in the
 * JSON count from 0 and go by storey first, so the helpers convert between the two. One further
 * test checks which stage an overflow is blamed on.
 */
#include "results/ResultsFormats.h"

#include "JsonTree.h"
#include "cli/Analyse.h"
#include "cli/InputError.h"
#include "results/ElasticOutput.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace kestrum;
using namespace kestrum::cli;

namespace {

// Values whose shortest text is long, tiny, huge or signed zero, on an uneven frame.
FrameModel awkwardFrame() {
    FrameModel m;
    m.AxisCount = 4;
    m.StoreyCount = 3;
    // The last span is the double just above 6, about 6.000000000000001: written with 15 digits it
    // would read back as 6 and fail. One third needs a long text for the same reason.
    const double spans[] = {1.0 / 3, 4.35, std::nextafter(6.0, 7.0)};
    // 5e-324 is the smallest positive double, and -0.0 equals 0.0 in an ordinary comparison, so
    // only its bits show a lost sign. The other values spread over many orders of magnitude, yet
    // 1e300 leaves room for the analysis not to overflow.
    const double loads[] = {0.1, -0.0, 5e-324, 1e300, 1234.5678, -2.5e-7, 1000.0, 2.0 / 3, 1e-5};
    for (int j = 1; j <= 3; ++j) {
        m.SpanLength[j] = spans[j - 1];
        // The flat list runs through the storeys of one span before going on to the next: span 2,
        // storey 3 takes index 1 * 3 + 2 = 5, which is -2.5e-7. All nine loads differ, so swapped
        // indices cannot go unnoticed.
        for (int k = 1; k <= 3; ++k)
            m.BeamLoad[j][k] = loads[(j - 1) * 3 + (k - 1)];
    }
    // The heights are about 3.7, 4.7 and 5.7, different for each storey, so that a writer mixing
    // up storeys is caught.
    for (int k = 1; k <= 3; ++k)
        m.StoreyHeight[k] = 2.7 + k;
    AnalyseFrame(m);
    return m;
}

// The double a text reads back as, bit for bit; the whole text must be the number.
std::uint64_t bitsOf(std::string_view text) {
    // std::from_chars leaves the value alone when it fails, so an empty or malformed text yields
    // the bits of a NaN and also fails the caller's comparison with a finite number.
    double value = std::numeric_limits<double>::quiet_NaN();
    // Parsing stops at the first character that does not belong to the number, without an error;
    // checking the end pointer is what rejects a text such as "12x". std::from_chars also ignores
    // the locale, so a decimal comma is not accepted.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << text;
    return std::bit_cast<std::uint64_t>(value);
}

// Comparing bits is stricter than ==: it tells -0.0 from 0.0 and leaves no tolerance for a digit
// lost in writing.
std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Empty parts are kept, since an empty CSV field has a meaning here: "a,,b" gives "a", "" and "b".
// A text that ends with the separator yields a last empty part, and an empty text yields one empty
// part. Quoting is not handled, so a field must not contain the separator.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos;
         start = end + 1)
        parts.emplace_back(text.substr(start, end - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// Returns a reference into the tree, so the root must outlive it; the tests keep it in a local
// variable. If a name occurs twice, the first one is returned.
const JsonNode& member(const JsonNode& object, std::string_view name) {
    for (const auto& [key, value] : object.members)
        if (key == name)
            return value;
    // Throwing ends the test with the missing name in the report, where there would be no node to
    // refer to.
    throw std::out_of_range(std::string(name));
}

// Every number of a list of storey lists read back against the model, [first index][storey].
void expectStoreyLists(const JsonNode& lists, int storeys, int count, const MemberArray& expected,
                       const char* name) {
    // A failed ASSERT leaves only this helper, not the test that called it. It is needed before
    // the loop, because indexing a list that is too short would be undefined behaviour.
    ASSERT_EQ(lists.items.size(), static_cast<std::size_t>(storeys)) << name;
    for (int k = 1; k <= storeys; ++k) {
        ASSERT_EQ(lists.items[k - 1].items.size(), static_cast<std::size_t>(count)) << name;
        // Item [1][2] of the lists is compared with expected[3][2]: storey 2 comes first in the
        // JSON, member 3 first in the model.
        for (int i = 1; i <= count; ++i)
            EXPECT_EQ(bitsOf(lists.items[k - 1].items[i - 1].text), bitsOf(expected[i][k]))
                << name << " [" << i << "][" << k << "]";
    }
}

} // namespace

TEST(ResultsCsv, ARowPerBeamAndColumnSegmentThatReadsBackToTheSameDoubles) {
    const FrameModel m = awkwardFrame();
    std::vector<std::string> lines = split(ResultsCsv(m), '\n');
    // The text must end with a newline, which split reports as a last empty part. It is removed so
    // that the count below covers real lines only.
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    EXPECT_EQ(lines.front(), "element,storey,span,column_line,span_length_m,storey_height_m,"
                             "load_kg_per_m,support_moment_kgm,midspan_moment_kgm,shear_kg,"
                             "axial_force_kg,moment_kgm");
    // The header, then for each of 3 storeys 3 beams and 4 columns: 1 + 3 * 7 = 22 lines.
    ASSERT_EQ(lines.size(), 1u + 3 * (3 + 4));

    // Starts after the header and is advanced by both inner loops, so it also fixes the order of
    // the rows: storey by storey, the beams before the columns.
    std::size_t row = 1;
    for (int k = 1; k <= 3; ++k) {
        for (int j = 1; j <= 3; ++j, ++row) {
            const auto f = split(lines[row], ',');
            ASSERT_EQ(f.size(), 12u) << lines[row];
            // The fields that mean nothing for a beam must be empty, not 0, which a reader could
            // take for a result.
            EXPECT_EQ((std::vector<std::string>{f[0], f[1], f[2], f[3], f[5], f[10], f[11]}),
                      (std::vector<std::string>{"beam", std::to_string(k), std::to_string(j), "",
                                                "", "", ""}));
            EXPECT_EQ(bitsOf(f[4]), bitsOf(m.SpanLength[j]));
            EXPECT_EQ(bitsOf(f[6]), bitsOf(m.BeamLoad[j][k]));
            EXPECT_EQ(bitsOf(f[7]), bitsOf(m.BeamMomentNeg[j][k]));
            EXPECT_EQ(bitsOf(f[8]), bitsOf(m.BeamMomentPos[j][k]));
            EXPECT_EQ(bitsOf(f[9]), bitsOf(m.BeamShear[j][k]));
        }
        for (int i = 1; i <= 4; ++i, ++row) {
            const auto f = split(lines[row], ',');
            ASSERT_EQ(f.size(), 12u) << lines[row];
            // The reverse of the beam rows: a column fills the storey height, axial force and
            // moment, and leaves the span and the beam values empty.
            EXPECT_EQ(
                (std::vector<std::string>{f[0], f[1], f[2], f[3], f[4], f[6], f[7], f[8], f[9]}),
                (std::vector<std::string>{"column", std::to_string(k), "", std::to_string(i), "",
                                          "", "", "", ""}));
            EXPECT_EQ(bitsOf(f[5]), bitsOf(m.StoreyHeight[k]));
            EXPECT_EQ(bitsOf(f[10]), bitsOf(m.ColumnAxial[i][k]));
            EXPECT_EQ(bitsOf(f[11]), bitsOf(m.ColumnMoment[i][k]));
        }
    }
}

TEST(ResultsJson, HoldsTheFrameAndEveryResultAsTheSameDoubles) {
    const FrameModel m = awkwardFrame();
    // The limit of 4 is exactly the depth needed: root, "results", a list such as "beamShear", and
    // the list of one storey. Anything deeper would be kept as an empty node, so a smaller limit
    // would fail the size checks. The tree owns its strings and does not depend on the temporary
    // JSON text.
    const JsonNode root = ReadJson(ResultsJson({m, {}, {}, {}}), 4);

    const JsonNode& units = member(root, "units");
    EXPECT_EQ(member(units, "moment").text, "kg*m");

    const JsonNode& frame = member(root, "frame");
    // Counts are compared as text, so "4.0" would fail although it is the same number.
    EXPECT_EQ(member(frame, "columnLines").text, "4");
    EXPECT_EQ(member(frame, "storeys").text, "3");
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(bitsOf(member(frame, "spanLengths").items[j - 1].text), bitsOf(m.SpanLength[j]));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(bitsOf(member(frame, "storeyHeights").items[k - 1].text),
                  bitsOf(m.StoreyHeight[k]));
    expectStoreyLists(member(frame, "loads"), 3, 3, m.BeamLoad, "loads");

    const JsonNode& results = member(root, "results");
    expectStoreyLists(member(results, "beamSupportMoment"), 3, 3, m.BeamMomentNeg, "M-");
    expectStoreyLists(member(results, "beamMidspanMoment"), 3, 3, m.BeamMomentPos, "M+");
    expectStoreyLists(member(results, "beamShear"), 3, 3, m.BeamShear, "V");
    expectStoreyLists(member(results, "columnAxialForce"), 3, 4, m.ColumnAxial, "P");
    expectStoreyLists(member(results, "columnMoment"), 3, 4, m.ColumnMoment, "M");
}

// The same load overflows at two different points, and the message must name the stage where it
// happened. With a span of 1e10 m, load times span is already 1e318, so the beams fail first, on a
// single storey.
TEST(AnalyseFrame, AnOverflowNamesItsStage) {
    struct Case {
        int storeys;
        double span;
        const char* message;
    };
    // A load of 1e308 on one span of 1 m: the beam results fit, the sums of four storeys do not.
    for (const Case& c : {Case{1, 1e10, "beam analysis: Floating point overflow"},
                          Case{4, 1.0, "column analysis: Floating point overflow"}}) {
        FrameModel m;
        m.AxisCount = 2;
        m.StoreyCount = c.storeys;
        m.SpanLength[1] = c.span;
        for (int k = 1; k <= c.storeys; ++k)
            m.BeamLoad[1][k] = 1e308;
        try {
            AnalyseFrame(m);
            // Reached only if nothing was thrown, which would otherwise let the test pass without
            // checking anything. An exception of another type is not caught below and fails the
            // test as well.
            ADD_FAILURE() << c.message;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

namespace {

// The names come back in file order with repeats kept, so comparing the whole list catches a
// member that is missing, extra, doubled or out of place.
std::vector<std::string> memberNames(const JsonNode& object) {
    std::vector<std::string> names;
    for (const auto& [name, value] : object.members)
        names.push_back(name);
    return names;
}

// A list of storey lists against value(i, k), null where value gives none.
void expectLists(const JsonNode& lists, int storeys, int count,
                 const std::function<std::optional<double>(int, int)>& value, const char* name) {
    // As in expectStoreyLists, the sizes are checked first because the items are then indexed
    // without a range check.
    ASSERT_EQ(lists.items.size(), static_cast<std::size_t>(storeys)) << name;
    for (int k = 1; k <= storeys; ++k) {
        ASSERT_EQ(lists.items[k - 1].items.size(), static_cast<std::size_t>(count)) << name;
        for (int i = 1; i <= count; ++i) {
            const JsonNode& item = lists.items[k - 1].items[i - 1];
            const std::optional<double> expected = value(i, k);
            // Tests whether there is a value, not whether it differs from 0: an expected 0.0 must
            // be written as a number, and only an absent value as null.
            if (expected)
                EXPECT_EQ(bitsOf(item.text), bitsOf(*expected)) << name << " " << i << ", " << k;
            else
                EXPECT_EQ(item.kind, JsonNode::Kind::Null) << name << " " << i << ", " << k;
        }
    }
}

} // namespace

TEST(ElasticJson, CarriesEveryElasticResultAndRatioAsTheSameDoubles) {
    FrameModel m = StartupFrame();
    AnalyseFrame(m);
    ElasticSections sections;
    // One third of a hundredth has no finite decimal text, so the section values are put to the
    // same test of digits as the results. The remaining sections keep their defaults, which are
    // checked below.
    sections.BeamInertia = 1.0 / 300;
    const ElasticCheck check = RunElasticCheck(m, sections);
    const ElasticResults& r = check.Results;
    // The elastic part nests one level deeper than the plain results: root, "elastic", "beam",
    // "mLeft" and the list of a storey, hence a limit of 5.
    const JsonNode root = ReadJson(ResultsJson({m, {}, {}, {}}, &check), 5);
    EXPECT_EQ(memberNames(root),
              (std::vector<std::string>{"units", "frame", "results", "elastic"}));
    const JsonNode& elastic = member(root, "elastic");
    EXPECT_EQ(memberNames(elastic),
              (std::vector<std::string>{"sections", "beam", "column", "node", "sway", "ratio"}));
    const JsonNode& s = member(elastic, "sections");
    EXPECT_EQ(bitsOf(member(s, "E").text), bitsOf(2.1e9));
    EXPECT_EQ(bitsOf(member(member(s, "beam"), "I").text), bitsOf(1.0 / 300));
    EXPECT_EQ(bitsOf(member(member(s, "column"), "I").text), bitsOf(0.0256 / 12));
    EXPECT_EQ(member(s, "axialDeformation").text, "true");

    using Beam = double ElasticBeam::*;
    // Each name is paired with a pointer to the member of ElasticBeam that it must carry, so one
    // loop can check them all. A new field in the output needs a row here.
    const std::pair<const char*, Beam> beams[] = {
        {"mLeft", &ElasticBeam::MLeft},     {"mRight", &ElasticBeam::MRight},
        {"mMaxPos", &ElasticBeam::MMaxPos}, {"mMin", &ElasticBeam::MMin},
        {"mMid", &ElasticBeam::MMid},       {"vLeft", &ElasticBeam::VLeft},
        {"vRight", &ElasticBeam::VRight},   {"axialForce", &ElasticBeam::T}};
    // The loop looks up only the names in the table; comparing the counts is what reveals a member
    // that the table does not know.
    EXPECT_EQ(member(elastic, "beam").members.size(), std::size(beams));
    // The start-up frame has 5 storeys with 3 spans and so 4 column lines. The field is captured
    // under a new name because C++17 does not let a lambda capture a structured binding itself.
    for (const auto& [name, field] : beams)
        expectLists(
            member(member(elastic, "beam"), name), 5, 3,
            [&, value = field](int j, int k) { return r.Beam[j][k].*value; }, name);
    using Column = double ElasticColumn::*;
    const std::pair<const char*, Column> columns[] = {{"axialForce", &ElasticColumn::N},
                                                      {"mTop", &ElasticColumn::MTop},
                                                      {"mBottom", &ElasticColumn::MBottom},
                                                      {"shear", &ElasticColumn::V}};
    EXPECT_EQ(member(elastic, "column").members.size(), std::size(columns));
    for (const auto& [name, field] : columns)
        expectLists(
            member(member(elastic, "column"), name), 5, 4,
            [&, value = field](int i, int k) { return r.Column[i][k].*value; }, name);
    using Node = double ElasticNode::*;
    const std::pair<const char*, Node> nodes[] = {{"u", &ElasticNode::U},
                                                  {"v", &ElasticNode::V},
                                                  {"rotation", &ElasticNode::Rotation},
                                                  {"jointUnbalance", &ElasticNode::JointUnbalance}};
    EXPECT_EQ(member(elastic, "node").members.size(), std::size(nodes));
    for (const auto& [name, field] : nodes)
        expectLists(
            member(member(elastic, "node"), name), 5, 4,
            [&, value = field](int i, int k) { return r.Node[i][k].*value; }, name);
    // Sway has one value for the whole storey, so this is a single list of 5 numbers and not a
    // list of lists; item 0 belongs to storey 1.
    const JsonNode& sway = member(elastic, "sway");
    ASSERT_EQ(sway.items.size(), 5u);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(bitsOf(sway.items[k - 1].text), bitsOf(r.Sway[k]));

    const std::pair<const char*, RatioKind> ratios[] = {
        {"beamSupportMoment", RatioKind::BeamSupportMoment},
        {"beamMidspanMoment", RatioKind::BeamMidspanMoment},
        {"beamShear", RatioKind::BeamShear},
        {"columnAxialForce", RatioKind::ColumnAxialForce},
        {"columnMomentIncrement", RatioKind::ColumnMomentIncrement}};
    EXPECT_EQ(member(elastic, "ratio").members.size(), std::size(ratios));
    for (const auto& [name, kind] : ratios)
        expectLists(
            member(member(elastic, "ratio"), name), 5, IsBeamKind(kind) ? 3 : 4,
            [&, kind = kind](int i, int k) { return check.Comparison.At(kind, i, k).Ratio; }, name);
    // The start-up frame's inner lines barely carry an unbalance at the bottom: no ratio there.
    EXPECT_EQ(member(member(elastic, "ratio"), "columnMomentIncrement").items[4].items[1].kind,
              JsonNode::Kind::Null);
}

TEST(ElasticCsv, EveryLineGoesOnWithItsElasticValuesAndRatios) {
    FrameModel m = StartupFrame();
    AnalyseFrame(m);
    const ElasticCheck check = RunElasticCheck(m, ElasticSections{});
    // Both texts come from the same model, so any difference between them is due to the check
    // alone.
    const std::string plain = ResultsCsv(m), csv = ResultsCsv(m, &check);
    const std::vector<std::string> plainLines = split(plain, '\n'), lines = split(csv, '\n');
    ASSERT_EQ(lines.size(), plainLines.size());
    const std::vector<std::string> header = split(lines[0], ',');
    EXPECT_EQ(lines[0],
              plainLines[0] +
                  ",elastic_support_moment_kgm,support_moment_ratio,elastic_midspan_moment_kgm,"
                  "midspan_moment_ratio,elastic_shear_kg,shear_ratio,elastic_axial_force_kg,"
                  "axial_force_ratio,elastic_joint_unbalance_kgm,moment_increment_ratio,"
                  "elastic_left_moment_kgm,elastic_right_moment_kgm,elastic_beam_axial_force_kg,"
                  "elastic_top_moment_kgm,elastic_bottom_moment_kgm");
    // Begins after the header, which is compared separately, and stops before the empty part that
    // follows the last newline.
    for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // plain line is a prefix of the longer one.
        EXPECT_EQ(lines[n].rfind(plainLines[n], 0), 0u) << n; // the approximate fields unchanged
        // The 12 plain columns and 15 elastic ones make 27, and a row must have all its separators
        // even where the fields are empty, or later values would slide under the wrong heading.
        EXPECT_EQ(split(lines[n], ',').size(), header.size()) << n;
    }
    // Looks a field up by its heading, so the checks below do not depend on column positions. A
    // heading that does not exist gives an index one past the end, and at() then throws instead of
    // reading beyond the row.
    const auto field = [&](const std::vector<std::string>& row, std::string_view name) {
        const auto at = std::find(header.begin(), header.end(), name) - header.begin();
        return row.at(static_cast<std::size_t>(at));
    };
    const std::vector<std::string> beam = split(lines[1], ','); // beam 1-2, storey 1
    const ComparedValue& support = check.Comparison.At(RatioKind::BeamSupportMoment, 1, 1);
    EXPECT_EQ(bitsOf(field(beam, "elastic_support_moment_kgm")), bitsOf(support.Elastic));
    // The ratio is dereferenced directly, so this beam must be one for which a ratio exists.
    EXPECT_EQ(bitsOf(field(beam, "support_moment_ratio")), bitsOf(*support.Ratio));
    EXPECT_EQ(bitsOf(field(beam, "elastic_left_moment_kgm")),
              bitsOf(check.Results.Beam[1][1].MLeft));
    EXPECT_EQ(field(beam, "elastic_top_moment_kgm"), "");
    // Storey 5, column line 2: the first line of storey 5 is 1 + 4 * 7, then 3 beams.
    const std::vector<std::string> column = split(lines[1 + 4 * 7 + 3 + 1], ',');
    EXPECT_EQ(column[0], "column");
    EXPECT_EQ(bitsOf(field(column, "elastic_bottom_moment_kgm")),
              bitsOf(check.Results.Column[2][5].MBottom));
    // A ratio that does not exist is an empty field in the CSV, where the JSON has null.
    EXPECT_EQ(field(column, "moment_increment_ratio"), ""); // no ratio
    // This column of the table is for beams only. ElasticColumn has a shear of its own, which the
    // JSON carries, but it must not turn up under this heading.
    EXPECT_EQ(field(column, "elastic_shear_kg"), "");
}
