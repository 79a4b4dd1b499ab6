// The safe writer on Windows: the C runtime's descriptors, opened in binary mode so that every
// byte is written as given, and MoveFileEx to put the finished file in place.

#include "files/SafeTextFile.h"

#include "model/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <random>
#include <sys/stat.h>
#include <windows.h>

namespace kestrum {

namespace fs = std::filesystem;

namespace {

// Trailing blanks, full stops and line ends cut from a system message.
std::string trimmed(std::string reason) {
    while (!reason.empty() && std::strchr(" .\r\n", reason.back()))
        reason.pop_back();
    return reason;
}

std::string reasonForErrno(int error) { return trimmed(std::strerror(error)); }

std::string reasonForWindowsError(DWORD error) {
    char* text = nullptr;
    const DWORD size = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = size ? trimmed(std::string(text, size)) : "Error " + std::to_string(error);
    ::LocalFree(text);
    return reason;
}

bool writeAll(int fd, std::string_view text, const FileWriter& writer) {
    for (ssize_t written; !text.empty(); text.remove_prefix(static_cast<std::size_t>(written)))
        if ((written = writer(fd, text.data(), text.size())) <= 0)
            return false;
    return true;
}

// A device, such as NUL, is written where it is; what was written stays when writing fails.
void writeInPlace(const std::string& target, std::string_view text, const FileWriter& writer) {
    const int fd = ::_open(target.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                           _S_IREAD | _S_IWRITE);
    if (fd < 0)
        throw CreateFileError(target, reasonForErrno(errno));
    const bool complete = writeAll(fd, text, writer);
    if (::_close(fd) != 0 || !complete)
        throw WriteError();
}

// Writes the text to a new file beside the target, flushed to the disk, and moves it over the
// target. Throws CreateFileError when no file can be made there or it cannot replace the target,
// WriteError when writing fails; either way the target stays as it was and nothing is left.
void replaceWhole(const fs::path& target, std::string_view text, const FileWriter& writer) {
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // A short name, so that it fits wherever the target's own name does.
        const std::string name = "~kestrum-" + std::to_string(random() % 1000000) + ".tmp";
        temporary = (target.parent_path() / name).string();
        fd = ::_open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST)
            throw CreateFileError(target.string(), reasonForErrno(errno));
    }
    if (fd < 0)
        throw CreateFileError(target.string(), reasonForErrno(EEXIST));
    const bool complete = writeAll(fd, text, writer) && ::_commit(fd) == 0;
    if (::_close(fd) != 0 || !complete) {
        ::_unlink(temporary.c_str());
        throw WriteError();
    }
    if (!::MoveFileExA(temporary.c_str(), target.string().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::_unlink(temporary.c_str());
        throw CreateFileError(target.string(), reasonForWindowsError(error));
    }
}

} // namespace

void WriteTextFileSafely(const std::string& path, std::string_view text) {
    WriteTextFileSafely(path, text, [](int fd, const char* data, std::size_t size) -> ssize_t {
        return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
    });
}

void WriteTextFileSafely(const std::string& path, std::string_view text, const FileWriter& writer) {
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec).lexically_normal();
    if (path.empty() || ec)
        throw CreateFileError(path, reasonForErrno(ENOENT));
    const std::string target = absolute.string();

    // Refuse a target that cannot be written, a read-only file or a folder, before anything is
    // touched.
    const fs::file_status status = fs::status(absolute, ec);
    if (fs::is_directory(status))
        throw CreateFileError(target, reasonForErrno(EISDIR));
    if (const int probe = ::_open(target.c_str(), _O_WRONLY | _O_BINARY); probe >= 0)
        ::_close(probe);
    else if (errno != ENOENT)
        throw CreateFileError(target, reasonForErrno(errno));

    // A plain file, or a new one, is replaced whole; where no file can be made beside it, the
    // save is refused rather than the old file put at risk.
    if (!fs::exists(status) || fs::is_regular_file(status))
        replaceWhole(absolute, text, writer);
    else
        writeInPlace(target, text, writer);
}

} // namespace kestrum
