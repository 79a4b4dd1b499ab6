#pragma once

// Frames analysed on several threads and handed on in the order they were read. At most a window
// of frames is held at once, however long the input: the reader waits for a free place.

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
    std::string output;    // what is written for it in order: CSV rows or a JSON line
};

struct BatchSteps {
    // Fills in the next frame; false at the end of the input. Runs on the calling thread.
    std::function<bool(BatchFrame&)> read;
    // Analyses a frame on worker thread worker (0 to jobs - 1), setting its error or output.
    std::function<void(BatchFrame&, int worker)> analyse;
    // Hands a frame on, in input order, on the calling thread; false stops the batch.
    std::function<bool(const BatchFrame&)> emit;
};

// Frames in flight: enough that a slow frame does not idle the other threads.
inline int BatchWindow(int jobs) {
    return 4 * jobs;
}

// Runs the steps with jobs worker threads. read and emit run on the calling thread, which also
// waits; an exception from read or emit stops the workers and goes on to the caller.
void RunBatchPipeline(int jobs, const BatchSteps& steps);

} // namespace kestrum::cli
