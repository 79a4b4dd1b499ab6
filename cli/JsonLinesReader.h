#pragma once

// JSON Lines read a line at a time through a fixed buffer, so that input of any length takes the
// same memory.

#include "cli/InputFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrum::cli {

class JsonLinesReader {
public:
    // Lines longer than maxLength are refused unread.
    JsonLinesReader(const std::string& path, std::size_t maxLength);

    // See InputFile::AllowCancel and InputFile::Cancel.
    void AllowCancel() { file_.AllowCancel(); }
    void Cancel() { file_.Cancel(); }

    // The next line holding more than blanks (spaces, tabs, carriage returns): its text and its
    // number, counting every line from 1. A line longer than maxLength is given with its
    // number and tooLong set, its text empty. False at the end of the input; throws InputError
    // when reading fails.
    bool Next(std::string& text, std::int64_t& number, bool& tooLong);

private:
    // Refills the buffer; false at the end of the input.
    bool fill();

    InputFile file_;
    std::size_t maxLength_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::int64_t lines_ = 0;
};

} // namespace kestrum::cli
