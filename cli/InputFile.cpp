#include "cli/InputFile.h"

#include "cli/InputError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kestrum::cli {

InputFile::InputFile(const std::string& path)
    : fd_(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0)
        throw InputError(std::strerror(errno));
}

InputFile::~InputFile() {
    if (fd_ != STDIN_FILENO)
        ::close(fd_);
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (cancel_ >= 0) {
        pollfd ready[] = {{fd_, POLLIN, 0}, {cancel_, POLLIN, 0}};
        while (::poll(ready, 2, -1) < 0)
            if (errno != EINTR)
                throw InputError(std::strerror(errno));
        if (ready[1].revents != 0)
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

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    InputFile file(path);
    std::string text;
    char buffer[65536];
    while (text.size() <= limit)
        if (const std::size_t got = file.Read(buffer, sizeof buffer))
            text.append(buffer, got);
        else
            break;
    return text;
}

} // namespace kestrum::cli
