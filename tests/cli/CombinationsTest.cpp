// kestrum-cli --combinations, run for real: its JSON member and CSV table read back against the
// combinations analysed directly, the lateral method's override, batches and refusals.

#include "cli/Analyse.h"
#include "combinations/CombinationAnalysis.h"
#include "framefile/FrameFile.h"
#include "tests/cli/CliRun.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <tuple>

using namespace kestrum;
using namespace kestrum::cli;
using ordered = nlohmann::ordered_json;

namespace {

// Uneven spans and heights, imposed loads on some beams, lateral loads, its own sections, and names
// that need escaping in JSON and quoting in CSV.
constexpr const char* Frame = R"({"columnLines": 3, "storeys": 2, "spanLengths": [4, 5],
    "storeyHeights": [3, 3.5], "loads": [900, [1000, 1200]], "imposedLoads": [[300, 0], 600],
    "lateralLoads": [800, 1500], "sections": {"E": 3e9, "beam": {"I": 0.004}},
    "combinations": [{"name": "1.35G + 1.5Q", "G": 1.35, "Q": 1.5, "W": 0},
                     {"name": "Wind \"left\", 1.5 \\ \t \u00e9", "G": 1, "Q": 0, "W": 1.5},
                     {"name": "0.9G + 1.05Q - 1.5W", "G": 0.9, "Q": 1.05, "W": -1.5}]})";
// These repeat the size written in Frame, and expectLists and expectEnvelope take their expected
// list sizes from them. A text handed to those helpers must therefore also have 3 column lines and
// 2 storeys, which gives 2 beams and 3 column segments per storey.
constexpr int Axes = 3, Storeys = 2;

// How the second name reads in the JSON and in the CSV.
constexpr const char* EscapedName = R"("Wind \"left\", 1.5 \\ \t é")";
// The comma and the quotes in the name force the CSV field into quotes, with each inner quote
// doubled. The backslash and the tab stand in it as themselves, where the JSON form escapes both.
constexpr const char* QuotedName = "\"Wind \"\"left\"\", 1.5 \\ \t é\"";

// An ordered_json object keeps its members in document order, so comparing this list with an
// expected one checks the order of the keys as well as their presence.
std::vector<std::string> keys(const ordered& object) {
    std::vector<std::string> names;
    for (const auto& [name, value] : object.items())
        names.push_back(name);
    return names;
}

// Quotes mean nothing here: a comma inside a quoted field would split it. Callers have to cut the
// combination's name off a row first.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    // getline reports no field after a final comma, so the empty last one is added by hand: "a,b,"
    // gives "a", "b" and "", not just two fields.
    if (text.ends_with(','))
        fields.emplace_back();
    return fields;
}

// The combinations of a frame file as the tool should analyse them.
struct Expected {
    // Kept beside the analysis because the tests also compare the combinations' names and factors,
    // which come from the file.
    FrameFileContent content;
    CombinationAnalysis analysis;
};
// Fills the gaps of the file with defaults: standard sections and the EN 1990 preset. value_or
// replaces only an absent list, so an empty "combinations" stays empty. The method comes from the
// caller; a "lateralMethod" in the text is not looked at here.
Expected analysed(const std::string& text, LateralMethod method) {
    Expected e{ReadFrameFile(text, {}), {}};
    ElasticSolver solver;
    e.analysis =
        AnalyseCombinations(solver, e.content.Frame, e.content.Sections.value_or(ElasticSections{}),
                            e.content.Combinations.value_or(En1990Combinations()), method);
    return e;
}

using Value = std::function<std::optional<double>(int member, int storey)>;

// A list per storey from the top, each of count values; none for null.
void expectLists(const ordered& lists, int count, const Value& expected, const std::string& what) {
    // A failed ASSERT leaves only this function, and the caller goes on with its next list; the
    // text in what tells which list it was.
    ASSERT_TRUE(lists.is_array()) << what;
    ASSERT_EQ(lists.size(), static_cast<std::size_t>(Storeys)) << what;
    // Storeys and members count from 1 in the analysis and from 0 in the JSON, hence the k - 1 and
    // i - 1 below.
    for (int k = 1; k <= Storeys; ++k) {
        ASSERT_EQ(lists[k - 1].size(), static_cast<std::size_t>(count)) << what;
        for (int i = 1; i <= count; ++i) {
            const ordered& item = lists[k - 1][i - 1];
            // The doubles are compared exactly, so the tool has to print enough digits for each
            // number to read back as the same value. An empty optional demands a JSON null, not a
            // 0.
            if (const std::optional<double> value = expected(i, k))
                EXPECT_EQ(item.get<double>(), *value) << what << " " << i << ", " << k;
            else
                EXPECT_TRUE(item.is_null()) << what << " " << i << ", " << k;
        }
    }
}

// "beam", "column", "swayMax", "swayMin" of an envelope; bound(range) is what each bound shows.
template <class Envelope, class Bound>
void expectEnvelope(const ordered& json, const Envelope& e, Bound bound, const std::string& what) {
    using Range = std::decay_t<decltype(e.MSpan(1, 1))>;
    using Get = std::function<Range(int, int)>;
    // The order of the entries matters, since check builds the expected key order from it. Each
    // getter returns a copy of a range, whose type is taken from MSpan: plain bounds for one
    // combination, bounds with their governing combination for the overall envelope.
    const std::pair<const char*, Get> beams[] = {
        {"mLeft", [&](int j, int k) { return e.Beam(j, k).MLeft; }},
        {"mRight", [&](int j, int k) { return e.Beam(j, k).MRight; }},
        {"mSpan", [&](int j, int k) { return e.MSpan(j, k); }},
        {"vLeft", [&](int j, int k) { return e.Beam(j, k).VLeft; }},
        {"vRight", [&](int j, int k) { return e.Beam(j, k).VRight; }},
        {"axialForce", [&](int j, int k) { return e.Beam(j, k).T; }}};
    const std::pair<const char*, Get> columns[] = {
        {"axialForce", [&](int i, int k) { return e.Column(i, k).N; }},
        {"mTop", [&](int i, int k) { return e.Column(i, k).MTop; }},
        {"mBottom", [&](int i, int k) { return e.Column(i, k).MBottom; }},
        {"shear", [&](int i, int k) { return e.Column(i, k).V; }}};
    // Each entry stands for two lists: "mLeft" is looked up as "mLeftMax" and "mLeftMin", compared
    // with the two ends of the same range.
    const auto check = [&](const ordered& group, const auto& ranges, int count) {
        std::vector<std::string> names;
        for (const auto& [name, boundGet] : ranges) {
            const auto& get = boundGet; // Clang before 16 cannot capture a binding
            names.push_back(std::string(name) + "Max");
            names.push_back(std::string(name) + "Min");
            expectLists(
                group[names[names.size() - 2]], count,
                [&](int i, int k) { return bound(get(i, k).Max); }, what + " " + name + "Max");
            expectLists(
                group[names.back()], count, [&](int i, int k) { return bound(get(i, k).Min); },
                what + " " + name + "Min");
        }
        // Looking the lists up by name would miss an additional key or a changed order; this
        // comparison catches both.
        EXPECT_EQ(keys(group), names) << what;
    };
    // Beams span between column lines, so a storey has one fewer of them than column lines: 2
    // against 3.
    check(json["beam"], beams, Axes - 1);
    check(json["column"], columns, Axes);
    for (int k = 1; k <= Storeys; ++k) {
        // Sway has one value per storey and no member, so it bypasses expectLists. The bound is
        // dereferenced unchecked: a bound function passed in here must return a value, never an
        // empty optional.
        EXPECT_EQ(json["swayMax"][k - 1].get<double>(), *bound(e.Sway[k].Max)) << what;
        EXPECT_EQ(json["swayMin"][k - 1].get<double>(), *bound(e.Sway[k].Min)) << what;
    }
}

// Every case and the envelope of the member "combinations" against the analysis.
void expectCombinations(const ordered& json, const Expected& e, const char* method) {
    // The same fallback as in analysed, so that entry c of this list belongs to entry c of
    // Approximate, Envelopes and Comparisons.
    const std::vector<LoadCombination> list = e.content.Combinations.value_or(En1990Combinations());
    EXPECT_EQ(keys(json), (std::vector<std::string>{"lateralMethod", "cases", "envelope"}));
    EXPECT_EQ(json["lateralMethod"], method);
    // Has to stop the function on a mismatch, because the loop below indexes the JSON cases by the
    // length of the expected list.
    ASSERT_EQ(json["cases"].size(), list.size());
    for (std::size_t c = 0; c < list.size(); ++c) {
        const ordered& item = json["cases"][c];
        const std::string what = "case " + std::to_string(c);
        EXPECT_EQ(keys(item), (std::vector<std::string>{"name", "G", "Q", "W", "approximate",
                                                        "elastic", "ratio"}));
        EXPECT_EQ(item["name"], list[c].Name);
        EXPECT_EQ(item["G"].get<double>(), list[c].G);
        EXPECT_EQ(item["Q"].get<double>(), list[c].Q);
        EXPECT_EQ(item["W"].get<double>(), list[c].W);

        const ApproximateCombination& a = e.analysis.Approximate[c];
        using Beam = double ApproximateBeam::*;
        using Column = double ApproximateColumn::*;
        // Pointers to members tie each JSON key to the field it must show, so one loop can compare
        // them all.
        const std::pair<const char*, Beam> beams[] = {{"mLeft", &ApproximateBeam::MLeft},
                                                      {"mRight", &ApproximateBeam::MRight},
                                                      {"mMid", &ApproximateBeam::MMid},
                                                      {"vLeft", &ApproximateBeam::VLeft},
                                                      {"vRight", &ApproximateBeam::VRight}};
        const std::pair<const char*, Column> columns[] = {{"axialForce", &ApproximateColumn::N},
                                                          {"mTop", &ApproximateColumn::MTop},
                                                          {"mBottom", &ApproximateColumn::MBottom},
                                                          {"shear", &ApproximateColumn::V}};
        const ordered& approximate = item["approximate"];
        EXPECT_EQ(keys(approximate), (std::vector<std::string>{"beam", "column"}));
        // The equal count together with the lookup of each name below leaves no room for an extra
        // key. Unlike keys(), this does not check the order.
        EXPECT_EQ(approximate["beam"].size(), std::size(beams));
        for (const auto& [name, field] : beams)
            expectLists(
                approximate["beam"][name], Axes - 1,
                [&, field = field](int j, int k) { return a.Beam(j, k).*field; }, what + name);
        EXPECT_EQ(approximate["column"].size(), std::size(columns));
        // The field's plain double turns into a filled optional in Value, so a null among the
        // approximate results fails the test.
        for (const auto& [name, field] : columns)
            expectLists(
                approximate["column"][name], Axes,
                [&, field = field](int i, int k) { return a.Column(i, k).*field; }, what + name);

        EXPECT_EQ(keys(item["elastic"]),
                  (std::vector<std::string>{"beam", "column", "swayMax", "swayMin"}));
        // The ranges of a single combination hold plain numbers, so the bound is passed on as it
        // is.
        expectEnvelope(
            item["elastic"], e.analysis.Envelopes[c],
            [](double v) { return std::optional<double>(v); }, what);

        // Only quantities that both the approximate and the elastic results give have a ratio; the
        // elastic sways and the beams' axial force are not among them.
        const std::pair<const char*, CombinedQuantity> ratios[] = {
            {"beamMLeft", CombinedQuantity::BeamMLeft},
            {"beamMRight", CombinedQuantity::BeamMRight},
            {"beamMMid", CombinedQuantity::BeamMMid},
            {"beamVLeft", CombinedQuantity::BeamVLeft},
            {"beamVRight", CombinedQuantity::BeamVRight},
            {"columnAxialForce", CombinedQuantity::ColumnN},
            {"columnMTop", CombinedQuantity::ColumnMTop},
            {"columnMBottom", CombinedQuantity::ColumnMBottom},
            {"columnShear", CombinedQuantity::ColumnV}};
        EXPECT_EQ(item["ratio"].size(), std::size(ratios));
        // Beam and column quantities share one flat object here, so the length of each list, 2 or
        // 3, depends on the quantity.
        for (const auto& [name, quantity] : ratios)
            expectLists(
                item["ratio"][name], IsBeamQuantity(quantity) ? Axes - 1 : Axes,
                [&, quantity = quantity](int m, int k) {
                    // Ratio is itself an optional. Where the comparison has none, expectLists
                    // wants a null in the JSON.
                    return e.analysis.Comparisons[c].At(quantity, m, k).Ratio;
                },
                what + name);
    }

    // From here on at least one combination is needed: with an empty list the tool writes null for
    // the envelope, which is why the test of that case compares the whole member itself.
    const ordered& envelope = json["envelope"];
    EXPECT_EQ(keys(envelope),
              (std::vector<std::string>{"beam", "column", "swayMax", "swayMin", "governing"}));
    expectEnvelope(
        envelope, e.analysis.Overall,
        [](const Governed& g) { return std::optional<double>(g.Value); }, "envelope");
    // "governing" repeats the envelope's layout with the index of the deciding combination in
    // place of each value, so the same walk serves with another bound. The indices count from 0 in
    // the order of "cases" and are compared as doubles.
    expectEnvelope(
        envelope["governing"], e.analysis.Overall,
        [](const Governed& g) { return std::optional<double>(g.Combination); }, "governing");
}

} // namespace

// Neither the file nor the command line names a lateral method here, so the portal method is the
// one to expect.
TEST_F(KestrumCli, CombinationsAddTheirMemberLastWithEveryCaseAndTheEnvelope) {
    const fs::path input = dir / "frame.json";
    WriteFile(input, Frame);
    const Expected portal = analysed(Frame, LateralMethod::Portal);
    const Outcome out = run(quoted(input) + " --combinations --format json");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.err, "");
    const ordered json = ordered::parse(out.out);
    // The frame has lateral loads, so the lateral methods' member comes before.
    EXPECT_EQ(keys(json),
              (std::vector<std::string>{"units", "frame", "results", "lateral", "combinations"}));
    expectCombinations(json["combinations"], portal, "portal");
    // Searched in the raw output, since parsing would undo the escaping and hide how the numbers
    // are written: whole factors without a decimal point, and a line break after the factors.
    EXPECT_NE(out.out.find(std::string("\"name\": ") + EscapedName +
                           ", \"G\": 1, \"Q\": 0, "
                           "\"W\": 1.5,\n"),
              std::string::npos);

    // The fixture shows what it must: cases without a ratio, and cases that govern besides the
    // first.
    const ordered& cases = json["combinations"]["cases"];
    // The top storey's first column segment in the combination without wind. Without a null
    // somewhere, the handling of missing ratios would go unchecked.
    EXPECT_TRUE(cases[0]["ratio"]["columnMTop"][0][0].is_null());
    const ordered& governing = json["combinations"]["envelope"]["governing"];
    // The combination with W = 1.5 has index 1 and gives the largest sway on both storeys; the one
    // with W = -1.5 has index 2 and gives the smallest.
    EXPECT_EQ(governing["swayMax"], ordered::parse("[1, 1]"));
    EXPECT_EQ(governing["swayMin"], ordered::parse("[2, 2]"));
    // Second storey, second beam: the gravity combination, index 0, governs here. So all three
    // combinations govern somewhere, and an index stuck at one value would show.
    EXPECT_EQ(governing["beam"]["mSpanMax"][1][1], 0);

    // The member stays last with the elastic check, and the results before it are as without.
    const ordered both = ordered::parse(run(quoted(input) + " --elastic --combinations "
                                                            "--format json")
                                            .out);
    EXPECT_EQ(keys(both), (std::vector<std::string>{"units", "frame", "results", "lateral",
                                                    "elastic", "combinations"}));
    // Taking the member out again must leave exactly what the tool prints without the option; the
    // order of the members counts in this comparison.
    ordered plain = json;
    plain.erase("combinations");
    EXPECT_EQ(plain, ordered::parse(run(quoted(input) + " --format json").out));
    // The text stays the results file.
    EXPECT_EQ(run(quoted(input) + " --combinations").out, run(quoted(input)).out);
}

// Each source of the method is tried alone, and then the option against a file that says
// otherwise, which shows that the option wins.
TEST_F(KestrumCli, TheLateralMethodIsTheOptionsElseTheFilesElsePortal) {
    // Position 1 is just behind the opening brace, so the text stays valid JSON with the new
    // member first.
    const std::string file = std::string(Frame).insert(1, R"("lateralMethod": "cantilever", )");
    struct Case {
        std::string frame;
        const char* option;
        LateralMethod method;
        const char* name;
    };
    const Case cases[] = {
        {Frame, "", LateralMethod::Portal, "portal"},
        {Frame, " --lateral-method cantilever", LateralMethod::Cantilever, "cantilever"},
        {file, "", LateralMethod::Cantilever, "cantilever"},
        {file, " --lateral-method portal", LateralMethod::Portal, "portal"},
    };
    const fs::path input = dir / "frame.json";
    for (const Case& c : cases) {
        // Forty characters are enough to tell the two files apart, because the inserted
        // "lateralMethod" stands at the very start of the text.
        SCOPED_TRACE(c.frame.substr(0, 40) + c.option);
        WriteFile(input, c.frame);
        const Outcome out = run(quoted(input) + " --combinations --format json" + c.option);
        EXPECT_EQ(out.status, 0);
        expectCombinations(ordered::parse(out.out)["combinations"], analysed(c.frame, c.method),
                           c.name);
    }
    // The methods differ on this frame, so the cases above tell them apart.
    EXPECT_NE(analysed(Frame, LateralMethod::Portal).analysis.Approximate[1].Column(1, 2).N,
              analysed(Frame, LateralMethod::Cantilever).analysis.Approximate[1].Column(1, 2).N);
}

// A missing list and an empty one are different requests: the first gets the preset, the second no
// combinations at all, and that is still a success with status 0.
TEST_F(KestrumCli, WithoutCombinationsInTheFileThePresetAndAnEmptyListHasNoEnvelope) {
    const fs::path input = dir / "frame.json";
    // 3 column lines and 2 storeys, as expectCombinations needs them to match Axes and Storeys.
    const std::string preset = frameText(3, 2, "1000");
    WriteFile(input, preset);
    const ordered json =
        ordered::parse(run(quoted(input) + " --combinations --format json").out)["combinations"];
    expectCombinations(json, analysed(preset, LateralMethod::Portal), "portal");
    EXPECT_EQ(json["cases"].size(), En1990Combinations().size());

    std::string none = frameText(3, 2, "1000");
    none.insert(1, R"("combinations": [], )");
    WriteFile(input, none);
    const Outcome out = run(quoted(input) + " --combinations --format json");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(ordered::parse(out.out)["combinations"],
              ordered::parse(R"({"lateralMethod": "portal", "cases": [], "envelope": null})"));
    const Outcome csv = run(quoted(input) + " --combinations --format csv");
    EXPECT_EQ(lines(csv.out).size(), 1u); // the header alone
}

TEST_F(KestrumCli, CombinationsCsvIsALinePerCombinationAndMember) {
    const fs::path input = dir / "frame.json";
    WriteFile(input, Frame);
    const Expected e = analysed(Frame, LateralMethod::Portal);
    const Outcome out = run(quoted(input) + " --combinations --format csv");
    EXPECT_EQ(out.status, 0);
    const std::vector<std::string> rows = lines(out.out);
    // The header plus 3 combinations with 2 storeys of 2 beams and 3 column segments: 1 + 3 * 2 *
    // 5 = 31 lines. The loops below move n through rows in step with this count, so a wrong size
    // has to end the test here.
    ASSERT_EQ(rows.size(), 1u + 3 * Storeys * (2 * Axes - 1));
    EXPECT_EQ(
        rows[0],
        "combination,element,storey,span,column_line,approximate_m_left_kgm,"
        "approximate_m_right_kgm,approximate_m_mid_kgm,approximate_v_left_kg,"
        "approximate_v_right_kg,approximate_axial_force_kg,approximate_m_top_kgm,"
        "approximate_m_bottom_kgm,approximate_shear_kg,elastic_m_left_max_kgm,"
        "elastic_m_left_min_kgm,elastic_m_right_max_kgm,elastic_m_right_min_kgm,"
        "elastic_m_span_max_kgm,elastic_m_span_min_kgm,elastic_v_left_max_kg,"
        "elastic_v_left_min_kg,elastic_v_right_max_kg,elastic_v_right_min_kg,"
        "elastic_beam_axial_force_max_kg,elastic_beam_axial_force_min_kg,"
        "elastic_axial_force_max_kg,elastic_axial_force_min_kg,elastic_m_top_max_kgm,"
        "elastic_m_top_min_kgm,elastic_m_bottom_max_kgm,elastic_m_bottom_min_kgm,"
        "elastic_shear_max_kg,elastic_shear_min_kg,m_left_ratio,m_right_ratio,m_mid_ratio,"
        "v_left_ratio,v_right_ratio,axial_force_ratio,m_top_ratio,m_bottom_ratio,shear_ratio");
    const std::vector<std::string> header = split(rows[0]);
    // Frame lists its own combinations, so the optional is filled and no preset is needed.
    const std::vector<LoadCombination>& list = *e.content.Combinations;
    // Per combination, per storey from the top: its beams, then its column segments.
    std::size_t n = 1;
    for (std::size_t c = 0; c < list.size(); ++c) {
        // Only the second name holds characters that need quoting; the other two must appear bare.
        const std::string name = c == 1 ? QuotedName : list[c].Name;
        for (int k = 1; k <= Storeys; ++k) {
            for (int m = 1; m <= 2 * Axes - 1; ++m, ++n) {
                SCOPED_TRACE(rows[n]);
                ASSERT_TRUE(rows[n].starts_with(name + ","));
                // The name goes first, along with its comma, because the quoted one contains a
                // comma that split would take for a separator.
                const std::vector<std::string> row = split(rows[n].substr(name.size() + 1));
                // One field fewer than the header, since the combination's name has been cut off.
                ASSERT_EQ(row.size() + 1, header.size());
                const bool beam = m < Axes;
                const int member = beam ? m : m - Axes + 1;
                // Finds a field by its heading; the index is one lower than in the header because
                // the row has lost its name: "storey" is 2 there and 1 here. A heading that does
                // not exist leads to an index just past the row, and at() throws instead of
                // returning a wrong field.
                const auto field = [&](std::string_view column) {
                    const auto at = std::find(header.begin(), header.end(), column);
                    return row.at(static_cast<std::size_t>(at - header.begin() - 1));
                };
                EXPECT_EQ(row[0], beam ? "beam" : "column");
                EXPECT_EQ(row[1], std::to_string(k));
                EXPECT_EQ(field(beam ? "span" : "column_line"), std::to_string(member));
                // Every line has all columns, and those of the other kind of member stay empty
                // instead of showing 0.
                EXPECT_EQ(field(beam ? "column_line" : "span"), "");
                const CombinationEnvelope& envelope = e.analysis.Envelopes[c];
                const CombinationComparison& ratios = e.analysis.Comparisons[c];
                if (beam) {
                    EXPECT_EQ(std::stod(field("approximate_m_mid_kgm")),
                              e.analysis.Approximate[c].Beam(member, k).MMid);
                    EXPECT_EQ(std::stod(field("elastic_m_span_min_kgm")),
                              envelope.MSpan(member, k).Min);
                    EXPECT_EQ(std::stod(field("elastic_beam_axial_force_max_kg")),
                              envelope.Beam(member, k).T.Max);
                    // Dereferenced without a check, so the fixture must have a ratio for the
                    // right-hand shear of every beam in every combination. Loads that remove one
                    // would break this line, not the tool.
                    EXPECT_EQ(std::stod(field("v_right_ratio")),
                              *ratios.At(CombinedQuantity::BeamVRight, member, k).Ratio);
                    EXPECT_EQ(field("approximate_axial_force_kg"), "");
                    EXPECT_EQ(field("shear_ratio"), "");
                } else {
                    EXPECT_EQ(std::stod(field("approximate_axial_force_kg")),
                              e.analysis.Approximate[c].Column(member, k).N);
                    EXPECT_EQ(std::stod(field("elastic_m_bottom_min_kgm")),
                              envelope.Column(member, k).MBottom.Min);
                    // A column's top moment may lack its ratio, as the JSON test shows for the
                    // first combination; the CSV then has an empty field where the JSON has null.
                    const std::optional<double> ratio =
                        ratios.At(CombinedQuantity::ColumnMTop, member, k).Ratio;
                    if (ratio) {
                        EXPECT_EQ(std::stod(field("m_top_ratio")), *ratio);
                    } else {
                        EXPECT_EQ(field("m_top_ratio"), "");
                    }
                    EXPECT_EQ(field("approximate_m_mid_kgm"), "");
                }
            }
        }
    }
}

TEST_F(KestrumCli, BatchesCarryTheCombinationsOfEachFrame) {
    // Two frames of one shape, so that a worker's solver serves the second after the first.
    const std::string first = oneLine(Frame);
    // Only the span lengths change, so the number of column lines and storeys, and with them the
    // shape, stays that of the first frame.
    std::string second = first;
    second.replace(second.find("[4, 5]"), 6, "[6, 3]");
    std::string outside = frameText(3, 2, "1000");
    // The line remains readable JSON and is refused only by the elastic check. 16 is the length of
    // the replaced text, from its first quote to the 4.
    outside.replace(outside.find(R"("spanLengths": 4)"), 16, R"("spanLengths": 0)");
    const fs::path jsonl = dir / "frames.jsonl";
    // The refused frame lies between the two good ones, so the test sees both that the batch goes
    // on after it and that the third frame keeps its own line number.
    WriteFile(jsonl, first + "\n" + outside + "\n" + second + "\n");
    const std::string problems =
        "kestrum-cli: " + jsonl.string() +
        ": line 2: Elastic check: span 1 is 0 m; every span must be longer than 0.\n"
        "kestrum-cli: 2 of 3 frames analysed, 1 failed\n";

    // Each frame's results as it gives them alone.
    const auto single = [&](const std::string& frame, const std::string& format) {
        // Each call overwrites the same file, which is fine because the run has ended before the
        // next call starts.
        WriteFile(dir / "one.json", frame);
        return run(quoted(dir / "one.json") +
                   " --combinations --lateral-method cantilever "
                   "--format " +
                   format)
            .out;
    };
    const std::string options = " --combinations --lateral-method cantilever --jobs 1 --format ";
    const Outcome json = run("--batch " + quoted(jsonl) + options + "json");
    // One failed frame is enough for status 1, although the results of the others are still
    // written.
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, problems);
    const std::vector<std::string> got = lines(json.out);
    ASSERT_EQ(got.size(), 2u);
    for (const auto& [n, frame, input] : {std::tuple{0, first, 1}, std::tuple{1, second, 3}}) {
        ordered line = ordered::parse(got[static_cast<std::size_t>(n)]);
        EXPECT_EQ(line["input"], input);
        // "input" is the one thing a batch adds to a frame's results; without it the line must
        // equal the single run.
        line.erase("input");
        EXPECT_EQ(line, ordered::parse(single(frame, "json")));
        EXPECT_EQ(line["combinations"]["lateralMethod"], "cantilever");
    }

    const Outcome csv = run("--batch " + quoted(jsonl) + options + "csv");
    EXPECT_EQ(csv.err, problems);
    // The expected table is put together from single runs: one header with "frame" in front, then
    // each frame's rows with their line number in the batch file, 1 and 3, as the first field.
    std::string want;
    for (const auto& [frame, label] : {std::pair{first, "1,"}, std::pair{second, "3,"}}) {
        const std::vector<std::string> rows = lines(single(frame, "csv"));
        if (want.empty())
            want = "frame," + rows[0] + "\n";
        // Starts at 1 to leave out the header that each single run prints.
        for (std::size_t r = 1; r < rows.size(); ++r)
            want += label + rows[r] + "\n";
    }
    EXPECT_EQ(csv.out, want);
}

TEST_F(KestrumCli, CombinationsRefuseFramesOutsideTheElasticDomainAndBadUsage) {
    const fs::path input = dir / "frame.json";
    const fs::path target = dir / "out" / "results.json";
    // The first text fails on its geometry and the second on its sections, so both kinds of input
    // to the elastic analysis are covered.
    const std::pair<const char*, const char*> outside[] = {
        {R"({"columnLines": 3, "storeys": 2, "spanLengths": [4, 0], "storeyHeights": 3,
             "loads": 1000})",
         "Elastic check: span 2 is 0 m; every span must be longer than 0."},
        {R"({"columnLines": 3, "storeys": 2, "spanLengths": 4, "storeyHeights": 3,
             "loads": 1000, "sections": {"beam": {"I": 0}}})",
         "Elastic check: beam I is 0 m4; every section value must be greater than 0."},
    };
    for (const auto& [text, message] : outside) {
        WriteFile(input, text);
        for (const char* format : {"json", "csv"}) {
            const Outcome bad =
                run(quoted(input) + " --combinations --format " + format + " -o " + quoted(target));
            EXPECT_EQ(bad.status, 1);
            EXPECT_EQ(bad.err, "kestrum-cli: " + input.string() + ": " + message + "\n");
            EXPECT_EQ(bad.out, "");
            // A refused frame must not leave even an empty results file behind. The captured
            // output streams lie beside "out", so they do not count.
            EXPECT_TRUE(outContents().empty());
        }
    }

    // A frame that can be analysed, so that the refusals below can only come from the arguments.
    WriteFile(input, Frame);
    // In turn: a lateral method without the combinations that use it, a method that does not
    // exist, and two analyses asked for in one CSV table.
    for (const std::string& arguments : {std::string("--lateral-method cantilever"),
                                         std::string("--combinations --lateral-method "
                                                     "wind"),
                                         std::string("--combinations --elastic --format csv")}) {
        const Outcome bad = run(quoted(input) + " " + arguments);
        // Bad usage ends with 2, which a script can tell from the 1 of a frame that could not be
        // analysed.
        EXPECT_EQ(bad.status, 2) << arguments;
        EXPECT_NE(bad.err, "") << arguments;
        EXPECT_EQ(bad.out, "") << arguments;
    }
    const Outcome help = run("--help");
    EXPECT_NE(help.out.find("--combinations"), std::string::npos);
    EXPECT_NE(help.out.find("--lateral-method"), std::string::npos);
}
