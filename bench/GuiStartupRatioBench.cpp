// Cold start to first paint, whole process, as a ratio to a minimal Qt 6 program showing one
// empty QMainWindow built with the same flags. The two run alternately, so that whatever else
// the machine is doing weighs on both alike.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs the program to its end; the wall time in milliseconds.
double runMilliseconds(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(program) + " failed");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void StartupToFirstPaintRatio(benchmark::State& state) {
    double kestrum = 0, baseline = 0;
    for (auto _ : state) {
        baseline += runMilliseconds(KESTRUM_STARTUP_BASELINE);
        kestrum += runMilliseconds(KESTRUM_STARTUP_PROGRAM);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["kestrum_ms"] = kestrum / runs;
    state.counters["empty_main_window_ms"] = baseline / runs;
    state.counters["ratio"] = kestrum / baseline;
}
BENCHMARK(StartupToFirstPaintRatio)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
