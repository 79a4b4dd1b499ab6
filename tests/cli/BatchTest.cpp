// kestrum-cli's batch mode, run for real: order, bad frames, threads and inputs that fail.

#include "cli/Analyse.h"
#include "framefile/FrameFile.h"
#include "results/ResultsFormats.h"
#include "tests/cli/CliRun.h"

#include <map>
#include <nlohmann/json.hpp>
#include <random>

using namespace kestrum;
using namespace kestrum::cli;
using json = nlohmann::json;

namespace {

// The loops take these in order. Text needs a folder for its -o, while csv and json go to standard
// output or into one file.
constexpr const char* Formats[] = {"text", "csv", "json"};

// Why a folder cannot be read as a file.
#ifdef _WIN32
constexpr const char* DirectoryReadFailure = "Permission denied";
#else
constexpr const char* DirectoryReadFailure = "Is a directory";
#endif

// Builds the expected results by calling the reader, the analysis and the formatter in this
// process, so the tool is compared with what one frame gives on its own and not with stored text.
std::string results(const std::string& frame, OutputFormat format) {
    FrameFileContent content = ReadFrameFile(frame, {});
    AnalyseFrame(content.Frame);
    return BuildResults(content, format);
}

// The batch's CSV header: the single frame's behind a "frame" column.
std::string batchCsvHeader() {
    std::string header;
    AppendResultsCsvHeader(header, "frame,", false);
    return header;
}

// The CSV rows of one frame, as a batch writes them: every row after the header behind its label.
std::string batchCsvRows(const std::string& frame, const std::string& label) {
    // The label goes in as given, so a caller must already have quoted one that holds a comma or a
    // quote. With the label 6, a row a,b becomes 6,a,b.
    std::istringstream rows(results(frame, OutputFormat::Csv));
    std::string row, out;
    // Takes the header line off, since a batch writes one header for all its frames.
    std::getline(rows, row);
    while (std::getline(rows, row))
        out += label + "," + row + "\n";
    return out;
}

// Puts the text in quotes and doubles each quote inside it, as CSV asks: a"b becomes "a""b". It
// quotes whatever it is given, so callers use it just for labels that need it.
std::string csvQuoted(const std::string& text) {
    std::string field = "\"";
    for (const char c : text)
        field.append(c == '"' ? 2 : 1, c);
    return field.append("\"");
}

// Each JSON line matches the frame's single JSON results and names its input.
void expectJsonLines(const std::string& out,
                     const std::vector<std::pair<json, std::string>>& want) {
    const std::vector<std::string> got = lines(out);
    // A mismatch leaves this helper here, which keeps the loop below from indexing past the lines
    // that came.
    ASSERT_EQ(got.size(), want.size());
    // lines() gives the same list with or without a last line feed, so the end of the output needs
    // a check of its own.
    EXPECT_EQ(out.back(), '\n');
    for (std::size_t n = 0; n < want.size(); ++n) {
        json line = json::parse(got[n]);
        // The input is compared as JSON because its type counts: a line number must come as a
        // number and a file name as a string, and 1 does not equal "1".
        EXPECT_EQ(line["input"], want[n].first);
        // With this member gone, the rest must equal the single frame's results. Both sides are
        // parsed, so spacing and the order of members make no difference.
        line.erase("input");
        EXPECT_EQ(line, json::parse(results(want[n].second, OutputFormat::Json)));
    }
}

// Maps file names to contents. Comparing the whole map also catches a file too many, such as one
// written for a frame that failed.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

} // namespace

TEST_F(KestrumCli, JsonLinesInInputOrderSkippingBadFramesAndBlankLines) {
    const std::string startup = oneLine(ReadFile(example("startup-frame.json")));
    const std::string irregular = oneLine(ReadFile(example("irregular-frame.json")));
    const std::string small = frameText(3, 2, "[500, [1, 2]]");
    const std::string input = (dir / "frames.jsonl").string();
    WriteFile(input, startup + "\n" + frameText(2, 1, "[") + "\n \t\r\n" +
                         R"({"columnLines": 2, "storeys": 1})" + "\n" + frameText(2, 4, "1e308") +
                         "\n" + irregular + "\n" + small + "\r\n\n" + startup);
    const std::map<std::string, std::string> good = {
        {"1", startup}, {"6", irregular}, {"7", small}, {"9", startup}};
    const std::string problems =
        "kestrum-cli: " + input +
        ": line 2, column 82: syntax error while parsing value - unexpected '}'; expected '[', "
        "'{', or a literal\n"
        "kestrum-cli: " +
        input + ": line 4: missing member \"spanLengths\"\n" + "kestrum-cli: " + input +
        ": line 5: beam analysis: Floating point overflow\n" +
        "kestrum-cli: 4 of 7 frames analysed, 3 failed\n";

    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        const std::string arguments = "--batch " + quoted(input) + " --format " + format;
        if (std::string(format) == "text") {
            const Outcome batch = run(arguments + " -o " + quoted((dir / "out").string()));
            EXPECT_EQ(batch.status, 1);
            EXPECT_EQ(batch.err, problems);
            EXPECT_EQ(batch.out, "");
            std::map<std::string, std::string> want;
            // Each analysed frame gets a file named after its input line, so the names have gaps
            // where frames failed or lines were blank.
            for (const auto& [line, frame] : good)
                want[line + ".txt"] = results(frame, OutputFormat::Text);
            EXPECT_EQ(folderContents(dir / "out"), want);
            continue;
        }
        const Outcome batch = run(arguments);
        EXPECT_EQ(batch.status, 1);
        EXPECT_EQ(batch.err, problems);
        if (std::string(format) == "csv")
            EXPECT_EQ(batch.out, batchCsvHeader() + batchCsvRows(startup, "1") +
                                     batchCsvRows(irregular, "6") + batchCsvRows(small, "7") +
                                     batchCsvRows(startup, "9"));
        else
            expectJsonLines(batch.out, {{1, startup}, {6, irregular}, {7, small}, {9, startup}});

        // The csv and json rounds share this target, so the json round also shows that a file
        // already there is replaced in full. Standard input holds the same frames here, which must
        // not change the results.
        const fs::path target = dir / "out" / "results";
        const Outcome saved = run(arguments + " -o " + quoted(target.string()), input);
        EXPECT_EQ(saved.err, problems);
        EXPECT_EQ(ReadFile(target), batch.out);
    }
}

TEST_F(KestrumCli, FrameFilesInArgumentOrderNamedByTheirFiles) {
    const std::string startup = ReadFile(example("startup-frame.json"));
    const std::string irregular = ReadFile(example("irregular-frame.json"));
    const fs::path first = dir / "first.json";
    const fs::path missing = dir / "missing.json";
#ifdef _WIN32
    const fs::path awkward = dir / "with, comma.json"; // Windows allows no quotes in file names
#else
    // The comma and the quotes make the name one that CSV must quote and whose own quotes it must
    // double.
    const fs::path awkward = dir / "with, \"comma\".json";
#endif
    const fs::path bad = dir / "bad.frame";
    WriteFile(first, startup);
    WriteFile(awkward, irregular);
    // The loads are a JSON string with a comma in the number. The file parses as JSON, so the
    // failure names the member and gives no line or column.
    WriteFile(bad, frameText(2, 1, "\"1,5\""));
    const std::string arguments =
        quoted(first) + " " + quoted(missing) + " " + quoted(awkward) + " " + quoted(bad);
    // The failures are reported in argument order too, with the missing file before the bad one,
    // and neither stops the frames after it.
    const std::string problems = "kestrum-cli: " + missing.string() +
                                 ": No such file or directory\n" + "kestrum-cli: " + bad.string() +
                                 ": loads: '1,5' is not a valid floating point value\n" +
                                 "kestrum-cli: 2 of 4 frames analysed, 2 failed\n";

    const Outcome text = run(arguments + " -o " + quoted((dir / "out").string()));
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, problems);
    // Text files take the input's name with its extension replaced by .txt, while csv and json
    // below carry the whole path as it was given.
    EXPECT_EQ(folderContents(dir / "out"),
              (std::map<std::string, std::string>{
                  {"first.txt", results(startup, OutputFormat::Text)},
                  {awkward.stem().string() + ".txt", results(irregular, OutputFormat::Text)}}));

    const Outcome csv = run(arguments + " --format csv");
    EXPECT_EQ(csv.err, problems);
    EXPECT_EQ(csv.out, batchCsvHeader() + batchCsvRows(startup, first.string()) +
                           batchCsvRows(irregular, csvQuoted(awkward.string())));

    const Outcome jsonLines = run(arguments + " --format json");
    EXPECT_EQ(jsonLines.err, problems);
    expectJsonLines(jsonLines.out, {{first.string(), startup}, {awkward.string(), irregular}});
}

// Frames with a length of 0 m or less are analysed as they stand, each named on standard error,
// and the summary counts them; only a frame that fails makes the batch fail. A frame the lateral
// methods refuse is a failure, not counted among them.
TEST_F(KestrumCli, BatchNamesEveryFrameThatDescribesNoRealFrame) {
    const std::string startup = frameText(4, 5, "1000");
    std::string negative = startup, flat = frameText(3, 2, "1000");
    // The counts passed to replace are the lengths of the texts they take out: 16 characters for
    // the spans and 18 for the heights. Four column lines have three spans, so the list needs
    // three numbers, and two storeys need two heights.
    negative.replace(negative.find(R"("spanLengths": 4)"), 16, R"("spanLengths": [4, -4.5, 4])");
    flat.replace(flat.find(R"("storeyHeights": 3)"), 18, R"("storeyHeights": [3, 0])");
    // The same negative span with a lateral load added, which turns the warning into a failure.
    std::string pushed = negative;
    pushed.replace(pushed.find(R"("loads")"), 7, R"("lateralLoads": 500, "loads")");
    const std::string span = "Span 2 is -4.5 m: the results describe no real frame.\n";
    const fs::path input = dir / "frames.jsonl";
    WriteFile(input, startup + "\n" + negative + "\n" + flat + "\n" + negative + "\n");
    const std::string where = "kestrum-cli: " + input.string() + ": line ";
    const std::string warnings =
        where + "2: " + span + where +
        "3: Storey height 2 is 0 m: the results describe no real frame.\n" + where + "4: " + span +
        "kestrum-cli: 4 of 4 frames analysed, 0 failed, 3 describe no real frame\n";
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        const std::string arguments = "--batch " + quoted(input) + " --jobs 3 --format " + format;
        if (std::string(format) == "text") {
            const Outcome batch = run(arguments + " -o " + quoted(dir / "out"));
            EXPECT_EQ(batch.status, 0);
            EXPECT_EQ(batch.err, warnings);
            EXPECT_EQ(folderContents(dir / "out"),
                      (std::map<std::string, std::string>{
                          {"1.txt", results(startup, OutputFormat::Text)},
                          {"2.txt", results(negative, OutputFormat::Text)},
                          {"3.txt", results(flat, OutputFormat::Text)},
                          {"4.txt", results(negative, OutputFormat::Text)}}));
            continue;
        }
        const Outcome batch = run(arguments);
        EXPECT_EQ(batch.status, 0);
        EXPECT_EQ(batch.err, warnings);
        if (std::string(format) == "csv")
            EXPECT_EQ(batch.out, batchCsvHeader() + batchCsvRows(startup, "1") +
                                     batchCsvRows(negative, "2") + batchCsvRows(flat, "3") +
                                     batchCsvRows(negative, "4"));
        else
            expectJsonLines(batch.out, {{1, startup}, {2, negative}, {3, flat}, {4, negative}});
    }

    const fs::path sound = dir / "sound.json", bad = dir / "bad.json", refused = dir / "push.json";
    WriteFile(sound, startup);
    WriteFile(bad, negative);
    WriteFile(refused, pushed);
    const Outcome files = run(quoted(sound) + " " + quoted(bad) + " --format csv");
    EXPECT_EQ(files.status, 0);
    // A batch of files names the file where a batch of lines names the line, and the summary
    // changes to "describes" for a single frame.
    EXPECT_EQ(files.err, "kestrum-cli: " + bad.string() + ": " + span +
                             "kestrum-cli: 2 of 2 frames analysed, 0 failed, 1 describes no real "
                             "frame\n");
    const Outcome failed = run(quoted(sound) + " " + quoted(refused) + " --format csv");
    EXPECT_EQ(failed.status, 1);
    // The refused frame gets just its failure message, without the warning for its span, and the
    // summary has no count of unreal frames.
    EXPECT_EQ(failed.err, "kestrum-cli: " + refused.string() +
                              ": Lateral analysis: span 2 is -4.5 m; every span must be longer "
                              "than 0.\nkestrum-cli: 1 of 2 frames analysed, 1 failed\n");
}

// Frames of every size finish out of turn on several threads; the output must not show it.
TEST_F(KestrumCli, ThreadsGiveTheBytesOfOneThread) {
    // The fixed seed repeats the same frames from run to run. The distributions may differ between
    // standard libraries, which does no harm, as both job counts read the same file.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> axes(2, 20), storeys(1, 20), load(0, 50000);
    std::string input;
    std::vector<json> analysed;
    for (int line = 1; line <= 240; ++line) {
        // Seven lines, 31 to 217, are blank, and 14 lines, 17 to 238, have a string for loads that
        // is no number. None is both, so 233 frames are read and 219 of them analysed.
        if (line % 31 == 0) {
            input += "\n";
            continue;
        }
        const std::string loads = line % 17 == 0 ? "\"x\"" : std::to_string(load(random) / 10.0);
        // Odd lines get a random size and even lines the smallest frame, so that quick frames
        // follow slow ones and overtake them when several threads work.
        input += frameText(line % 2 ? axes(random) : 2, line % 2 ? storeys(random) : 1, loads);
        input += "\n";
        if (line % 17 != 0)
            analysed.push_back(line);
    }
    const fs::path frames = dir / "frames.jsonl";
    WriteFile(frames, input);

    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        std::map<int, Outcome> outcomes;
        std::map<int, std::map<std::string, std::string>> folders;
        for (const int jobs : {1, 5}) {
            const fs::path folder = dir / "out" / std::to_string(jobs);
            // The batch comes from standard input here, through the dash. Each job count writes
            // its text files into its own folder, so neither run can hide what the other left out.
            outcomes[jobs] = run("--batch - --format " + std::string(format) + " --jobs " +
                                     std::to_string(jobs) +
                                     (std::string(format) == "text" ? " -o " + quoted(folder) : ""),
                                 frames);
            if (std::string(format) == "text")
                folders[jobs] = folderContents(folder);
        }
        EXPECT_EQ(outcomes[1].status, 1);
        EXPECT_EQ(outcomes[5].status, 1);
        EXPECT_EQ(outcomes[1].err, outcomes[5].err);
        EXPECT_EQ(outcomes[1].out, outcomes[5].out);
        // For csv and json both entries are made empty by this access and compare equal, so the
        // check bears on text alone.
        EXPECT_EQ(folders[1], folders[5]);
        // Two runs with the same wrong order would pass the checks above, so the line numbers are
        // also compared with those noted while the input was built.
        if (std::string(format) == "json") {
            std::vector<json> inputs;
            for (const std::string& line : lines(outcomes[5].out))
                inputs.push_back(json::parse(line)["input"]);
            EXPECT_EQ(inputs, analysed);
        }
    }
}

TEST_F(KestrumCli, BatchUsageAndInputsThatCannotBeRead) {
    const fs::path frames = dir / "frames.jsonl";
    WriteFile(frames, ReadFile(example("startup-frame.json")));
    const std::string batch = "--batch " + quoted(frames);
    // Each of these is refused as wrong usage, with status 2 and not the 1 of a failed batch: text
    // without a folder, standard input among files, two files that would both become f.txt, files
    // together with --batch, no jobs at all, and an empty batch name.
    for (const std::string& arguments :
         std::vector<std::string>{batch, "a.json - --format csv", "a/f.json b/f.json -o out",
                                  "a.json " + batch + " --format csv",
                                  batch + " --format csv --jobs 0", "--batch " + quoted("")}) {
        const Outcome bad = run(arguments);
        EXPECT_EQ(bad.status, 2) << arguments;
        EXPECT_NE(bad.err, "") << arguments;
        EXPECT_EQ(bad.out, "") << arguments;
    }

    // Completes the "0 of 0" at the end of each message below to the full summary line.
    const std::string none = " frames analysed, 0 failed\n";
    // The first two inputs cannot be read. The last two can, but their output cannot be made: a
    // file stands where the text folder should go, or the parent folder is absent. No frame is
    // counted even then.
    const std::vector<std::pair<std::string, std::string>> unreadable = {
        {"--batch " + quoted(dir / "none.jsonl") + " --format csv",
         (dir / "none.jsonl").string() + ": No such file or directory\nkestrum-cli: 0 of 0"},
        {"--batch " + quoted(dir) + " --format json",
         dir.string() + ": " + DirectoryReadFailure + "\nkestrum-cli: 0 of 0"},
        {"--batch " + quoted(frames) + " -o " + quoted(frames),
         "Cannot create folder \"" + frames.string() + "\". Not a directory\nkestrum-cli: 0 of 0"},
        {"--batch " + quoted(frames) + " --format csv -o " + quoted(dir / "no" / "out.csv"),
         "Cannot create file \"" + (dir / "no" / "out.csv").string() +
             "\". No such file or directory\nkestrum-cli: 0 of 0"},
    };
    for (const auto& [arguments, message] : unreadable) {
        const Outcome failed = run(arguments);
        EXPECT_EQ(failed.status, 1) << arguments;
        EXPECT_EQ(failed.err, "kestrum-cli: " + message + none) << arguments;
        EXPECT_EQ(failed.out, "") << arguments;
    }
}

TEST_F(KestrumCli, AnInputThatCannotBeReadLeavesTheOutputAsItWas) {
    const std::string old = "results of an earlier batch\n";
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        const bool text = std::string(format) == "text";
        const fs::path target = dir / "out" / "results";
        // Puts earlier results where csv and json would write, so that opening the output before
        // the input is known to be readable would show as a lost or emptied file.
        if (!text)
            WriteFile(target, old);
        for (const fs::path& input : {dir, dir / "none.jsonl"}) {
            SCOPED_TRACE(input.string());
            const Outcome failed =
                run("--batch " + quoted(input) + " --format " + format + " -o " + quoted(target));
            EXPECT_EQ(failed.status, 1);
            // Just the end is compared, because the message before it depends on the input and the
            // platform.
            EXPECT_TRUE(failed.err.ends_with("kestrum-cli: 0 of 0 frames analysed, 0 failed\n"));
            // Text results would go into the folder, which is not made.
            EXPECT_EQ(outContents(),
                      text ? std::vector<std::string>{} : std::vector<std::string>{"results"});
            if (!text) {
                EXPECT_EQ(ReadFile(target), old);
            }
        }
        // Leaves the folder empty for the next format. After text there is nothing to remove,
        // which fs::remove accepts without an error.
        fs::remove(target);
    }
}
