// The whole kestrum-cli process on a batch of 10,000 frames of 20 x 20 from a JSON Lines file,
// on one thread and on two, writing text files or JSON Lines; beside it, in the same run, the
// baselines: `cat` of the same input, and a memory copy of as many bytes as the tool writes.
// Counters: frames a second of wall time (the machine may be shared) and of the tool's own CPU
// time, and the tool's peak memory.

#include "framefile/FrameFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kestrum;
namespace fs = std::filesystem;

namespace {

constexpr int Frames = 10'000;

struct Run {
    double cpuSeconds;
    long maxKilobytes;
};

// Holds the input and the tool's results, some hundreds of megabytes, until the program ends.
struct WorkFolder {
    fs::path path = fs::temp_directory_path() / ("kestrum-cli-bench-" + std::to_string(::getpid()));
    WorkFolder() { fs::create_directories(path); }
    ~WorkFolder() { fs::remove_all(path); }
};

const fs::path& workFolder() {
    static const WorkFolder folder;
    return folder.path;
}

// 20 x 20 frames with loads and lengths as an engineer types them, one frame a line.
const fs::path& framesFile() {
    static const fs::path path = [] {
        std::mt19937_64 random(20'261'216);
        std::uniform_real_distribution<double> span(2.0, 12.0), height(2.5, 5.0), load(0.0, 5000.0);
        const auto to = [](double value, double step) { return std::round(value / step) * step; };
        std::string lines;
        FrameModel m;
        m.AxisCount = MaxCount;
        m.StoreyCount = MaxCount;
        for (int n = 0; n < Frames; ++n) {
            for (int i = 1; i <= MaxCount; ++i) {
                m.SpanLength[i] = to(span(random), 0.01);
                m.StoreyHeight[i] = to(height(random), 0.01);
                for (int k = 1; k <= MaxCount; ++k)
                    m.BeamLoad[i][k] = to(load(random), 0.1);
            }
            const std::size_t start = lines.size();
            AppendFrameFile(lines, m, "");
            std::replace(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(), '\n',
                         ' ');
            lines += '\n';
        }
        const fs::path file = workFolder() / "frames.jsonl";
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, lines.data(), lines.size()) != ssize_t(lines.size()))
            std::abort();
        ::close(fd);
        return file;
    }();
    return path;
}

// Runs the program with standard input from /dev/null and standard output to the file out.
Run runProcess(const std::vector<std::string>& arguments, const fs::path& out) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

void report(benchmark::State& state, double cpuSeconds, long maxKilobytes) {
    const double frames = double(Frames) * double(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frames/cpu_s"] = frames / cpuSeconds;
    state.counters["maxrss_MB"] = double(maxKilobytes) / 1024;
}

// Arguments: 0 text files, 1 JSON Lines; the number of threads.
void batchTool(benchmark::State& state) {
    const bool json = state.range(0) == 1;
    const fs::path results = workFolder() / (json ? "results.jsonl" : "results");
    std::vector<std::string> arguments = {KESTRUM_CLI, "--batch", framesFile().string(), "--jobs",
                                          std::to_string(state.range(1))};
    if (json)
        arguments.insert(arguments.end(), {"--format", "json"});
    else
        arguments.insert(arguments.end(), {"-o", results.string()});
    double cpu = 0;
    long peak = 0;
    for (auto _ : state) {
        const Run run = runProcess(arguments, json ? results : workFolder() / "stdout");
        cpu += run.cpuSeconds;
        peak = std::max(peak, run.maxKilobytes);
    }
    report(state, cpu, peak);
}

void catInput(benchmark::State& state) {
    double cpu = 0;
    long peak = 0;
    for (auto _ : state) {
        const Run run = runProcess({"/bin/cat", framesFile().string()}, "/dev/null");
        cpu += run.cpuSeconds;
        peak = std::max(peak, run.maxKilobytes);
    }
    report(state, cpu, peak);
}

// The bytes the tool writes for the batch, copied once in memory through a buffer larger than any
// cache. Argument: 0 text files, 1 JSON Lines (the sizes the tool's own runs left behind).
void copyOutput(benchmark::State& state) {
    std::uintmax_t size = 0;
    if (state.range(0) == 1)
        size = fs::file_size(workFolder() / "results.jsonl");
    else
        for (const auto& file : fs::directory_iterator(workFolder() / "results"))
            size += file.file_size();
    if (size == 0) {
        state.SkipWithError("run batchTool first");
        return;
    }
    constexpr std::size_t Block = 64 << 20;
    std::vector<char> from(Block, 'x'), to(Block);
    for (auto _ : state) {
        for (std::uintmax_t done = 0; done < size; done += Block) {
            const auto n = static_cast<std::size_t>(std::min<std::uintmax_t>(Block, size - done));
            std::memcpy(to.data(), from.data(), n);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(Frames) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["output_MB"] = double(size) / (1 << 20);
}

} // namespace

BENCHMARK(batchTool)
    ->ArgNames({"json", "jobs"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(catInput)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(copyOutput)->ArgNames({"json"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
