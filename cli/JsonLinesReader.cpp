/*
 * Cuts the input into lines from a buffer of 65536 bytes, whose unread part lies between at_ and
 * end_. Next joins the pieces of a line that crosses a refill.
 */
#include "cli/JsonLinesReader.h"

#include <algorithm>
#include <cstring>

namespace kestrum::cli {

namespace {

bool isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

} // namespace

JsonLinesReader::JsonLinesReader(const std::string& path, std::size_t maxLength)
    : file_(path), maxLength_(maxLength), buffer_(1 << 16) {}

bool JsonLinesReader::fill() {
    at_ = 0;
    end_ = file_.Read(buffer_.data(), buffer_.size());
    return end_ > 0;
}

bool JsonLinesReader::Next(std::string& text, std::int64_t& number, bool& tooLong) {
    for (;;) {
        text.clear();
        tooLong = false;
        bool ended = false; // by a line feed
        bool any = false;   // a character, or the line feed, of this line was read
        while (!ended && (at_ < end_ || fill())) {
            const char* start = buffer_.data() + at_;
            const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
            const std::size_t length = feed ? static_cast<std::size_t>(feed - start) : end_ - at_;
            // Stays set to the end of the line, whose bytes are passed over but no longer kept.
            // With maxLength_ 10, pieces of 8 and 3 bytes make 11 and set it.
            tooLong = tooLong || text.size() + length > maxLength_;
            if (!tooLong)
                text.append(start, length);
            ended = feed != nullptr;
            at_ += length + (ended ? 1 : 0);
            any = true;
        }
        // A last line without a line feed still counts, since its characters have set any.
        if (!any)
            return false;
        // Counted before blank lines are skipped, so that the numbers match the input.
        number = ++lines_;
        if (tooLong) {
            text.clear();
            return true;
        }
        if (!isBlank(text))
            return true;
    }
}

} // namespace kestrum::cli
