// The safe writer on Windows: a C runtime descriptor in binary mode, so that every byte is written
// as given, on a handle that stays open until the finished file has the target's name. Windows
// has no unnamed files; only a file that nobody holds open can be opened alone, which tells a live
// save's temporary file, however far it has got, from one that a killed save left behind.

#include "files/SafeTextFile.h"
#include "files/TemporaryName.h"
#include "numeric/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <optional>
#include <vector>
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

ssize_t writeToDescriptor(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

// Deletes what killed saves left in the folder; a live save's file is open, cannot be opened
// alone, and stays.
void removeAbandonedTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name))
            continue;
        const HANDLE alone = ::CreateFileA(entry.path().string().c_str(), DELETE, 0, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (alone != INVALID_HANDLE_VALUE)
            ::CloseHandle(alone);
    }
}

// A new file beside the target, open for writing and for giving it another name.
HANDLE createTemporary(const fs::path& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = (target.parent_path() / TemporaryName()).string();
        const HANDLE file =
            ::CreateFileA(temporary.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES | DELETE, 0,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        // Reasons as the C runtime gives them, where it has them, as for every other refusal.
        switch (const DWORD error = ::GetLastError()) {
        case ERROR_FILE_EXISTS:
            continue;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            refuse(target.string(), ENOENT);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            refuse(target.string(), EACCES);
        default:
            refuseWindowsError(target.string(), error);
        }
    }
    refuse(target.string(), EEXIST);
}

// Gives the open file the target's name, replacing what has it.
bool renameOpenFile(HANDLE file, const fs::path& target) {
    const std::wstring name = target.wstring();
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), rename->FileName);
    return ::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                        static_cast<DWORD>(buffer.size())) != 0;
}

// Deletes the open file once it is closed.
void discardOpenFile(HANDLE file) {
    FILE_DISPOSITION_INFO discard{TRUE};
    ::SetFileInformationByHandle(file, FileDispositionInfo, &discard, sizeof discard);
}

// A new file beside the target, open for writing: its handle, and a C runtime descriptor on it.
struct PendingSave {
    fs::path target;
    HANDLE file;
    int fd;

    void Discard() const {
        discardOpenFile(file);
        ::_close(fd);
    }
};

// Creates the new file beside the target, once what killed saves left in the folder is removed.
// Until it takes the target's name, the target stays as it was, and on failure nothing is left.
PendingSave createBeside(const fs::path& target) {
    removeAbandonedTemporaries(target.parent_path());
    const HANDLE file = createTemporary(target);
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        discardOpenFile(file);
        ::CloseHandle(file);
        refuse(target.string(), errno);
    }
    return {target, file, fd};
}

// Flushes the new file to the disk and gives it the target's name, with the old file's
// attributes.
void finishSave(const PendingSave& save) {
    if (::_commit(save.fd) != 0) {
        save.Discard();
        throw WriteError();
    }
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (const DWORD old = ::GetFileAttributesA(save.target.string().c_str());
        old != INVALID_FILE_ATTRIBUTES) {
        FILE_BASIC_INFO attributes{}; // times of 0 stay as they are
        attributes.FileAttributes = (old & kept) | FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(save.file, FileBasicInfo, &attributes, sizeof attributes);
    }
    if (!renameOpenFile(save.file, save.target)) {
        const DWORD error = ::GetLastError();
        save.Discard();
        refuseWindowsError(save.target.string(), error);
    }
    // The new name on the disk too, as MoveFileEx's write-through gives it.
    ::FlushFileBuffers(save.file);
    ::_close(save.fd);
}

// A device, such as NUL, can only be written where it is.
int openInPlace(const std::string& target) {
    const int fd = ::_open(target.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        refuse(target, errno);
    return fd;
}

// Where a save's text goes: a new file beside the target, or a device written in place.
struct SaveDestination {
    std::optional<PendingSave> beside;
    int inPlace = -1;

    // Leaves the target as it was, as far as it can.
    void Abandon() const {
        if (beside)
            beside->Discard();
        else
            ::_close(inPlace);
    }
};

SaveDestination openSave(const std::string& path) {
    if (path.empty())
        refuse(path, ENOENT);
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    if (ec)
        refuse(path, ENOENT);
    const std::string target = absolute.string();

    const fs::file_status status = fs::status(absolute, ec);
    if (fs::is_directory(status))
        refuse(target, EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {std::nullopt, openInPlace(target)};
    // A read-only file, or one that another program holds open, is refused before anything is
    // written. The attribute is checked itself: run by root under wine, the open would pass.
    if (const DWORD attributes = ::GetFileAttributesA(target.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        refuse(target, EACCES);
    if (const int probe = ::_open(target.c_str(), _O_WRONLY | _O_BINARY); probe >= 0)
        ::_close(probe);
    else if (errno != ENOENT)
        refuse(target, errno);
    return {createBeside(fs::is_symlink(absolute, ec) ? fs::canonical(absolute) : absolute)};
}

// Writes the text where the save goes; abandons the save when that fails.
void writeOrAbandon(const SaveDestination& destination, std::string_view text,
                    const FileWriter& writer) {
    if (!WriteAll(destination.beside ? destination.beside->fd : destination.inPlace, text,
                  writer)) {
        destination.Abandon();
        throw WriteError();
    }
}

// Ends a save that has all its text: the new file takes the target's name, a device is closed.
void finishSave(const SaveDestination& destination) {
    if (destination.beside)
        finishSave(*destination.beside);
    else if (::_close(destination.inPlace) != 0)
        throw WriteError();
}

} // namespace

bool WriteAll(int fd, std::string_view text, const FileWriter& writer) {
    const FileWriter& write = writer ? writer : FileWriter(writeToDescriptor);
    for (ssize_t written; !text.empty(); text.remove_prefix(static_cast<std::size_t>(written)))
        if ((written = write(fd, text.data(), text.size())) <= 0)
            return false;
    return true;
}

void WriteTextFileSafely(const std::string& path, std::string_view text,
                         const FileSystemAccess& access) {
    const SaveDestination destination = openSave(path);
    writeOrAbandon(destination, text, access.Write ? access.Write : writeToDescriptor);
    finishSave(destination);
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

struct SafeTextFileStream::Destination {
    SaveDestination save;
    FileWriter writer;
};

SafeTextFileStream::SafeTextFileStream(const std::string& path, const FileSystemAccess& access)
    : destination_(
          new Destination{openSave(path), access.Write ? access.Write : writeToDescriptor}) {}

SafeTextFileStream::~SafeTextFileStream() {
    if (destination_)
        destination_->save.Abandon();
}

void SafeTextFileStream::Write(std::string_view text) {
    if (!destination_)
        throw WriteError();
    // Held here while writing: after a failure the stream has nothing left.
    std::unique_ptr<Destination> destination = std::move(destination_);
    writeOrAbandon(destination->save, text, destination->writer);
    destination_ = std::move(destination);
}

void SafeTextFileStream::Commit() {
    if (!destination_)
        throw WriteError();
    const std::unique_ptr<Destination> destination = std::move(destination_);
    finishSave(destination->save);
}

} // namespace kestrum
