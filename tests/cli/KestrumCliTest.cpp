// Runs of the real kestrum-cli: what it prints, what it writes, and how it fails.

#include "cli/Analyse.h"
#include "framefile/FrameFile.h"
#include "model/Analysis.h"
#include "results/ElasticOutput.h"
#include "results/ResultsFile.h"
#include "results/ResultsFormats.h"
#include "results/ResultsTable.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TestFrames.h"

using namespace kestrum;
using namespace kestrum::cli;

// The expected text is built in the test's own process, through the same table that
// BuildResultsText turns into the results file, and compared byte for byte with what the program
// prints.
TEST_F(KestrumCli, WithoutArgumentsPrintsTheStartupFrameAsTheProgramSavesIt) {
    const FrameModel m = Analysed(StartupFrame());
    TextTable table;
    FillResultsTable(m, table);
    const std::string saved = BuildResultsText(table);

    const Outcome plain = run("");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    // The other expectations compare against text computed here, so a change of layout in shared
    // code could alter both sides alike. The fixed length is the one figure that does not move
    // with it, and must be updated by hand when the text is meant to change.
    EXPECT_EQ(plain.out.size(), 2548u);
    EXPECT_EQ(plain.out, saved);
    // Naming the example file must give the same bytes as naming none, which ties the built-in
    // start-up frame to the copy in startup-frame.json: changing one without the other fails here.
    EXPECT_EQ(run(quoted(example("startup-frame.json"))).out, saved);
}

// Each pass runs the program twice, once to standard output and once with -o, and holds both
// against BuildResults called directly. The two ways out must therefore agree to the byte, line
// ends included.
TEST_F(KestrumCli, EveryExampleInEveryFormatToStandardOutputAndToAFile) {
    for (const char* name : {"startup-frame.json", "irregular-frame.json"}) {
        FrameFileContent frame = ReadFrameFile(ReadFile(example(name)), name);
        // AnalyseFrame fills the results into the model it is given, so it has to run before
        // BuildResults reads them. Once per frame is enough, since the formats differ only in how
        // the same results are written.
        AnalyseFrame(frame.Frame);
        for (const auto& [format, kind] :
             {std::pair{"text", OutputFormat::Text}, std::pair{"csv", OutputFormat::Csv},
              std::pair{"json", OutputFormat::Json}}) {
            SCOPED_TRACE(std::string(name) + " as " + format);
            const std::string expected = BuildResults(frame, kind);
            const std::string arguments = quoted(example(name)) + " --format " + format;
            const Outcome printed = run(arguments);
            EXPECT_EQ(printed.status, 0);
            EXPECT_EQ(printed.err, "");
            EXPECT_EQ(printed.out, expected);

            // One target serves all the passes, so each save after the first lands on an existing
            // file. Bytes left over from a longer earlier result would show in the comparison with
            // expected.
            const fs::path target = dir / "out" / "results";
            const Outcome saved = run(arguments + " -o " + quoted(target.string()));
            EXPECT_EQ(saved.status, 0);
            // With -o the results go to the file alone; printing them as well would break a script
            // that reads standard output.
            EXPECT_EQ(saved.out, "");
            EXPECT_EQ(ReadFile(target), expected);
        }
    }
}

// Every case is run against a target that does not exist yet and one that does. A refused frame
// must neither create the first nor touch the second, and must say why in one exact line.
TEST_F(KestrumCli, BadInputSaysWhyAndLeavesThePreviousFileAlone) {
    struct Case {
        const char* name;
        std::string frame;
        const char* message;
    };
    // Opens an object with four valid members and closes it after the given text, which must
    // therefore start with a comma. An empty text leaves out "loads" and gives the missing member
    // case; the frame has 3 column lines, so 2 spans, and 2 storeys, which is where "a list of 2"
    // in the messages comes from.
    const auto frame = [](const std::string& members) {
        return R"({"columnLines": 3, "storeys": 2, "spanLengths": 4, "storeyHeights": 3)" +
               members + "}";
    };
    // Positions count from 1 and point at the start of the offending token. In the bare 2e308 case
    // the shared opening takes 69 characters and `, "loads": [1, ` another 15, so the number
    // starts at column 85. The same kind of overflow inside a string, "1E309", is reported by
    // member and storey instead. The last two cases are valid JSON that overflows in the analysis:
    // 1e160 squared is already 1e320, and four storeys of 1e308 add up to 4e308, against a largest
    // double of about 1.8e308.
    const std::vector<Case> cases = {
        {"malformed", "{\n  \"columnLines\": 3,\n  \"storeys\" 2\n}",
         "line 3, column 13: syntax error while parsing object separator - unexpected number "
         "literal; expected ':'"},
        {"empty", "",
         "line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"not an object", "[]", "the file must hold one JSON object"},
        {"missing member", frame(""), "missing member \"loads\""},
        {"extra member", frame(R"(, "loads": 1000, "units": "SI")"), "unknown member \"units\""},
        {"member twice", frame(R"(, "loads": 1000, "loads": 900)"), "member \"loads\" given twice"},
        {"too few lines", R"({"columnLines": 1, "storeys": 2, "spanLengths": 4,
                              "storeyHeights": 3, "loads": 1000})",
         "columnLines: must be a whole number from 2 to 20"},
        {"too many storeys", R"({"columnLines": 3, "storeys": 21, "spanLengths": 4,
                                 "storeyHeights": 3, "loads": 1000})",
         "storeys: must be a whole number from 1 to 20"},
        {"count not whole", R"({"columnLines": 3.0, "storeys": 2, "spanLengths": 4,
                                "storeyHeights": 3, "loads": 1000})",
         "columnLines: must be a whole number from 2 to 20"},
        {"short list", frame(R"(, "loads": [1000, [1000]])"),
         "loads, storey 2: must be one value or a list of 2, one per span"},
        {"long list", frame(R"(, "loads": [1, 2, 3])"),
         "loads: must be one value or a list of 2, one per storey"},
        {"not a number", frame(R"(, "loads": [1000, [1000, true]])"),
         "loads, storey 2, span 2: must be a number"},
        {"rejected text", frame(R"(, "loads": [1000, "1,5"])"),
         "loads, storey 2: '1,5' is not a valid floating point value"},
        {"beyond double", frame(R"(, "loads": ["1E309", 1])"),
         "loads, storey 1: Floating point overflow"},
        {"bare number beyond double", frame(R"(, "loads": [1, 2e308])"),
         "line 1, column 85: Floating point overflow"},
        {"beam stage overflow",
         R"({"columnLines": 2, "storeys": 1, "spanLengths": 1e160, "storeyHeights": 3,
             "loads": 1e10})",
         "beam analysis: Floating point overflow"},
        {"column stage overflow",
         R"({"columnLines": 2, "storeys": 4, "spanLengths": 1, "storeyHeights": 3,
             "loads": 1e308})",
         "column analysis: Floating point overflow"},
    };
    const fs::path input = dir / "frame.json";
    const fs::path previous = dir / "out" / "previous.txt";
    // Written once, before the loop, so the same bytes have to survive all the cases. The carriage
    // return would reveal a rewrite that changes only the line ends.
    WriteFile(previous, "previous\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(input, c.frame);
        for (const std::string target : {"new.txt", "previous.txt"}) {
            const Outcome bad = run(quoted(input.string()) + " -o " +
                                    quoted((dir / "out" / target).string()) + " --format csv");
            EXPECT_EQ(bad.status, 1);
            // The message names the input by the path given on the command line, then the reason,
            // and ends in a single newline. Comparing the whole of standard error also rules out a
            // second message.
            EXPECT_EQ(bad.err, "kestrum-cli: " + input.string() + ": " + c.message + "\n");
            EXPECT_EQ(bad.out, "");
        }
        // The listing must hold the old file alone: this catches new.txt, and equally a temporary
        // file left behind by a save that was given up.
        EXPECT_EQ(outContents(), std::vector<std::string>{"previous.txt"});
        EXPECT_EQ(ReadFile(previous), "previous\r\n");
    }
}

// First the frames that the elastic check accepts, compared with BuildResults given the same
// check, then those it must refuse while the ordinary analysis still accepts them.
TEST_F(KestrumCli, ElasticCheckAddsToJsonAndCsvAndRefusesFramesOutsideItsDomain) {
    const fs::path input = dir / "frame.json";
    WriteFile(input, R"({"columnLines": 3, "storeys": 2, "spanLengths": [4, 5],
        "storeyHeights": 3, "loads": 1000,
        "sections": {"E": 3e9, "beam": {"I": 0.004}, "axialDeformation": false}})");
    FrameFileContent content = ReadFrameFile(ReadFile(input), "");
    AnalyseFrame(content.Frame);
    // Sections is dereferenced without a test, which is valid only because the frame above has a
    // "sections" member. RunElasticCheck comes after AnalyseFrame because it compares its own
    // results with the approximate ones in the model.
    const ElasticCheck check = RunElasticCheck(content.Frame, *content.Sections);
    // Only the path is kept here, not the content: the loop further down rewrites the same file
    // and goes on using this argument.
    const std::string frame = quoted(input.string());
    for (const auto& [format, kind] :
         {std::pair{"csv", OutputFormat::Csv}, std::pair{"json", OutputFormat::Json}}) {
        const Outcome out = run(frame + " --elastic --format " + format);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.out, BuildResults(content, kind, &check)) << format;
    }
    EXPECT_NE(run(frame + " --elastic --format json")
                  .out.find(R"("sections": {"E": 3e+09, "beam": {"A": 0.15, "I": 0.004}, )"
                            R"("column": {"A": 0.16, "I": 0.0021333333333333334}, )"
                            R"("axialDeformation": false})"),
              std::string::npos);
    EXPECT_EQ(run(frame + " --elastic").out, run(frame).out); // the text stays the results file
    // Without an input file the option applies to the start-up frame, which names no sections of
    // its own.
    EXPECT_NE(run("--elastic --format json").out.find("\"elastic\": {"), std::string::npos);

    // The first two are plain range errors in a span and in a section value. In the third, bending
    // stiffness varies with the inverse cube of the length, so 3 m against 1E-6 m means a factor
    // of about 2.7e19, more than the 16 or so digits of a double can hold in one sum.
    const std::pair<const char*, const char*> outside[] = {
        {R"({"columnLines": 3, "storeys": 2, "spanLengths": [4, 0], "storeyHeights": 3,
             "loads": 1000})",
         "Elastic check: span 2 is 0 m; every span must be longer than 0."},
        {R"({"columnLines": 3, "storeys": 2, "spanLengths": 4, "storeyHeights": 3,
             "loads": 1000, "sections": {"column": {"A": -0.1}}})",
         "Elastic check: column A is -0.1 m2; every section value must be greater than 0."},
        // Stiffnesses too far apart: one that cannot be factorised, one that would solve wrongly.
        {R"({"columnLines": 2, "storeys": 1, "spanLengths": 1e-6, "storeyHeights": 3,
             "loads": 1000})",
         "Elastic check: span 1, 1E-6 m, differs from the longest member, 3 m, by too many orders "
         "of magnitude to solve reliably; check that every length is in m."},
        {R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3,
             "loads": 1000, "sections": {"beam": {"I": 1e15}, "column": {"I": 1e15}}})",
         "Elastic check: the sections differ from the spans by too many orders of magnitude to "
         "solve reliably; check that A is in m2 and I in m4 (a beam 0.30 m wide and 0.50 m deep "
         "has A = 0.15 m2 and I = 0.003125 m4)."},
    };
    const fs::path target = dir / "out" / "results.json";
    for (const auto& [text, message] : outside) {
        WriteFile(input, text);
        const Outcome bad = run(frame + " --elastic --format json -o " + quoted(target.string()));
        EXPECT_EQ(bad.status, 1);
        EXPECT_EQ(bad.err, "kestrum-cli: " + input.string() + ": " + message + "\n");
        // Nothing in this test has saved a file before, so an empty folder proves that a refused
        // check leaves no results, not even a partial file.
        EXPECT_TRUE(outContents().empty());
        EXPECT_EQ(run(frame + " --format json").status,
                  0); // the approximate analysis is unaffected
    }
}

// A frame with a span or storey height of 0 m or less is analysed as it always was, with the
// same bytes in every format and exit status 0; standard error says that its results describe no
// real frame.
TEST_F(KestrumCli, AFrameWithALengthOfZeroOrLessIsAnalysedWithAWarning) {
    // One negative length and one zero, in a span and in a storey height. The -0 keeps its sign
    // out of the message, which must read "0 m" and not "-0 m".
    const std::pair<const char*, const char*> frames[] = {
        {R"({"columnLines": 4, "storeys": 5, "spanLengths": [4, -4.5, 4], "storeyHeights": 3,
             "loads": 1000})",
         "Span 2 is -4.5 m: the results describe no real frame."},
        {R"({"columnLines": 2, "storeys": 3, "spanLengths": 6, "storeyHeights": [3, 3, -0],
             "loads": 1000})",
         "Storey height 3 is 0 m: the results describe no real frame."},
    };
    const fs::path input = dir / "frame.json";
    const fs::path target = dir / "out" / "results";
    for (const auto& [text, warning] : frames) {
        WriteFile(input, text);
        // The expected results come from the very text written to the input file, analysed in the
        // test, so the warning must not change a single byte of them.
        FrameFileContent frame = ReadFrameFile(text, "");
        AnalyseFrame(frame.Frame);
        for (const auto& [format, kind] :
             {std::pair{"text", OutputFormat::Text}, std::pair{"csv", OutputFormat::Csv},
              std::pair{"json", OutputFormat::Json}}) {
            SCOPED_TRACE(std::string(warning) + " as " + format);
            const std::string arguments = quoted(input) + " --format " + format;
            const Outcome printed = run(arguments);
            EXPECT_EQ(printed.status, 0);
            EXPECT_EQ(printed.out, BuildResults(frame, kind));
            // Equality over the whole of standard error means the warning appears exactly once,
            // and that none of it strays into the results on standard output, where it would spoil
            // the CSV or JSON.
            EXPECT_EQ(printed.err, "kestrum-cli: " + input.string() + ": " + warning + "\n");

            const Outcome saved = run(arguments + " -o " + quoted(target));
            EXPECT_EQ(saved.status, 0);
            // Saving to a file must not silence the warning: the user would otherwise have no sign
            // of it, as standard output is empty then.
            EXPECT_EQ(saved.err, printed.err);
            EXPECT_EQ(ReadFile(target), printed.out);
        }
        // The second argument is the file fed to standard input, which "-" tells the program to
        // read. There is no path to show in this case, so the warning says "standard input"
        // instead.
        const Outcome piped = run("-", input);
        EXPECT_EQ(piped.status, 0);
        EXPECT_EQ(piped.err, "kestrum-cli: standard input: " + std::string(warning) + "\n");
    }
}

// Failures of the file system exit with 1, like bad frames, and the message names the path or the
// stream error.
TEST_F(KestrumCli, FilesThatCannotBeReadOrWritten) {
    const Outcome missing = run(quoted((dir / "none.json").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "kestrum-cli: " + (dir / "none.json").string() + ": No such file or directory\n");

    // The folder in this path does not exist. The program must report that rather than create it,
    // which the empty listing afterwards confirms.
    const fs::path unwritable = dir / "out" / "no-folder" / "results.txt";
    const Outcome unsaved = run("-o " + quoted(unwritable.string()));
    EXPECT_EQ(unsaved.status, 1);
    EXPECT_EQ(unsaved.err, "kestrum-cli: Cannot create file \"" + unwritable.string() +
                               "\". No such file or directory\n");
    EXPECT_EQ(outContents(), std::vector<std::string>{});

#ifndef _WIN32 // Windows has no endless device and none that is always full
    // /dev/zero never comes to an end, so this run finishes only if reading stops at the limit of
    // 4 * 1024 * 1024 = 4194304 bytes. Reading everything first and measuring it afterwards would
    // hang.
    const Outcome endless = run("/dev/zero");
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "kestrum-cli: /dev/zero: larger than 4 MiB (4194304 bytes), the most a "
                           "frame file may hold\n");

    // /dev/full can be opened, but every write to it fails for lack of space. The error may
    // surface only when buffered output is flushed, so a program that checks the opening alone
    // would wrongly exit with 0.
    const Outcome full = run("-o /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "kestrum-cli: Stream write error\n");
#endif
}

// Status 2 is kept for a command line that makes no sense, so that a script can tell it from
// status 1, a frame or file that failed. The list covers an unknown value, an unknown option,
// several inputs with nowhere to put them, a missing or empty argument, and the elastic check
// combined with a batch.
TEST_F(KestrumCli, BadUsageExitsWithTwoAndHelpAndVersionWithZero) {
    for (const std::string& arguments : std::vector<std::string>{
             "--format xml", "--frobnicate", "a.json b.json", "-o", "-o " + quoted(""), quoted(""),
             "--elastic a.json b.json --format csv", "--elastic --batch - --format json"}) {
        const Outcome bad = run(arguments);
        EXPECT_EQ(bad.status, 2) << arguments;
        // Only the presence of a message is required, so its wording can change freely; nothing
        // may reach standard output, where it could be mistaken for results.
        EXPECT_NE(bad.err, "") << arguments;
        EXPECT_EQ(bad.out, "") << arguments;
    }
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    // KESTRUM_VERSION is joined to the newline by the compiler, so the build must define it as a
    // quoted string literal.
    EXPECT_EQ(version.out, KESTRUM_VERSION "\n");
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--format"), std::string::npos);
}

TEST_F(KestrumCli, DrawsADiagramAsSvgBesideTheResults) {
    const fs::path svg = dir / "out" / "moment.svg";
    const Outcome drawn = run("--diagram moment --svg " + quoted(svg.string()));
    EXPECT_EQ(drawn.status, 0);
    EXPECT_EQ(drawn.err, "");
    // Asking for a diagram adds a file and must leave the printed results as they are without it.
    EXPECT_EQ(drawn.out, run("").out);
    const std::string picture = ReadFile(svg);
    EXPECT_TRUE(picture.starts_with("<?xml")) << picture.substr(0, 100);
    // The closing bracket and the end tag on either side make the label match as a whole: 11280 or
    // 1280.5 would not pass.
    EXPECT_NE(picture.find(">1280</text>"), std::string::npos);
    // Checking the very end as well as the start shows that the file was written to completion.
    EXPECT_TRUE(picture.ends_with("</svg>\n"));

    // Either option alone is a usage error; a frame that cannot be drawn writes nothing.
    EXPECT_EQ(run("--diagram shear").status, 2);
    EXPECT_EQ(run("--svg " + quoted((dir / "out" / "x.svg").string())).status, 2);
    // Both options are present here, so it is the unknown diagram name that makes this a usage
    // error.
    EXPECT_EQ(run("--diagram torsion --svg x.svg").status, 2);
    WriteFile(
        dir / "flat.json",
        R"({"columnLines": 3, "storeys": 1, "spanLengths": [4, 0], "storeyHeights": 3, "loads": 1000})");
    // A span of 0 m alone only earns a warning from the analysis, but it cannot be drawn. The run
    // must then fail as a whole: status 1, no results on standard output, and no flat.svg in the
    // folder.
    const Outcome flat = run(quoted((dir / "flat.json").string()) + " --diagram axial --svg " +
                             quoted((dir / "out" / "flat.svg").string()));
    EXPECT_EQ(flat.status, 1);
    EXPECT_NE(flat.err.find("Diagrams: span 2 is 0 m"), std::string::npos) << flat.err;
    EXPECT_EQ(flat.out, "");
    EXPECT_EQ(outContents(), std::vector<std::string>{"moment.svg"});
}

TEST_F(KestrumCli, ResultsNeverReplaceTheFramesTheyComeFrom) {
    // The same file by its own name, by another path, through a hard link or a symbolic one, or
    // on standard input; as the results, the diagram, or a text results file of a batch.
    const std::string frame = ReadFile(example("startup-frame.json"));
    const fs::path single = dir / "frame.json", lines = dir / "frames.jsonl";
    const fs::path textNamed = dir / "frame.txt", hardLink = dir / "hard.json";
    const fs::path lineNamed = dir / "1.txt"; // JSON Lines named as the results of its first line
    for (const fs::path& file : {single, textNamed})
        WriteFile(file, frame);
    // The batch inputs hold one line each, cut from the example at its first newline.
    for (const fs::path& file : {lines, lineNamed})
        WriteFile(file, frame.substr(0, frame.find('\n')) + "\n");
    // A hard link gives one file two unrelated names, so comparing paths as text cannot notice
    // that input and output are the same.
    fs::create_hard_link(single, hardLink);
    // Trailing members have defaults, so the plain cases below give just the arguments and the
    // target. An input other than NoInput is fed to standard input, and the summary is what a
    // batch run prints after the reason.
    struct Case {
        std::string arguments;
        fs::path target; // the input that the output names
        fs::path input = NoInput;
        const char* reason = "It is the input itself";
        const char* summary = "";
    };
    // The counts are zero because the refusal comes before the first frame is analysed, not after
    // some have been.
    const char* batch = "kestrum-cli: 0 of 0 frames analysed, 0 failed\n";
    // The detour through "out/.." is still reported as frame.json, the path with the detour
    // resolved. Where -o names a folder, the result names come from the inputs: frame.txt would be
    // saved as frame.txt, and the first line of a batch as 1.txt, each landing on its own input.
    std::vector<Case> cases = {
        {quoted(single) + " -o " + quoted(single), single},
        {quoted(single) + " --format csv -o " + quoted(dir / "out" / ".." / "frame.json"), single},
        {quoted(hardLink) + " --format json -o " + quoted(single), single},
        {quoted(single) + " --diagram moment --svg " + quoted(hardLink), hardLink},
        {"- -o " + quoted(single), single, single, "It is the input on standard input"},
        {"--batch " + quoted(lines) + " --format json -o " + quoted(lines), lines, NoInput,
         "It is the input itself", batch},
        {"--batch - --format csv -o " + quoted(lines), lines, lines,
         "It is the input on standard input", batch},
        {quoted(textNamed) + " " + quoted(single) + " --format csv -o " + quoted(hardLink),
         hardLink, NoInput, "It is the input itself", batch},
        {quoted(hardLink) + " " + quoted(textNamed) + " -o " + quoted(dir), textNamed, NoInput,
         "It is the input itself", batch},
        {"--batch " + quoted(lineNamed) + " -o " + quoted(dir), lineNamed, NoInput,
         "It is the input itself", batch},
    };
#ifndef _WIN32 // symbolic links need a privilege there
    // The link lies in "out", so the listing of dir at the end is the same on every platform. The
    // message must name the link as given, not the file it points to.
    const fs::path symbolic = dir / "out" / "link.json";
    fs::create_symlink(single, symbolic);
    cases.push_back({quoted(single) + " -o " + quoted(symbolic), symbolic});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Taken before the run, because afterwards an overwritten input could no longer be
        // compared with anything.
        const std::string before = ReadFile(c.target);
        const Outcome refused = run(c.arguments, c.input);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "kestrum-cli: Cannot create file \"" + c.target.string() + "\". " +
                                   c.reason + "\n" + c.summary);
        EXPECT_EQ(ReadFile(c.target), before);
    }
    // No hard.txt may appear. In the case with two inputs and a folder, hard.json comes first and
    // its result would clash with nothing, so its absence shows that all targets are checked
    // before any is written.
    EXPECT_EQ(FolderContents(dir),
              (std::vector<std::string>{"1.txt", "frame.json", "frame.txt", "frames.jsonl",
                                        "hard.json", "out", "stderr", "stdout"}));
}

TEST_F(KestrumCli, DrawsNoCurveItCannotScaleAndNoFrameWithoutAScale) {
    // Moments beyond the range of numbers: the frame alone, and the legend says why.
    WriteFile(dir / "long.json",
              R"({"columnLines": 3, "storeys": 2, "spanLengths": 4e154, "storeyHeights": 3,
                  "loads": 1})");
    const fs::path svg = dir / "out" / "long.svg";
    // The square of 4e154 is 1.6e309, beyond the largest double, but the moments of the analysis
    // are only fractions of it and still fit. The run therefore succeeds, and it is the drawing
    // that has to cope.
    const Outcome drawn = run(quoted((dir / "long.json").string()) + " --diagram moment --svg " +
                              quoted(svg.string()));
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    const std::string picture = ReadFile(svg);
    EXPECT_NE(picture.find("Curves not drawn: some values are beyond the range of numbers."),
              std::string::npos);
    // The search covers the labels and the legend as well as the coordinates, so any wording added
    // to the picture must avoid these letters too: "information" would fail.
    for (const char* word : {"nan", "inf", "NaN", "Inf"})
        EXPECT_EQ(picture.find(word), std::string::npos) << word;

    // A frame wider than the largest number is refused, and nothing is written.
    WriteFile(dir / "wide.json",
              R"({"columnLines": 3, "storeys": 1, "spanLengths": 1e308, "storeyHeights": 3,
                  "loads": 0})");
    // Each span fits a double, but the two together are 2e308 and do not. The load is 0 so that
    // the analysis passes and the refusal can come only from the drawing.
    const Outcome wide = run(quoted((dir / "wide.json").string()) + " --diagram moment --svg " +
                             quoted((dir / "out" / "wide.svg").string()));
    EXPECT_EQ(wide.status, 1);
    EXPECT_NE(wide.err.find("Diagrams: the frame is too large to be drawn to scale."),
              std::string::npos)
        << wide.err;
    EXPECT_EQ(outContents(), std::vector<std::string>{"long.svg"});
}
