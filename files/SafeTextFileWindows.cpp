// The safe writer on Windows: the C runtime's descriptors, opened in binary mode so that every
// byte is written as given, and MoveFileEx to give the finished file the target's name. Windows
// has no unnamed files; a file open for writing cannot be deleted, which tells a live save's
// temporary file from one that a killed save left behind.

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

// The same names as elsewhere: short whatever the target's name.
constexpr std::string_view TemporaryPrefix = ".kestrum-";
constexpr std::string_view TemporarySuffix = ".tmp";

// Trailing blanks, full stops and line ends cut from a system message.
std::string trimmed(std::string reason) {
    while (!reason.empty() && std::strchr(" .\r\n", reason.back()))
        reason.pop_back();
    return reason;
}

[[noreturn]] void refuse(const std::string& target, int error) {
    throw CreateFileError(target, trimmed(std::strerror(error)));
}

[[noreturn]] void refuseWindowsError(const std::string& target, DWORD error) {
    char* text = nullptr;
    const DWORD size = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = size ? trimmed(std::string(text, size)) : "Error " + std::to_string(error);
    ::LocalFree(text);
    throw CreateFileError(target, reason);
}

bool writeAll(int fd, std::string_view text, const FileWriter& writer) {
    for (ssize_t written; !text.empty(); text.remove_prefix(static_cast<std::size_t>(written)))
        if ((written = writer(fd, text.data(), text.size())) <= 0)
            return false;
    return true;
}

ssize_t writeToDescriptor(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

std::string temporaryName() {
    static thread_local std::mt19937 random{std::random_device{}()};
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    std::string name(TemporaryPrefix);
    for (int i = 0; i < 8; ++i)
        name += Letters[pick(random)];
    name.append(TemporarySuffix);
    return name;
}

// Deletes what killed saves left in the folder; a live save's file is open and stays.
void removeAbandonedTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(TemporaryPrefix) && name.ends_with(TemporarySuffix))
            ::DeleteFileA(entry.path().string().c_str());
    }
}

// Writes the text into a new file beside the target, flushed to the disk, and gives it the
// target's name, with the old file's attributes. Until then the target stays as it was, and on
// failure nothing is left.
void replaceWhole(const fs::path& target, std::string_view text, const FileWriter& writer) {
    removeAbandonedTemporaries(target.parent_path());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (target.parent_path() / temporaryName()).string();
        fd = ::_open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST)
            refuse(target.string(), errno);
    }
    if (fd < 0)
        refuse(target.string(), EEXIST);
    const bool complete = writeAll(fd, text, writer) && ::_commit(fd) == 0;
    if (::_close(fd) != 0 || !complete) {
        ::_unlink(temporary.c_str());
        throw WriteError();
    }
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (const DWORD old = ::GetFileAttributesA(target.string().c_str());
        old != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesA(temporary.c_str(), (old & kept) | FILE_ATTRIBUTE_NORMAL);
    if (!::MoveFileExA(temporary.c_str(), target.string().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::_unlink(temporary.c_str());
        refuseWindowsError(target.string(), error);
    }
}

// A device, such as NUL, can only be written where it is.
void writeInPlace(const std::string& target, std::string_view text, const FileWriter& writer) {
    const int fd = ::_open(target.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        refuse(target, errno);
    const bool complete = writeAll(fd, text, writer);
    if (::_close(fd) != 0 || !complete)
        throw WriteError();
}

} // namespace

void WriteTextFileSafely(const std::string& path, std::string_view text,
                         const FileSystemAccess& access) {
    if (path.empty())
        refuse(path, ENOENT);
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    if (ec)
        refuse(path, ENOENT);
    const std::string target = absolute.string();
    const FileWriter& writer = access.Write ? access.Write : writeToDescriptor;

    const fs::file_status status = fs::status(absolute, ec);
    if (fs::is_directory(status))
        refuse(target, EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        writeInPlace(target, text, writer);
        return;
    }
    // A read-only file, or one that another program holds open, is refused before anything is
    // written. The attribute is checked itself: run by root under wine, the open would pass.
    if (const DWORD attributes = ::GetFileAttributesA(target.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        refuse(target, EACCES);
    if (const int probe = ::_open(target.c_str(), _O_WRONLY | _O_BINARY); probe >= 0)
        ::_close(probe);
    else if (errno != ENOENT)
        refuse(target, errno);
    replaceWhole(fs::is_symlink(absolute, ec) ? fs::canonical(absolute) : absolute, text, writer);
}

void WriteTextFilesSafely(std::span<TextFileSave> saves, const FileSystemAccess& access) {
    for (TextFileSave& save : saves) {
        save.failure = nullptr;
        try {
            WriteTextFileSafely(save.path, save.text, access);
        } catch (...) {
            save.failure = std::current_exception();
        }
    }
}

} // namespace kestrum
