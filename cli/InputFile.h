#pragma once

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

    // From now on, Read also returns 0 once the descriptor cancel has something to read: a read
    // waiting on a pipe or terminal can be called off.
    void CancelWith(int cancel) { cancel_ = cancel; }

private:
    int fd_;
    int cancel_ = -1;
};

// The whole file, or as much as shows it longer than limit; "-" is standard input.
std::string ReadWholeFile(const std::string& path, std::size_t limit);

} // namespace kestrum::cli
