#pragma once

// Runs of the real kestrum-cli for the tests: a fresh folder per test, in which "out" holds
// nothing but what the tool writes with -o.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The text in single quotes for the shell, built by appending only: GCC 12 at -O3 warns about
// prepending to a string.
inline std::string quoted(const std::string& text) {
    std::string shell = "'";
    shell.append(text).append("'");
    return shell;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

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

    Outcome run(const std::string& arguments, const fs::path& input = "/dev/null") const {
        const fs::path out = dir / "stdout";
        const fs::path err = dir / "stderr";
        const std::string command = quoted(KESTRUM_CLI) + " " + arguments + " >" +
                                    quoted(out.string()) + " 2>" + quoted(err.string()) + " <" +
                                    quoted(input.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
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

inline std::string example(const char* name) {
    return std::string(KESTRUM_EXAMPLES_DIR) + "/" + name;
}
