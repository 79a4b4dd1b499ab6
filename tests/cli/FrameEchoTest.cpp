// The member "frame" of kestrum-cli's JSON, run for real: read back with the frame reader, it is
// the frame the tool analysed, its optional members included, and gives the same results.

#include "JsonTree.h"
#include "framefile/FrameFile.h"
#include "tests/cli/CliRun.h"

#include <utility>

using namespace kestrum;

namespace {

// A frame file of three column lines and two storeys with these members added.
std::string withMembers(const std::string& members) {
    std::string text = frameText(3, 2, "[900, [1000, 1200]]");
    // Takes off the closing brace so that more members can follow. They must not be empty, or the
    // text would end in a comma before the new brace.
    text.pop_back();
    return text.append(",\n  ").append(members).append("}");
}

constexpr const char* Sections =
    R"("sections": {"E": 3e9, "beam": {"I": 0.004}, "axialDeformation": false})";
// The first name needs escaping, with a quote and a line break.
constexpr const char* Combinations =
    R"("combinations": [{"name": "Wind \"left\"\nand Q", "G": 1, "Q": 0.5, "W": 1.5},
                        {"name": "1.35G", "G": 1.35, "Q": 0, "W": 0}])";
// Used below just together with the lateral loads, never as the one added member.
constexpr const char* Cantilever = R"("lateralMethod": "cantilever")";
// 0.1 has no exact binary form, so the echo must carry enough digits to read back as the very same
// number.
constexpr const char* CaseLoads = R"("imposedLoads": [[300, 0], 600], "lateralLoads": [800, 0.1])";

// Every example, and frames with each optional member and with all of them; names for the trace.
std::vector<std::pair<std::string, std::string>> frames() {
    std::vector<std::pair<std::string, std::string>> all;
    // The order of a folder's entries is not fixed. The tests don't depend on it, since they go
    // through one list and compare by its index.
    for (const auto& entry : fs::directory_iterator(KESTRUM_EXAMPLES_DIR))
        if (entry.path().extension() == ".json")
            all.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
    all.emplace_back("sections", withMembers(Sections));
    all.emplace_back("combinations", withMembers(Combinations));
    all.emplace_back("cantilever", withMembers(std::string(CaseLoads) + ", " + Cantilever));
    all.emplace_back("imposed and lateral loads", withMembers(CaseLoads));
    all.emplace_back("all", withMembers(std::string(CaseLoads) + ", " + Sections + ", " +
                                        Combinations + ", " + Cantilever));
    return all;
}

// The member "frame" of a JSON result or a line of them.
std::string echoedFrame(const std::string& json) {
    // Four levels are just enough: the result, its frame, a member such as "combinations", and one
    // combination in it. A container deeper than that would come back empty, so a frame format
    // that nests further needs a larger number here.
    const JsonNode root = ReadJson(json, 4);
    for (const auto& [name, value] : root.members)
        if (name == "frame")
            return JsonText(value);
    ADD_FAILURE() << "no frame in " << json;
    return {};
}

// Compares without tolerance, because the echo must give back the same values and not just close
// ones. A field added to the frame or the file content must be added here as well, or its loss in
// the echo goes unnoticed.
void expectSameContent(const FrameFileContent& echoed, const FrameFileContent& given) {
    const FrameModel& e = echoed.Frame;
    const FrameModel& g = given.Frame;
    EXPECT_EQ(e.AxisCount, g.AxisCount);
    EXPECT_EQ(e.StoreyCount, g.StoreyCount);
    EXPECT_EQ(e.SpanLength, g.SpanLength);
    EXPECT_EQ(e.StoreyHeight, g.StoreyHeight);
    EXPECT_EQ(e.BeamLoad, g.BeamLoad);
    EXPECT_EQ(e.ImposedLoad, g.ImposedLoad);
    EXPECT_EQ(e.LateralLoad, g.LateralLoad);
    EXPECT_EQ(echoed.Sections, given.Sections);
    EXPECT_EQ(echoed.Lateral, given.Lateral);
    EXPECT_EQ(echoed.Combinations, given.Combinations);
}

} // namespace

TEST_F(KestrumCli, TheEchoedFrameReadsBackAsTheFrameWithTheSameResults) {
    const fs::path input = dir / "frame.json";
    const fs::path echo = dir / "echo.json";
    for (const auto& [name, text] : frames()) {
        WriteFile(input, text);
        // Each frame is run with every option, as the echo must not depend on which results were
        // asked for.
        for (const std::string options : {"", " --elastic", " --combinations"}) {
            SCOPED_TRACE(name + options);
            const Outcome given = run(quoted(input) + " --format json" + options);
            ASSERT_EQ(given.status, 0) << given.err;
            const std::string frame = echoedFrame(given.out);
            expectSameContent(ReadFrameFile(frame, "echo"), ReadFrameFile(text, name));
            WriteFile(echo, frame);
            // The whole output must match byte for byte, its own "frame" included, so echoing an
            // echo changes nothing. The two input files have different names, so this also needs
            // an output that doesn't carry the name.
            EXPECT_EQ(run(quoted(echo) + " --format json" + options).out, given.out);
        }
    }
}

TEST_F(KestrumCli, EachLineOfABatchEchoesItsFrameWithTheSameResults) {
    const std::vector<std::pair<std::string, std::string>> all = frames();
    std::string batch;
    // Frames added by withMembers contain line breaks, which would split one frame over several
    // input lines.
    for (const auto& [name, text] : all)
        batch += oneLine(text) + "\n";
    const fs::path input = dir / "frames.jsonl";
    const fs::path echoes = dir / "echoes.jsonl";
    WriteFile(input, batch);
    for (const std::string options : {"", " --combinations"}) {
        SCOPED_TRACE(options);
        const Outcome given = run("--batch " + quoted(input) + " --jobs 2 --format json" + options);
        ASSERT_EQ(given.status, 0) << given.err;
        const std::vector<std::string> got = lines(given.out);
        // Ends the test on a missing line, since from here on output line n is taken for frame n.
        ASSERT_EQ(got.size(), all.size());
        std::string echoed;
        for (std::size_t n = 0; n < all.size(); ++n) {
            SCOPED_TRACE(all[n].first);
            const std::string frame = echoedFrame(got[n]);
            expectSameContent(ReadFrameFile(frame, "echo"), ReadFrameFile(all[n].second, ""));
            // JsonText writes no line breaks and escapes those inside strings, so each echo is one
            // line and keeps its frame's line number in the second batch.
            echoed += frame + "\n";
        }
        WriteFile(echoes, echoed);
        EXPECT_EQ(run("--batch " + quoted(echoes) + " --jobs 2 --format json" + options).out,
                  given.out);
    }
}
