#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace kestrum::cli {

// A file opened for reading; "-" is standard input, which stays open. Failures throw InputError
// with the system's reason.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to size bytes into buffer; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);

    // Makes Cancel possible from now on.
    void AllowCancel();

    // Makes a Read waiting for a pipe or terminal, and every later Read, return 0; called from
    // another thread.
    void Cancel();

private:
    int fd_;
    bool cancellable_ = false;
    std::atomic<bool> cancelled_ = false;
#ifndef _WIN32
    int cancel_[2] = {-1, -1}; // a pipe whose writing wakes a waiting Read
#endif
};

// The whole file, or as much as shows it longer than limit; "-" is standard input.
std::string ReadWholeFile(const std::string& path, std::size_t limit);

} // namespace kestrum::cli
