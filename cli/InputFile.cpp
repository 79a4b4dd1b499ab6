/*
 * Reads a file or standard input through a descriptor, turning a failed open, pipe, poll or read
 * into an InputError. Once cancelling is allowed, a read first polls the input together with a
 * private pipe, so that another thread can end the wait by setting a flag and writing a byte.
 * AllowCancel has to come before Cancel, which writes to the pipe it makes.
 */
#include "cli/InputFile.h"

#include "cli/InputError.h"
#include "cli/OpenFlags.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrum::cli {

InputFile::InputFile(const std::string& path)
    : fd_(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | UnsharedBinary)) {
    if (fd_ < 0)
        throw InputError(std::strerror(errno));
    // A folder opens as a file does, but fails the first read: refused before any output is made.
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
        // The destructor does not run for a constructor that throws, so the descriptor is closed
        // here.
        if (fd_ != STDIN_FILENO)
            ::close(fd_);
        throw InputError(std::strerror(EISDIR));
    }
}

InputFile::~InputFile() {
    if (fd_ != STDIN_FILENO)
        ::close(fd_);
    for (const int end : cancel_)
        if (end >= 0)
            ::close(end);
}

void InputFile::AllowCancel() {
    if (::pipe2(cancel_, O_CLOEXEC) != 0)
        throw InputError(std::strerror(errno));
    cancellable_ = true;
}

void InputFile::Cancel() {
    // Set before the byte is written, so that a poll woken by the byte finds it set.
    cancelled_ = true;
    // The byte is never read back: the pipe stays readable.
    [[maybe_unused]] const auto written = ::write(cancel_[1], "x", 1);
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (cancellable_) {
        pollfd ready[] = {{fd_, POLLIN, 0}, {cancel_[0], POLLIN, 0}};
        while (!cancelled_ && ::poll(ready, 2, -1) < 0)
            if (errno != EINTR)
                throw InputError(std::strerror(errno));
        if (cancelled_)
            return 0;
    }
    ssize_t got;
    do
        got = ::read(fd_, buffer, size);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw InputError(std::strerror(errno));
    return static_cast<std::size_t>(got);
}

} // namespace kestrum::cli
