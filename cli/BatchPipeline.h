#pragma once

// Frames analysed on several threads and handed on in the order they were read. At most a window
// of frames is held at once, however long the input: the reader waits for a free place.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kestrum::cli {

// A frame on its way through a batch. Its strings keep their storage from frame to frame.
struct BatchFrame {
    std::string file;      // the frame file, or empty for a line of JSON Lines
    std::int64_t line = 0; // the line of JSON Lines
    std::string text;      // the frame's JSON
    std::string error;     // why the frame failed; empty when it was analysed
    std::string warning;   // what its results are worth, when they describe no real frame
    std::string output;    // what is written for it in order: CSV rows or a JSON line
};

struct BatchSteps {
    // Fills in the next frame; false at the end of the input. Runs on a thread of its own.
    std::function<bool(BatchFrame&)> read;
    // Makes a read that waits for input return false at once; called from another thread.
    std::function<void()> cancelRead;
    // Analyses a frame on worker thread worker (0 to jobs - 1), setting its error or output.
    std::function<void(BatchFrame&, int worker)> analyse;
    // Hands a frame on, in input order, on the calling thread; it may take the frame's strings.
    std::function<void(BatchFrame&)> emit;
    // Called on the calling thread when no frame has been ready to hand on for IdleTime.
    std::function<void()> idle;
};

// How long the calling thread waits for the next frame before it calls idle.
inline constexpr std::chrono::milliseconds IdleTime{50};

// Frames in flight: enough that a slow frame does not idle the other threads.
inline int BatchWindow(int jobs) {
    return 4 * jobs;
}

// Runs the steps with jobs worker threads; emit runs on the calling thread. An exception from emit
// stops the batch and goes on to the caller, as does one from read once the frames read before
// it have been emitted. analyse must not throw.
void RunBatchPipeline(int jobs, const BatchSteps& steps);

} // namespace kestrum::cli
