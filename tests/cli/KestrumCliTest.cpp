// Runs of the real kestrum-cli: what it prints, what it writes, and how it fails.

#include "cli/Analyse.h"
#include "cli/Results.h"
#include "framefile/FrameFile.h"
#include "model/Analysis.h"
#include "results/ResultsFile.h"
#include "results/ResultsTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace kestrum;
using namespace kestrum::cli;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

#ifdef _WIN32
// cmd.exe takes double quotes, and runs a line that starts and ends with one without that pair:
// the whole line is quoted once more. std::system gives the exit status itself.
constexpr const char* Quote = "\"";
std::string shellLine(const std::string& command) {
    std::string line = Quote;
    line.append(command).append(" <NUL").append(Quote);
    return line;
}
int exitStatus(int status) {
    return status;
}
#else
constexpr const char* Quote = "'";
std::string shellLine(const std::string& command) {
    return command + " </dev/null";
}
int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// The text in quotes for the shell, built by appending only: GCC 12 at -O3 warns about
// prepending to a string.
std::string quoted(const std::string& text) {
    std::string shell = Quote;
    shell.append(text).append(Quote);
    return shell;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A fresh folder per test: frames are written to it, and "out" holds nothing but what the tool
// writes with -o.
class KestrumCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrum-cli-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(const std::string& arguments) const {
        const fs::path out = dir / "stdout";
        const fs::path err = dir / "stderr";
        const std::string command = std::string(KESTRUM_CLI_RUNNER) + quoted(KESTRUM_CLI) + " " +
                                    arguments + " >" + quoted(out.string()) + " 2>" +
                                    quoted(err.string());
        const int status = std::system(shellLine(command).c_str());
        return {exitStatus(status), readFile(out), readFile(err)};
    }

    std::vector<std::string> outContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

std::string example(const char* name) {
    return std::string(KESTRUM_EXAMPLES_DIR) + "/" + name;
}

} // namespace

TEST_F(KestrumCli, WithoutArgumentsPrintsTheStartupFrameAsTheProgramSavesIt) {
    FrameModel m = StartupFrame();
    ComputeBeamResults(m);
    ComputeColumnResults(m);
    TextTable table;
    FillResultsTable(m, table);
    const std::string saved = BuildResultsText(table);

    const Outcome plain = run("");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(plain.out.size(), 2548u);
    EXPECT_EQ(plain.out, saved);
    EXPECT_EQ(run(quoted(example("startup-frame.json"))).out, saved);
}

TEST_F(KestrumCli, EveryExampleInEveryFormatToStandardOutputAndToAFile) {
    for (const char* name : {"startup-frame.json", "irregular-frame.json"}) {
        FrameModel m = ReadFrameFile(readFile(example(name)), name).Frame;
        AnalyseFrame(m);
        for (const auto& [format, kind] :
             {std::pair{"text", OutputFormat::Text}, std::pair{"csv", OutputFormat::Csv},
              std::pair{"json", OutputFormat::Json}}) {
            SCOPED_TRACE(std::string(name) + " as " + format);
            const std::string expected = BuildResults(m, kind);
            const std::string arguments = quoted(example(name)) + " --format " + format;
            const Outcome printed = run(arguments);
            EXPECT_EQ(printed.status, 0);
            EXPECT_EQ(printed.err, "");
            EXPECT_EQ(printed.out, expected);

            const fs::path target = dir / "out" / "results";
            const Outcome saved = run(arguments + " -o " + quoted(target.string()));
            EXPECT_EQ(saved.status, 0);
            EXPECT_EQ(saved.out, "");
            EXPECT_EQ(readFile(target), expected);
        }
    }
}

TEST_F(KestrumCli, BadInputSaysWhyAndLeavesThePreviousFileAlone) {
    struct Case {
        const char* name;
        std::string frame;
        const char* message;
    };
    const auto frame = [](const std::string& members) {
        return R"({"columnLines": 3, "storeys": 2, "spanLengths": 4, "storeyHeights": 3)" +
               members + "}";
    };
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
    writeFile(previous, "previous\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(input, c.frame);
        for (const std::string target : {"new.txt", "previous.txt"}) {
            const Outcome bad = run(quoted(input.string()) + " -o " +
                                    quoted((dir / "out" / target).string()) + " --format csv");
            EXPECT_EQ(bad.status, 1);
            EXPECT_EQ(bad.err, "kestrum-cli: " + input.string() + ": " + c.message + "\n");
            EXPECT_EQ(bad.out, "");
        }
        EXPECT_EQ(outContents(), std::vector<std::string>{"previous.txt"});
        EXPECT_EQ(readFile(previous), "previous\r\n");
    }
}

TEST_F(KestrumCli, FilesThatCannotBeReadOrWritten) {
    const Outcome missing = run(quoted((dir / "none.json").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "kestrum-cli: " + (dir / "none.json").string() + ": No such file or directory\n");

    const fs::path unwritable = dir / "out" / "no-folder" / "results.txt";
    const Outcome unsaved = run("-o " + quoted(unwritable.string()));
    EXPECT_EQ(unsaved.status, 1);
    EXPECT_EQ(unsaved.err, "kestrum-cli: Cannot create file \"" + unwritable.string() +
                               "\". No such file or directory\n");
    EXPECT_EQ(outContents(), std::vector<std::string>{});

#ifndef _WIN32 // Windows has no endless device and none that is always full
    const Outcome endless = run("/dev/zero");
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "kestrum-cli: /dev/zero: larger than 4 MiB (4194304 bytes), the most a "
                           "frame file may hold\n");

    const Outcome full = run("-o /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "kestrum-cli: Stream write error\n");
#endif
}

TEST_F(KestrumCli, BadUsageExitsWithTwoAndHelpAndVersionWithZero) {
    for (const std::string& arguments :
         std::vector<std::string>{"--format xml", "--frobnicate", "a.json b.json", "-o",
                                  "-o " + quoted(""), quoted("")}) {
        const Outcome bad = run(arguments);
        EXPECT_EQ(bad.status, 2) << arguments;
        EXPECT_NE(bad.err, "") << arguments;
        EXPECT_EQ(bad.out, "") << arguments;
    }
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, KESTRUM_VERSION "\n");
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--format"), std::string::npos);
}
