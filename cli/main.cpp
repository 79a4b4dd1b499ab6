// kestrum-cli: analyses one frame, read from a frame file or the program's start-up frame, and
// writes its results as text, CSV or JSON. Exit status 0 on success, 1 on bad input, 2 on bad
// usage.

#include "cli/Analyse.h"
#include "cli/InputError.h"
#include "cli/Results.h"
#include "files/SafeTextFile.h"
#include "framefile/FrameFile.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <unistd.h>
#ifdef _WIN32
#include <cstdio>
#include <io.h>
#endif

using namespace kestrum;
using namespace kestrum::cli;

namespace {

constexpr int BadInput = 1;
constexpr int BadUsage = 2;

#ifdef _WIN32
// Bytes pass unchanged, with no CR LF read as a line feed; no child inherits the descriptor.
constexpr int ReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC;
#endif

// The whole input, or as much as shows it too large for a frame file; "-" is standard input.
std::string readInput(const std::string& path) {
    const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), ReadFlags);
    if (fd < 0)
        throw InputError(std::strerror(errno));
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    while (text.size() <= static_cast<std::size_t>(MaxFrameFileSize) &&
           (got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    const int error = errno;
    if (fd != STDIN_FILENO)
        ::close(fd);
    if (got < 0)
        throw InputError(std::strerror(error));
    return text;
}

int failure(std::string_view message) {
    std::cerr << "kestrum-cli: " << message << '\n';
    return BadInput;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The standard streams in binary mode too: the tool's bytes are the same on every system.
    for (FILE* stream : {stdin, stdout, stderr})
        ::_setmode(::_fileno(stream), O_BINARY);
#endif
    CLI::App app("Analyses a plane building frame and writes the results of the analysis.",
                 "kestrum-cli");
    // On Windows too, "/name" is a file, not an option.
    app.allow_windows_style_options(false);
    std::string input;
    std::string output;
    std::string format = "text";
    const std::map<std::string, OutputFormat> formats = {
        {"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};
    const auto named = [](const std::string& path) {
        return path.empty() ? std::string("an empty file name") : std::string();
    };
    app.add_option("frame", input,
                   "Frame file (JSON), \"-\" for standard input; without it, the start-up frame")
        ->check(named);
    app.add_option("--format", format, "text (the program's results file), csv or json")
        ->check(CLI::IsMember(formats))
        ->capture_default_str();
    const CLI::Option* toFile =
        app.add_option("-o,--output", output,
                       "Write the results to this file instead of standard output")
            ->check(named);
    app.set_version_flag("--version", KESTRUM_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : BadUsage;
    }

    const std::string source = input == "-" ? "standard input" : input;
    std::string results;
    try {
        FrameModel model =
            input.empty() ? StartupFrame() : ReadFrameFile(readInput(input), source).Frame;
        AnalyseFrame(model);
        results = BuildResults(model, formats.at(format));
    } catch (const FrameFileError& e) {
        return failure(e.what());
    } catch (const std::exception& e) {
        return failure(source.empty() ? e.what() : source + ": " + e.what());
    }

    try {
        if (*toFile)
            WriteTextFileSafely(output, results);
        else if (!std::cout.write(results.data(), static_cast<std::streamsize>(results.size()))
                      .flush())
            throw WriteError();
    } catch (const std::exception& e) {
        return failure(e.what());
    }
    return 0;
}
