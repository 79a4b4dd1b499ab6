#pragma once

// How far a long batch has come, on one line of standard error that is rewritten in place. Shown
// only on a terminal, and only once the batch has run for a second.

#include <chrono>
#include <cstdint>

namespace kestrum::cli {

class BatchProgress {
public:
    // total: the number of frames, or 0 when it is not known in advance.
    explicit BatchProgress(std::int64_t total);

    void Update(std::int64_t analysed, std::int64_t failed);
    // Clears the line, before a message or at the end.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    bool enabled_;
    std::int64_t total_;
    Clock::time_point start_;
    Clock::time_point next_;
    bool shown_ = false;
};

} // namespace kestrum::cli
