#include "files/SafeTextFile.h"

#include "model/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrum {

namespace fs = std::filesystem;

namespace {

// The system's wording of an error, without trailing blanks and full stops.
std::string reasonFor(int error) {
    std::string reason = std::strerror(error);
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

bool writeAll(int fd, std::string_view text, const FileWriter& writer) {
    while (!text.empty()) {
        const ssize_t written = writer(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Create the file in place, as a plain save would; a failure part-way leaves what was written.
void writeInPlace(const std::string& target, std::string_view text, const FileWriter& writer) {
    const int fd = ::open(target.c_str(),
                          O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        throw CreateFileError(target, reasonFor(errno));
    const bool complete = writeAll(fd, text, writer);
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed)
        throw WriteError();
}

// A new file beside the target with a name of its own, or -1.
int createTemporary(const fs::path& target, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target.parent_path() / ".";
        candidate += target.filename();
        candidate += ".";
        candidate += std::to_string(random() % 1000000);
        name = candidate.string();
        // The kernel applies the user's umask to a new file's mode.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes the complete text beside the target and moves it over the target. False when that
// cannot be done (no file can be made there, or it cannot replace the target), with nothing
// left behind; throws WriteError when writing fails.
bool replaceWhole(const fs::path& target, const struct stat* existing, std::string_view text,
                  const FileWriter& writer) {
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return false;
    if (existing)
        ::fchmod(fd, existing->st_mode & 07777);
    const bool complete = writeAll(fd, text, writer) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed) {
        ::unlink(temporary.c_str());
        throw WriteError();
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

void WriteTextFileSafely(const std::string& path, std::string_view text) {
    WriteTextFileSafely(path, text, [](int fd, const char* data, std::size_t size) {
        return ::write(fd, data, size);
    });
}

void WriteTextFileSafely(const std::string& path, std::string_view text, const FileWriter& writer) {
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec).lexically_normal();
    if (path.empty() || ec)
        throw CreateFileError(path, reasonFor(path.empty() ? ENOENT : ec.value()));
    const std::string target = absolute.string();

    // Refuse a target that cannot be written before anything is touched, never waiting on a pipe.
    if (const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        probe >= 0)
        ::close(probe);
    else if (errno != ENOENT)
        throw CreateFileError(target, reasonFor(errno));

    // Only a plain file of our own with a single name is replaced whole (through a symbolic link,
    // the file it points to). Anything else, a device or pipe, a hard-linked or another user's
    // file, a link that leads nowhere, is written in place and stays what it is.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    const fs::path real = fs::is_symlink(absolute, ec) ? fs::canonical(absolute, ec) : absolute;
    const bool replaceable =
        !ec && (!exists || (S_ISREG(existing.st_mode) && existing.st_nlink == 1 &&
                            existing.st_uid == ::geteuid()));
    if (!replaceable || !replaceWhole(real, exists ? &existing : nullptr, text, writer))
        writeInPlace(target, text, writer);
}

} // namespace kestrum
