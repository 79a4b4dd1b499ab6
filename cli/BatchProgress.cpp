/*
 * Draws and erases the batch's status line with terminal control codes, at a limited rate. Update
 * can be called for each frame, since it returns early until next_ is due; shown_ tells Clear
 * whether there is a line to erase.
 */
#include "cli/BatchProgress.h"

#include "numeric/NumberText.h"

#include <string>
#include <unistd.h>

namespace kestrum::cli {

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(200);

void writeError(const std::string& text) {
    // Progress is a courtesy: a failed write is not worth a message.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

} // namespace

BatchProgress::BatchProgress(std::int64_t total)
    : enabled_(::isatty(STDERR_FILENO) == 1), total_(total), start_(Clock::now()),
      next_(start_ + Delay) {}

void BatchProgress::Update(std::int64_t analysed, std::int64_t failed) {
    if (!enabled_)
        return;
    const auto now = Clock::now();
    if (now < next_)
        return;
    next_ = now + Interval;
    std::string line = "\rkestrum-cli: ";
    AppendInteger(line, analysed + failed);
    if (total_ > 0) {
        line += " of ";
        AppendInteger(line, total_);
    }
    line += " frames, ";
    AppendInteger(line, failed);
    // The code after the text erases the rest of the line, so nothing of a longer one remains.
    line += " failed\x1b[K";
    writeError(line);
    shown_ = true;
}

void BatchProgress::Clear() {
    // With no line shown nothing is written, so redirected output gets no control codes.
    if (shown_)
        writeError("\r\x1b[K");
    shown_ = false;
}

} // namespace kestrum::cli
