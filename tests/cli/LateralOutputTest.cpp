// The lateral load case in kestrum-cli's results: the JSON member "lateral" and the elastic
// check's, the CSV's columns, and frames outside the lateral methods' domain.

#include "cli/Analyse.h"
#include "elastic/ElasticSolver.h"
#include "framefile/FrameFile.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralMethods.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

using namespace kestrum;
using namespace kestrum::cli;
using nlohmann::ordered_json;

namespace {

// Three lines of uneven spans and two storeys, on one line; with lateral loads [1000, 500] the
// cantilever axial force at the middle line has the elastic one's opposite sign: a null ratio.
std::string lateralFrame(const std::string& lateralLoads = "[1000, 500]") {
    // The argument is pasted in as JSON text, so a caller can pass "[0, 0]" as well as a single
    // number. The text must stay free of line breaks, because the batch test uses it as one line
    // of a JSON Lines file.
    return R"({"columnLines": 3, "storeys": 2, "spanLengths": [6, 4], "storeyHeights": [3, 4], )"
           R"("loads": 1000, "lateralLoads": )" +
           lateralLoads +
           R"(, "sections": {"E": 2.1e9, "beam": {"A": 0.1, "I": 0.001}, )"
           R"("column": {"A": 0.1, "I": 0.001}, "axialDeformation": false}})";
}

// An ordered_json keeps members in the order of the file, so comparing this list checks the order
// of the members as well as their names.
std::vector<std::string> names(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// A list per storey of value(member, storey) over count members, exactly.
template <class Value>
void expectStoreyLists(const ordered_json& lists, int storeys, int count, Value value,
                       const std::string& name) {
    // A failed ASSERT leaves this helper but not the test that called it. It guards the indexing
    // below, and it needs the function to return void.
    ASSERT_EQ(lists.size(), static_cast<std::size_t>(storeys)) << name;
    // Members and storeys count from 1 in the model and from 0 in the JSON lists, hence the
    // shifted indexes. There is no tolerance: the printed digits must read back as the same
    // double. A number written without a fraction, such as 375, still equals 375.0, since the JSON
    // library converts before it compares.
    for (int k = 1; k <= storeys; ++k) {
        ASSERT_EQ(lists[k - 1].size(), static_cast<std::size_t>(count)) << name;
        for (int i = 1; i <= count; ++i)
            EXPECT_EQ(lists[k - 1][i - 1], ordered_json(value(i, k)))
                << name << " [" << i << "][" << k << "]";
    }
}

// The objects "beam" and "column" against a method's or the elastic frame's member forces.
template <class Results>
void expectMemberForces(const ordered_json& forces, const Results& r, const std::string& name) {
    // Works for LateralResults and ElasticResults alike, as long as both use the same field names
    // and the same [member][storey] indexing. There is one span fewer than column lines, so beam
    // lists are one shorter than column lists.
    const int storeys = r.StoreyCount, spans = r.AxisCount - 1, lines = r.AxisCount;
    const ordered_json& beam = forces.at("beam");
    const ordered_json& column = forces.at("column");
    EXPECT_EQ(names(beam),
              (std::vector<std::string>{"mLeft", "mRight", "vLeft", "vRight", "axialForce"}));
    EXPECT_EQ(names(column), (std::vector<std::string>{"axialForce", "mTop", "mBottom", "shear"}));
    // Turns a reader of one beam's field into the value(member, storey) function that
    // expectStoreyLists asks for. The results are held by reference and the reader by copy, so the
    // returned function outlives this call but not r.
    const auto b = [&](auto field) {
        return [&r, field](int j, int k) { return field(r.Beam[j][k]); };
    };
    const auto c = [&](auto field) {
        return [&r, field](int i, int k) { return field(r.Column[i][k]); };
    };
    expectStoreyLists(beam["mLeft"], storeys, spans, b([](auto& v) { return v.MLeft; }), name);
    expectStoreyLists(beam["mRight"], storeys, spans, b([](auto& v) { return v.MRight; }), name);
    expectStoreyLists(beam["vLeft"], storeys, spans, b([](auto& v) { return v.VLeft; }), name);
    expectStoreyLists(beam["vRight"], storeys, spans, b([](auto& v) { return v.VRight; }), name);
    // The JSON name is the same for beams and columns, but the field is T in a beam and N in a
    // column.
    expectStoreyLists(beam["axialForce"], storeys, spans, b([](auto& v) { return v.T; }), name);
    expectStoreyLists(column["axialForce"], storeys, lines, c([](auto& v) { return v.N; }), name);
    expectStoreyLists(column["mTop"], storeys, lines, c([](auto& v) { return v.MTop; }), name);
    expectStoreyLists(column["mBottom"], storeys, lines, c([](auto& v) { return v.MBottom; }),
                      name);
    expectStoreyLists(column["shear"], storeys, lines, c([](auto& v) { return v.V; }), name);
}

// A method's ratios, null exactly where the comparison has none; counts the nulls.
int expectRatios(const ordered_json& ratios, const LateralComparison& c, const std::string& name) {
    EXPECT_EQ(names(ratios), (std::vector<std::string>{"columnShear", "columnMoment", "beamMoment",
                                                       "columnAxialForce"}));
    int nulls = 0;
    // Ties each JSON name to the kind that the comparison is asked for; a new kind needs an entry
    // here and in the list of names above.
    for (const auto& [key, boundKind] :
         {std::pair{"columnShear", LateralKind::ColumnShear},
          std::pair{"columnMoment", LateralKind::ColumnMoment},
          std::pair{"beamMoment", LateralKind::BeamMoment},
          std::pair{"columnAxialForce", LateralKind::ColumnAxialForce}}) {
        const LateralKind kind = boundKind; // Clang before 16 cannot capture a binding
        // Beam moments are listed per span, the other kinds per column line: with three lines, 2
        // against 3 values a storey.
        const int count = IsBeamKind(kind) ? c.AxisCount - 1 : c.AxisCount;
        expectStoreyLists(
            ratios.at(key), c.StoreyCount, count,
            [&](int member, int k) {
                // An empty ratio must appear as an explicit null, so that the lists keep their
                // full length and positions still match members.
                const std::optional<double> ratio = c.At(kind, member, k).Ratio;
                // Adds one for a missing ratio and nothing otherwise. The count is right because
                // expectStoreyLists calls this function once per value, and it reaches the outer
                // variable because that is captured by reference.
                nulls += !ratio;
                return ratio ? ordered_json(*ratio) : ordered_json(nullptr);
            },
            name + " " + key);
    }
    // Lets the caller make sure that the null case really occurred.
    return nulls;
}

// The CSV as rows of fields by column name.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    // Splits at each comma and knows no quoting, so it suits a table whose fields contain no
    // commas.
    const auto fields = [](const std::string& row) {
        std::vector<std::string> parts;
        std::istringstream in(row);
        for (std::string part; std::getline(in, part, ',');)
            parts.push_back(part);
        // getline returns nothing after a final separator: "a,b," would give two parts instead of
        // three. The missing empty field is added here, or rows with an empty last column would
        // come out too short.
        if (!row.empty() && row.back() == ',')
            parts.emplace_back();
        return parts;
    };
    std::getline(lines, line);
    const std::vector<std::string> header = fields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(lines, line)) {
        const std::vector<std::string> values = fields(line);
        // Reports a row of the wrong width but goes on; the loop below therefore stops at the
        // shorter of the two.
        EXPECT_EQ(values.size(), header.size()) << line;
        auto& row = rows.emplace_back();
        for (std::size_t c = 0; c < header.size() && c < values.size(); ++c)
            row[header[c]] = values[c];
    }
    return rows;
}

// Writes the lateral frame to a file for the program and solves the same text in process, so that
// the tests have exact values to compare with. The expected results belong to lateralFrame() with
// its default loads: a test that rewrites the input must not compare the new output with them.
class LateralCli : public KestrumCli {
protected:
    void SetUp() override {
        // Has to come first, as the folder used on the next line belongs to the base fixture.
        KestrumCli::SetUp();
        input = dir / "frame.json";
        WriteFile(input, lateralFrame());
        // Read from the text and not from the file, so the expected values do not depend on what
        // happens to the file later.
        content = ReadFrameFile(lateralFrame(), "");
        AnalyseFrame(content.Frame);
        portal = SolveLateral(content.Frame, LateralMethod::Portal);
        cantilever = SolveLateral(content.Frame, LateralMethod::Cantilever);
    }

    fs::path input;
    FrameFileContent content;
    // Each method's member forces for the default loads, indexed by member and storey from 1.
    LateralResults portal, cantilever;
};

} // namespace

TEST_F(LateralCli, JsonCarriesBothMethodsAndTheElasticLateralCase) {
    const Outcome out = run(quoted(input) + " --format json --elastic");
    // Stops the test here, because the output of a failed run could not be parsed below.
    ASSERT_EQ(out.status, 0) << out.err;
    // Laid out as the other members: a storey's list a line.
    EXPECT_NE(out.out.find("  },\n  \"lateral\": {\n    \"loads\": [1000, 500],\n"
                           "    \"storeyShear\": [1000, 1500],\n    \"portal\": {\n"
                           "      \"beam\": {\n        \"mLeft\": [\n          [375, 375],\n"
                           "          [1125, 1125]\n        ],\n"),
              std::string::npos);
    const ordered_json json = ordered_json::parse(out.out);
    // The lateral member comes between the approximate results and the elastic check, and its
    // place is part of what is tested.
    EXPECT_EQ(names(json),
              (std::vector<std::string>{"units", "frame", "results", "lateral", "elastic"}));

    const ordered_json& lateral = json["lateral"];
    EXPECT_EQ(names(lateral),
              (std::vector<std::string>{"loads", "storeyShear", "portal", "cantilever"}));
    EXPECT_EQ(lateral["loads"], ordered_json({1000, 500}));
    // Shears add up from the first storey down: 1000, then 1000 + 500 = 1500.
    EXPECT_EQ(lateral["storeyShear"], ordered_json({1000, 1500}));
    // The portal method gives an inner line twice the shear of an outer one, so an outer line has
    // 1000 / 4 = 250 in storey 1 and 1500 / 4 = 375 in storey 2. At half the storey height that
    // makes 250 x 1.5 = 375 and 375 x 2 = 750. The beams take 375 and then 375 + 750 = 1125, the
    // values in the text searched for above.
    expectMemberForces(lateral["portal"], portal, "portal");
    expectMemberForces(lateral["cantilever"], cantilever, "cantilever");

    ElasticSolver solver;
    // Solves the frame with the sections from the file; the lateral case taken from it is what the
    // program's "elastic" member has to repeat.
    const ElasticLoadCases cases = SolveElasticCases(solver, content.Frame, *content.Sections);
    const ElasticResults& elastic = cases.LateralLoads;
    const ordered_json& check = json["elastic"];
    // The lateral part is appended after the check's own members, which lets the end of this test
    // remove it and compare the rest.
    EXPECT_EQ(names(check).back(), "lateral");
    const ordered_json& e = check["lateral"];
    EXPECT_EQ(names(e), (std::vector<std::string>{"beam", "column", "node", "sway", "ratio"}));
    expectMemberForces(e, elastic, "elastic");
    EXPECT_EQ(names(e["node"]), (std::vector<std::string>{"u", "v", "rotation"}));
    // Node values are listed per column line, so the counts are two storeys and three lines.
    expectStoreyLists(
        e["node"]["u"], 2, 3, [&](int i, int k) { return elastic.Node[i][k].U; }, "u");
    expectStoreyLists(
        e["node"]["rotation"], 2, 3, [&](int i, int k) { return elastic.Node[i][k].Rotation; },
        "rotation");
    // One sway per storey; the list is written out from index 1 because the model's storeys start
    // there.
    EXPECT_EQ(e["sway"], ordered_json({elastic.Sway[1], elastic.Sway[2]}));
    EXPECT_EQ(names(e["ratio"]), (std::vector<std::string>{"portal", "cantilever"}));
    // Both methods are compared with the same elastic case, and their nulls are added up so that
    // one of them is enough to show the null branch at work.
    const int nulls =
        expectRatios(e["ratio"]["portal"], CompareLateral(portal, elastic), "portal") +
        expectRatios(e["ratio"]["cantilever"], CompareLateral(cantilever, elastic), "cantilever");
    EXPECT_GT(nulls, 0); // the frame shows a null

    // The elastic check's own results stay those of the beam loads alone.
    ordered_json beamLoadsOnly = check;
    // Erasing the lateral part must leave exactly what the same frame gives with zero lateral
    // loads. A difference would mean that the lateral loads had leaked into the check of the beam
    // loads.
    beamLoadsOnly.erase("lateral");
    WriteFile(input, lateralFrame("[0, 0]"));
    EXPECT_EQ(ordered_json::parse(run(quoted(input) + " --format json --elastic").out)["elastic"],
              beamLoadsOnly);
}

TEST_F(LateralCli, FramesWithoutLateralLoadsHaveNoLateralMemberOrColumns) {
    // No member, a single zero and a list with a negative zero all have to count as no lateral
    // loads. The -0 matters because it compares equal to 0 although its sign is set.
    for (const char* loads : {"", R"(, "lateralLoads": 0)", R"(, "lateralLoads": [0, -0])"}) {
        // The extra member travels in the argument for the loads: the value 1000 is followed by a
        // comma and a second member, so the two end up side by side in the object.
        WriteFile(input, frameText(3, 2, std::string("1000") + loads));
        const ordered_json json = ordered_json::parse(run(quoted(input) + " --format json").out);
        EXPECT_FALSE(json.contains("lateral")) << loads;
        const ordered_json checked =
            ordered_json::parse(run(quoted(input) + " --format json --elastic").out);
        EXPECT_FALSE(checked.contains("lateral")) << loads;
        EXPECT_FALSE(checked["elastic"].contains("lateral")) << loads;
        // The portal columns stand for both methods here, as the two sets are added together.
        for (const char* elastic : {"", " --elastic"})
            EXPECT_EQ(run(quoted(input) + " --format csv" + elastic).out.find("portal_"),
                      std::string::npos)
                << loads << elastic;
    }
}

TEST_F(LateralCli, CsvGainsBothMethodsColumnsAfterTheOthers) {
    for (const char* elastic : {"", " --elastic"}) {
        const Outcome out = run(quoted(input) + " --format csv" + elastic);
        ASSERT_EQ(out.status, 0) << out.err;
        const std::string header = out.out.substr(0, out.out.find('\n'));
        const std::string lateralColumns =
            "portal_m_left_kgm,portal_m_right_kgm,portal_v_left_kg,portal_v_right_kg,portal_t_kg,"
            "portal_n_kg,portal_m_top_kgm,portal_m_bottom_kgm,portal_v_kg,"
            "cantilever_m_left_kgm,cantilever_m_right_kgm,cantilever_v_left_kg,"
            "cantilever_v_right_kg,cantilever_t_kg,cantilever_n_kg,cantilever_m_top_kgm,"
            "cantilever_m_bottom_kgm,cantilever_v_kg";
        // Keeps the subtraction on the next line from wrapping round, since both sizes are
        // unsigned.
        ASSERT_GT(header.size(), lateralColumns.size());
        EXPECT_EQ(header.substr(header.size() - lateralColumns.size()), lateralColumns);
        // Everything before them is today's table.
        WriteFile(dir / "plain.json", frameText(3, 2, "1000"));
        // A frame of the same shape without lateral loads, run with the same options, gives the
        // header that must stay unchanged in front.
        const std::string plain = run(quoted(dir / "plain.json") + " --format csv" + elastic).out;
        // One character less, for the comma that joins the old columns to the new ones.
        EXPECT_EQ(header.substr(0, header.size() - lateralColumns.size() - 1),
                  plain.substr(0, plain.find('\n')));

        const auto rows = csvRows(out.out);
        // Two storeys with two beams and three columns each make ten rows.
        ASSERT_EQ(rows.size(), 2u * (2 + 3));
        for (const auto& row : rows) {
            const int k = std::stoi(row.at("storey"));
            for (const auto& [name, r] :
                 {std::pair{"portal_", &portal}, std::pair{"cantilever_", &cantilever}}) {
                // A std::string, so that the column name can be added to it, and a plain variable
                // that the lambda below can capture where a binding could not be.
                const std::string method = name;
                // A value must read back as exactly the same double. No value means that the field
                // must be empty, so a 0 written for a force that the element does not have would
                // fail.
                const auto expect = [&](const char* column, std::optional<double> value) {
                    const std::string field = row.at(method + column);
                    if (value)
                        EXPECT_EQ(std::stod(field), *value) << method << column << " " << k;
                    else
                        EXPECT_EQ(field, "") << method << column;
                };
                // The element decides which number locates the row: beams are found by span and
                // columns by column line, and both by storey.
                if (row.at("element") == "beam") {
                    const LateralBeam& b = r->Beam[std::stoi(row.at("span"))][k];
                    expect("m_left_kgm", b.MLeft);
                    expect("m_right_kgm", b.MRight);
                    expect("v_left_kg", b.VLeft);
                    expect("v_right_kg", b.VRight);
                    expect("t_kg", b.T);
                    // Beams and columns share one table, so a beam's row has to leave the column's
                    // axial force empty.
                    expect("n_kg", std::nullopt);
                } else {
                    const LateralColumn& c = r->Column[std::stoi(row.at("column_line"))][k];
                    expect("n_kg", c.N);
                    expect("m_top_kgm", c.MTop);
                    expect("m_bottom_kgm", c.MBottom);
                    expect("v_kg", c.V);
                    // The other way round: a column's row has no beam axial force.
                    expect("t_kg", std::nullopt);
                }
            }
        }
    }
}

TEST_F(LateralCli, AFrameOutsideTheMethodsDomainWritesNothing) {
    // Zero spacing in a span and in a storey height. In the second frame the first storey has no
    // lateral load, so one load other than zero is enough to bring in the lateral methods and
    // their limits.
    const std::pair<const char*, const char*> outside[] = {
        {R"({"columnLines": 3, "storeys": 2, "spanLengths": [4, 0], "storeyHeights": 3,
             "loads": 1000, "lateralLoads": 500})",
         "Lateral analysis: span 2 is 0 m; every span must be longer than 0."},
        {R"({"columnLines": 2, "storeys": 2, "spanLengths": 4, "storeyHeights": [3, 0],
             "loads": 1000, "lateralLoads": [0, 500]})",
         "Lateral analysis: storey height 2 is 0 m; every storey height must be greater than 0."},
    };
    const fs::path target = dir / "out" / "results";
    for (const auto& [text, message] : outside) {
        WriteFile(input, text);
        // The text format is included, so the frame is refused whatever form the results were to
        // take.
        for (const char* format : {"text", "csv", "json"}) {
            const Outcome bad = run(quoted(input) + " --format " + format);
            EXPECT_EQ(bad.status, 1) << format;
            EXPECT_EQ(bad.err, "kestrum-cli: " + input.string() + ": " + message + "\n");
            EXPECT_EQ(bad.out, "");
            // The same run again with a file as its target, to show that the refusal comes before
            // the file is created.
            EXPECT_EQ(run(quoted(input) + " --format " + format + " -o " + quoted(target)).status,
                      1);
            EXPECT_TRUE(outContents().empty()) << format;
        }
    }
    // Without lateral loads the same spacing is the approximate analysis's to judge, as before.
    WriteFile(input, R"({"columnLines": 3, "storeys": 2, "spanLengths": [4, 0],
                         "storeyHeights": 3, "loads": 1000})");
    // The zero span is accepted again once the lateral loads are gone, so the limit belongs to the
    // lateral methods and not to reading the frame.
    EXPECT_EQ(run(quoted(input) + " --format json").status, 0);
}

TEST_F(LateralCli, BatchesCarryTheMemberPerFrame) {
    // The output of a single run, which the batch's first line has to match.
    const std::string single = run(quoted(input) + " --format json").out;
    const fs::path lines = dir / "frames.jsonl";
    // Three frames: one with lateral loads, one without, and one that the lateral methods refuse.
    // They show that the member depends on the frame and not on the batch.
    WriteFile(lines, lateralFrame() + "\n" + frameText(2, 1, "1000") + "\n" +
                         R"({"columnLines": 3, "storeys": 1, "spanLengths": [4, 0],)"
                         R"( "storeyHeights": 3, "loads": 1000, "lateralLoads": 1})" +
                         "\n");
    // Two jobs may finish in a different order, but the lines below are expected in the order of
    // the input.
    const Outcome batch = run("--batch " + quoted(lines) + " --format json --jobs 2");
    // One failed frame is enough for status 1, although the other two are still written.
    EXPECT_EQ(batch.status, 1);
    // The failure is located by the file and its line, and the summary follows on a line of its
    // own.
    EXPECT_EQ(batch.err, "kestrum-cli: " + lines.string() +
                             ": line 3: Lateral analysis: span 2 is 0 m; every span must be longer "
                             "than 0.\nkestrum-cli: 2 of 3 frames analysed, 1 failed\n");
    std::istringstream out(batch.out);
    std::string first, second, none;
    std::getline(out, first);
    std::getline(out, second);
    // Two lines and no third: a failed frame leaves no line in the output, not even an empty one.
    EXPECT_FALSE(std::getline(out, none));
    ordered_json carried = ordered_json::parse(first);
    EXPECT_EQ(carried["input"], 1);
    // The batch adds the number of the input line; without it the object must equal the one from
    // the single run.
    carried.erase("input");
    EXPECT_EQ(carried, ordered_json::parse(single)); // the same member, in the same place
    EXPECT_FALSE(ordered_json::parse(second).contains("lateral"));

    // One table for all frames: the batch keeps today's columns.
    const Outcome csv = run("--batch " + quoted(lines) + " --format csv");
    EXPECT_EQ(csv.out.find("portal_"), std::string::npos);
    // Shows that the first frame's rows are there, so the missing portal columns are not just the
    // result of an empty table.
    EXPECT_NE(csv.out.find("\n1,beam,1,1,"), std::string::npos);
}
