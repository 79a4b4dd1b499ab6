// kestrum-cli's batch mode, run for real: order, bad frames, threads, streaming and progress.

#include "cli/Analyse.h"
#include "cli/Results.h"
#include "framefile/FrameFile.h"
#include "tests/cli/CliRun.h"
#include "tests/support/Sanitizer.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <pty.h>
#include <random>
#include <sys/resource.h>
#include <thread>

using namespace kestrum;
using namespace kestrum::cli;
using json = nlohmann::json;

namespace {

constexpr const char* Formats[] = {"text", "csv", "json"};

std::string frameText(int axes, int storeys, const std::string& loads) {
    return R"({"columnLines": )" + std::to_string(axes) + R"(, "storeys": )" +
           std::to_string(storeys) + R"(, "spanLengths": 4, "storeyHeights": 3, "loads": )" +
           loads + "}";
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string results(const std::string& frame, OutputFormat format) {
    FrameModel m = ReadFrameFile(frame, {}).Frame;
    AnalyseFrame(m);
    return BuildResults(m, format);
}

// The CSV rows of one frame, as a batch writes them: every row after the header behind its label.
std::string batchCsvRows(const std::string& frame, const std::string& label) {
    std::istringstream rows(results(frame, OutputFormat::Csv));
    std::string row, out;
    std::getline(rows, row);
    while (std::getline(rows, row))
        out += label + "," + row + "\n";
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// Each JSON line matches the frame's single JSON results and names its input.
void expectJsonLines(const std::string& out,
                     const std::vector<std::pair<json, std::string>>& want) {
    const std::vector<std::string> got = lines(out);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(out.back(), '\n');
    for (std::size_t n = 0; n < want.size(); ++n) {
        json line = json::parse(got[n]);
        EXPECT_EQ(line["input"], want[n].first);
        line.erase("input");
        EXPECT_EQ(line, json::parse(results(want[n].second, OutputFormat::Json)));
    }
}

std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

struct Peak {
    int status;
    long maxKilobytes;
};

// Runs kestrum-cli with the arguments, standard input from a pipe that feed(pipe, pid) writes,
// standard output to /dev/null and standard error to the file err; its peak memory from the
// system. A limit on the address space stops a runaway before it takes the machine.
Peak streamThrough(const std::vector<const char*>& arguments, const fs::path& err,
                   const std::function<void(int pipe, pid_t pid)>& feed) {
    std::signal(SIGPIPE, SIG_IGN);
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!UnderAddressSanitizer) {
            const rlimit limit{1L << 30, 1L << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::dup2(pipeEnds[0], STDIN_FILENO);
        ::close(pipeEnds[1]);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDERR_FILENO);
        std::vector<const char*> argv = {KESTRUM_CLI};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        argv.push_back(nullptr);
        ::execv(KESTRUM_CLI, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    feed(pipeEnds[1], pid);
    ::close(pipeEnds[1]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

const std::vector<const char*> JsonOut = {"--batch", "-", "--format", "json", "--jobs", "2"};

} // namespace

TEST_F(KestrumCli, JsonLinesInInputOrderSkippingBadFramesAndBlankLines) {
    const std::string startup = oneLine(readFile(example("startup-frame.json")));
    const std::string irregular = oneLine(readFile(example("irregular-frame.json")));
    const std::string small = frameText(3, 2, "[500, [1, 2]]");
    const std::string input = (dir / "frames.jsonl").string();
    writeFile(input, startup + "\n" + frameText(2, 1, "[") + "\n \t\r\n" +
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
            for (const auto& [line, frame] : good)
                want[line + ".txt"] = results(frame, OutputFormat::Text);
            EXPECT_EQ(folderContents(dir / "out"), want);
            continue;
        }
        const Outcome batch = run(arguments);
        EXPECT_EQ(batch.status, 1);
        EXPECT_EQ(batch.err, problems);
        if (std::string(format) == "csv")
            EXPECT_EQ(batch.out, "frame," + std::string(CsvHeader) + batchCsvRows(startup, "1") +
                                     batchCsvRows(irregular, "6") + batchCsvRows(small, "7") +
                                     batchCsvRows(startup, "9"));
        else
            expectJsonLines(batch.out, {{1, startup}, {6, irregular}, {7, small}, {9, startup}});

        const fs::path target = dir / "out" / "results";
        const Outcome saved = run(arguments + " -o " + quoted(target.string()), input);
        EXPECT_EQ(saved.err, problems);
        EXPECT_EQ(readFile(target), batch.out);
    }
}

TEST_F(KestrumCli, FrameFilesInArgumentOrderNamedByTheirFiles) {
    const std::string startup = readFile(example("startup-frame.json"));
    const std::string irregular = readFile(example("irregular-frame.json"));
    const fs::path first = dir / "first.json";
    const fs::path missing = dir / "missing.json";
    const fs::path awkward = dir / "with, \"comma\".json";
    const fs::path bad = dir / "bad.frame";
    writeFile(first, startup);
    writeFile(awkward, irregular);
    writeFile(bad, frameText(2, 1, "\"1,5\""));
    const std::string arguments =
        quoted(first) + " " + quoted(missing) + " " + quoted(awkward) + " " + quoted(bad);
    const std::string problems = "kestrum-cli: " + missing.string() +
                                 ": No such file or directory\n" + "kestrum-cli: " + bad.string() +
                                 ": loads: '1,5' is not a valid floating point value\n" +
                                 "kestrum-cli: 2 of 4 frames analysed, 2 failed\n";

    const Outcome text = run(arguments + " -o " + quoted((dir / "out").string()));
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, problems);
    EXPECT_EQ(folderContents(dir / "out"),
              (std::map<std::string, std::string>{
                  {"first.txt", results(startup, OutputFormat::Text)},
                  {"with, \"comma\".txt", results(irregular, OutputFormat::Text)}}));

    const Outcome csv = run(arguments + " --format csv");
    EXPECT_EQ(csv.err, problems);
    EXPECT_EQ(csv.out,
              "frame," + std::string(CsvHeader) + batchCsvRows(startup, first.string()) +
                  batchCsvRows(irregular, "\"" + dir.string() + "/with, \"\"comma\"\".json\""));

    const Outcome jsonLines = run(arguments + " --format json");
    EXPECT_EQ(jsonLines.err, problems);
    expectJsonLines(jsonLines.out, {{first.string(), startup}, {awkward.string(), irregular}});
}

// Frames of every size finish out of turn on several threads; the output must not show it.
TEST_F(KestrumCli, ThreadsGiveTheBytesOfOneThread) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> axes(2, 20), storeys(1, 20), load(0, 50000);
    std::string input;
    std::vector<json> analysed;
    for (int line = 1; line <= 240; ++line) {
        if (line % 31 == 0) {
            input += "\n";
            continue;
        }
        const std::string loads = line % 17 == 0 ? "\"x\"" : std::to_string(load(random) / 10.0);
        input += frameText(line % 2 ? axes(random) : 2, line % 2 ? storeys(random) : 1, loads);
        input += "\n";
        if (line % 17 != 0)
            analysed.push_back(line);
    }
    const fs::path frames = dir / "frames.jsonl";
    writeFile(frames, input);

    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        std::map<int, Outcome> outcomes;
        std::map<int, std::map<std::string, std::string>> folders;
        for (const int jobs : {1, 5}) {
            const fs::path folder = dir / "out" / std::to_string(jobs);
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
        EXPECT_EQ(folders[1], folders[5]);
        if (std::string(format) == "json") {
            std::vector<json> inputs;
            for (const std::string& line : lines(outcomes[5].out))
                inputs.push_back(json::parse(line)["input"]);
            EXPECT_EQ(inputs, analysed);
        }
    }
}

// The input goes through a pipe, never to disk; the tool's peak memory is compared with that of a
// batch of one frame. One line is far beyond the longest line read.
TEST_F(KestrumCli, MemoryStaysFlatWhateverTheLengthOfTheInput) {
    const char* size = std::getenv("KESTRUM_STREAM_TEST_MB");
    const std::size_t total = (size ? std::stoul(size) : 64) << 20;
    const std::string frame = frameText(2, 1, "1000");
    const std::string padded =
        frame.substr(0, frame.size() - 1) + std::string(100'000, ' ') + "}\n";

    const fs::path err = dir / "stderr";
    const Peak one = streamThrough(JsonOut, err, [&](int fd, pid_t) { writeAll(fd, frame); });
    EXPECT_EQ(one.status, 0);

    std::size_t frames = 0;
    const Peak many = streamThrough(JsonOut, err, [&](int fd, pid_t) {
        // Short frames, then one line of half the input, then long frames.
        std::size_t sent = 0;
        for (; frames < 20'000; ++frames, sent += frame.size() + 1)
            ASSERT_TRUE(writeAll(fd, frame + "\n"));
        const std::string blanks(1 << 16, ' ');
        for (std::size_t half = 0; half < total / 2; half += blanks.size(), sent += blanks.size())
            ASSERT_TRUE(writeAll(fd, blanks));
        ASSERT_TRUE(writeAll(fd, "\n"));
        ++frames;
        for (; sent < total; ++frames, sent += padded.size())
            ASSERT_TRUE(writeAll(fd, padded));
    });
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(
        readFile(err),
        "kestrum-cli: standard input: line 20001: larger than 4 MiB (4194304 bytes), the most a "
        "frame file may hold\n"
        "kestrum-cli: " +
            std::to_string(frames - 1) + " of " + std::to_string(frames) +
            " frames analysed, 1 failed\n");
    if (!UnderAddressSanitizer) {
        EXPECT_LT(many.maxKilobytes, one.maxKilobytes + 16 * 1024)
            << "one frame: " << one.maxKilobytes << " kB";
    }
}

// The input stays open: the reader waiting for it must be called off.
TEST_F(KestrumCli, AnOutputThatFailsStopsTheBatchAtOnce) {
    const fs::path err = dir / "stderr";
    bool ended = false;
    const Peak full = streamThrough(
        {"--batch", "-", "--format", "json", "-o", "/dev/full"}, err, [&](int fd, pid_t pid) {
            ASSERT_TRUE(writeAll(fd, frameText(2, 1, "1000") + "\n"));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            siginfo_t info{};
            while (!ended && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ended = ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                        info.si_pid == pid;
            }
            if (!ended)
                ::kill(pid, SIGKILL);
        });
    EXPECT_TRUE(ended);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(readFile(err),
              "kestrum-cli: Stream write error\nkestrum-cli: 0 of 0 frames analysed, 0 failed\n");
}

// Only a terminal gets progress, and only after a second: the second frame is sent a second after
// the first has come out.
TEST_F(KestrumCli, ProgressOnATerminalOnceTheBatchRunsLongerThanASecond) {
    int input[2], output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(input[1]);
        ::close(output[0]);
        ::execl(KESTRUM_CLI, KESTRUM_CLI, "--batch", "-", "--format", "csv", nullptr);
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    const std::string frame = frameText(2, 1, "1000") + "\n";
    const auto send = [&] {
        ASSERT_EQ(::write(input[1], frame.data(), frame.size()), ssize_t(frame.size()));
    };
    send();
    // The header and the frame's three rows.
    std::string rows;
    char buffer[4096];
    while (std::count(rows.begin(), rows.end(), '\n') < 4) {
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        rows.append(buffer, static_cast<std::size_t>(got));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    send();
    ::close(input[1]);

    std::string shown;
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    ::close(output[0]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown, "\rkestrum-cli: 2 frames, 0 failed\x1b[K\r\x1b[K"
                     "kestrum-cli: 2 of 2 frames analysed, 0 failed\r\n");
}

TEST_F(KestrumCli, BatchUsageAndInputsThatCannotBeRead) {
    const fs::path frames = dir / "frames.jsonl";
    writeFile(frames, readFile(example("startup-frame.json")));
    const std::string batch = "--batch " + quoted(frames);
    for (const std::string& arguments : std::vector<std::string>{
             batch, "a.json - --format csv", "a/f.json b/f.json -o out",
             "a.json " + batch + " --format csv", batch + " --format csv --jobs 0", "--batch ''"}) {
        const Outcome bad = run(arguments);
        EXPECT_EQ(bad.status, 2) << arguments;
        EXPECT_NE(bad.err, "") << arguments;
        EXPECT_EQ(bad.out, "") << arguments;
    }

    const std::string none = " frames analysed, 0 failed\n";
    const std::vector<std::pair<std::string, std::string>> unreadable = {
        {"--batch " + quoted(dir / "none.jsonl") + " --format csv",
         (dir / "none.jsonl").string() + ": No such file or directory\nkestrum-cli: 0 of 0"},
        {"--batch " + quoted(dir) + " --format json",
         dir.string() + ": Is a directory\nkestrum-cli: 0 of 0"},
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
