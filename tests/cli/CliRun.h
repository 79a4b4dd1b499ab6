#pragma once

// Runs of the real kestrum-cli for the tests: a fresh folder per test, in which "out" holds
// nothing but what the tool writes with -o.

#include "tests/support/Files.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

// The text as one argument for the shell: in single quotes for a POSIX shell, in double quotes
// for Windows's, which has no single ones. Built by appending only: GCC 12 at -O3 warns about
// prepending to a string.
inline std::string quoted(const std::string& text) {
#ifdef _WIN32
    constexpr const char* Quote = "\"";
#else
    constexpr const char* Quote = "'";
#endif
    std::string shell = Quote;
    shell.append(text).append(Quote);
    return shell;
}

inline std::string quoted(const char* text) {
    return quoted(std::string(text));
}

inline std::string quoted(const fs::path& path) {
    return quoted(path.string());
}

#ifdef _WIN32
constexpr const char* NoInput = "NUL";
#else
constexpr const char* NoInput = "/dev/null";
#endif

// How the tests' shell starts the tool: under an emulator, through it.
inline std::string cliCommand() {
    return KESTRUM_CLI_RUNNER + quoted(std::string(KESTRUM_CLI));
}

// The frame file of a regular frame with spans of 4 m and storeys of 3 m; loads is its JSON.
inline std::string frameText(int axes, int storeys, const std::string& loads) {
    return R"({"columnLines": )" + std::to_string(axes) + R"(, "storeys": )" +
           std::to_string(storeys) + R"(, "spanLengths": 4, "storeyHeights": 3, "loads": )" +
           loads + "}";
}

// The text with its line breaks turned into spaces: a frame file as a line of JSON Lines.
inline std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class KestrumCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshTestFolder("kestrum-cli-test-");
        fs::create_directories(dir / "out");
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(const std::string& arguments, const fs::path& input = NoInput) const {
        const fs::path out = dir / "stdout";
        const fs::path err = dir / "stderr";
        const std::string command = cliCommand() + " " + arguments + " >" + quoted(out) + " 2>" +
                                    quoted(err) + " <" + quoted(input);
#ifdef _WIN32
        // Windows's shell takes off the outer quotes of a command line that starts with one.
        const std::string whole = std::string("\"").append(command).append("\"");
        // 9009 is the shell's own "could not start it", which wine under load now and then gives
        // for a program that is there; the tool itself never exits with it.
        constexpr int CouldNotStart = 9009;
        int status = CouldNotStart;
        for (int attempt = 0; attempt < 3 && status == CouldNotStart; ++attempt)
            status = std::system(whole.c_str());
#else
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
        return {status, ReadFile(out), ReadFile(err)};
    }

    std::vector<std::string> outContents() const {
        return FolderContents(dir / "out");
    }

    fs::path dir;
};

inline std::string example(const char* name) {
    return std::string(KESTRUM_EXAMPLES_DIR) + "/" + name;
}
