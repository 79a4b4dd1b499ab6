// kestrum-cli's batch mode on pipes and a terminal: streaming, an output that fails, progress.
// POSIX only: the tests drive the tool's descriptors from a forked child.

#include "cli/Analyse.h"
#include "framefile/FrameFile.h"
#include "results/ResultsFormats.h"
#include "tests/cli/CliRun.h"
#include "tests/support/Sanitizer.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace kestrum;
using namespace kestrum::cli;

namespace {

// Under an emulator the limit would be the emulator's, whose own reservations it may not allow.
const bool Emulated = std::string_view(KESTRUM_CLI_RUNNER).size() > 0;

// Replaces the forked child with kestrum-cli and the arguments, started by the shell so that an
// emulator can start it.
[[noreturn]] void execCli(const std::vector<std::string>& arguments) {
    std::string command = "exec " + cliCommand();
    for (const std::string& argument : arguments)
        command.append(" ").append(quoted(argument));
    ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    ::_exit(127);
}

struct Peak {
    int status;
    long maxKilobytes;
};

// Runs kestrum-cli with the arguments, standard input from a pipe that feed(pipe, pid) writes,
// standard output to /dev/null and standard error to the file err; its peak memory from the
// system. A limit on the address space stops a runaway before it takes the machine.
Peak streamThrough(const std::vector<std::string>& arguments, const fs::path& err,
                   const std::function<void(int pipe, pid_t pid)>& feed) {
    std::signal(SIGPIPE, SIG_IGN);
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!UnderAddressSanitizer && !Emulated) {
            const rlimit limit{1L << 30, 1L << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::dup2(pipeEnds[0], STDIN_FILENO);
        ::close(pipeEnds[1]);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDERR_FILENO);
        execCli(arguments);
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

const std::vector<std::string> JsonOut = {"--batch", "-", "--format", "json", "--jobs", "2"};

} // namespace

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
        ReadFile(err),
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
    EXPECT_EQ(ReadFile(err),
              "kestrum-cli: Stream write error\nkestrum-cli: 0 of 0 frames analysed, 0 failed\n");
}

// Text results are saved in groups, but a frame piped in alone gets its file while the input
// stays open.
TEST_F(KestrumCli, AFrameThatComesAloneIsSavedWithoutWaitingForMore) {
    const fs::path saved = dir / "out" / "1.txt";
    bool appeared = false;
    const Peak text = streamThrough(
        {"--batch", "-", "-o", (dir / "out").string()}, dir / "stderr", [&](int fd, pid_t) {
            ASSERT_TRUE(writeAll(fd, frameText(2, 1, "1000") + "\n"));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!appeared && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                appeared = fs::exists(saved);
            }
        });
    EXPECT_TRUE(appeared);
    EXPECT_EQ(text.status, 0);
    FrameFileContent frame = ReadFrameFile(frameText(2, 1, "1000"), {});
    AnalyseFrame(frame.Frame);
    EXPECT_EQ(ReadFile(saved), BuildResults(frame, OutputFormat::Text));
    EXPECT_EQ(outContents(), std::vector<std::string>{"1.txt"});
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
        execCli({"--batch", "-", "--format", "csv"});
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

// The size of the file in folder that the process holds open for writing, or -1.
long openFileSize(pid_t process, const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", ec)) {
        const fs::path opened = fs::read_symlink(entry.path(), ec);
        struct stat status {};
        if (!ec && opened.parent_path() == folder && ::stat(entry.path().c_str(), &status) == 0)
            return status.st_size;
    }
    return -1;
}

// A batch's file takes its name only at the end: killed once a frame's rows are in its new
// file, the batch leaves the old file as it was, and nothing else.
TEST_F(KestrumCli, ABatchKilledPartWayLeavesTheOldFile) {
    const fs::path target = dir / "out" / "results.csv";
    const std::string old = "results of an earlier batch\n";
    WriteFile(target, old);
    const std::string frame = frameText(2, 1, "1000");
    FrameFileContent content = ReadFrameFile(frame, {});
    AnalyseFrame(content.Frame);
    // The frame's CSV with the column "frame" before each row.
    const std::string csv = BuildResults(content, OutputFormat::Csv);
    const long rowsWritten = static_cast<long>(csv.size() + std::string("frame,").size() +
                                               2 * (std::count(csv.begin(), csv.end(), '\n') - 1));
    bool written = false;
    const Peak killed =
        streamThrough({"--batch", "-", "--format", "csv", "-o", target.string()}, dir / "stderr",
                      [&](int fd, pid_t pid) {
                          ASSERT_TRUE(writeAll(fd, frame + "\n"));
                          const auto deadline =
                              std::chrono::steady_clock::now() + std::chrono::seconds(60);
                          while (!written && std::chrono::steady_clock::now() < deadline) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(10));
                              written = openFileSize(pid, dir / "out") == rowsWritten;
                          }
                          ::kill(pid, SIGKILL);
                      });
    EXPECT_TRUE(written);
    EXPECT_EQ(killed.status, -1);
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(outContents(), std::vector<std::string>{"results.csv"});
}
