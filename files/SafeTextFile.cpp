#include "files/SafeTextFile.h"

#include "files/TemporaryName.h"
#include "numeric/Errors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kestrum {

namespace fs = std::filesystem;

namespace {

constexpr int SymbolicLinkHops = 40; // as the kernel allows

// The system's wording of an error, without trailing blanks and full stops.
std::string reasonFor(int error) {
    std::string reason = std::strerror(error);
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

[[noreturn]] void refuse(const std::string& target, int error) {
    throw CreateFileError(target, reasonFor(error));
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the system reports that something written was lost.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_ = -1;
};

// While it lives, writing to a pipe whose reader has gone fails with EPIPE instead of ending the
// process; the signal raised meanwhile is taken before the mask is restored.
class SigpipeHeld {
public:
    SigpipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeHeld() {
        const timespec now{};
        if (!wasPending_)
            sigtimedwait(&pipe_, nullptr, &now);
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_;
};

// The file a path names once symbolic links in its last part are followed; a link that leads
// nowhere gives the path of the file it would make.
fs::path followLinks(fs::path path, const std::string& target) {
    for (int hop = 0; hop < SymbolicLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string link(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            refuse(target, errno);
        link.resize(static_cast<std::size_t>(length));
        path = (path.parent_path() / link).lexically_normal();
    }
    refuse(target, ELOOP);
}

// Removes the temporary files of saves that died in this folder. A save holds a lock on its
// file until the file has its final name, so a file whose lock is free is abandoned.
void removeAbandonedTemporaries(const fs::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!IsTemporaryName(name))
            continue;
        const Descriptor file(::openat(::dirfd(listing), entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        struct stat named {};
        if (file.valid() && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(::dirfd(listing), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// A new file in the folder, locked, with no name yet (name empty) or under a temporary name.
struct Temporary {
    Descriptor file;
    std::string name;
};

// The new file, or an invalid descriptor with errno set.
Temporary createTemporary(int folder, bool unnamed) {
    if (unnamed) {
        Descriptor file(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
        if (file.valid()) {
            ::flock(file.get(), LOCK_EX);
            return {std::move(file), {}};
        }
        // Without support in the kernel or the file system, O_TMPFILE fails with one of these.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return {};
    }
    for (;;) {
        std::string name = TemporaryName();
        Descriptor file(::openat(folder, name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid()) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        // A file system without locks: no save there takes another's file for abandoned.
        if (::flock(file.get(), LOCK_EX) != 0)
            return {std::move(file), std::move(name)};
        // Between creating and locking, another save may have taken the file for abandoned.
        struct stat status {};
        if (::fstat(file.get(), &status) == 0 && status.st_nlink > 0)
            return {std::move(file), std::move(name)};
    }
}

// Gives an unnamed file a temporary name; false when the system cannot.
bool nameTemporary(int folder, Temporary& temporary) {
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(temporary.file.get());
    for (;;) {
        std::string name = TemporaryName();
        // Linking by the descriptor itself needs a privilege; through /proc it needs none.
        if (::linkat(temporary.file.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ||
            (errno != EEXIST && ::linkat(AT_FDCWD, byDescriptor.c_str(), folder, name.c_str(),
                                         AT_SYMLINK_FOLLOW) == 0)) {
            temporary.name = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
}

void keepOwnerAndMode(int file, const struct stat& old) {
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(file, old.st_uid, old.st_gid) != 0 && ::fchown(file, -1, old.st_gid) != 0) {
        // An ordinary user cannot give a file away: it stays the saver's.
    }
    // After the owner, which clears the set-user and set-group bits.
    ::fchmod(file, old.st_mode & 07777);
}

// A new file beside the real target, not yet flushed to the disk and without the target's name.
struct PendingSave {
    std::string target;
    fs::path real;
    std::optional<struct stat> old;
    FileWriter writer;
    Descriptor folder;
    Temporary temporary;

    void Discard() const {
        if (!temporary.name.empty())
            ::unlinkat(folder.get(), temporary.name.c_str(), 0);
    }

    // Adds the text to the new file; discards the file when that fails.
    void Write(std::string_view text) const {
        if (!WriteAll(temporary.file.get(), text, writer)) {
            Discard();
            throw WriteError();
        }
    }
};

// Folders whose abandoned temporary files a group of saves has already removed.
using CleanedFolders = std::vector<fs::path>;

// Writes the text into a new file beside the real target. Abandoned temporary files in the folder
// are removed first, once per group where cleaned is given.
PendingSave writeTemporary(const std::string& target, const fs::path& real, const struct stat* old,
                           std::string_view text, const FileSystemAccess& access,
                           CleanedFolders* cleaned) {
    PendingSave save{target, real, {}, access.Write, {}, {}};
    if (old)
        save.old = *old;
    const fs::path folderPath = real.parent_path();
    save.folder = Descriptor(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!save.folder.valid())
        refuse(target, errno);
    if (!cleaned || std::find(cleaned->begin(), cleaned->end(), folderPath) == cleaned->end()) {
        removeAbandonedTemporaries(folderPath);
        if (cleaned)
            cleaned->push_back(folderPath);
    }

    save.temporary = createTemporary(save.folder.get(), access.UnnamedTemporaries);
    if (!save.temporary.file.valid())
        refuse(target, errno);
    if (old)
        keepOwnerAndMode(save.temporary.file.get(), *old);
    save.Write(text);
    return save;
}

// Copies a whole file into another, from the start; false when reading or writing fails.
bool copyWhole(int from, int to, const FileWriter& writer) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteAll(to, {buffer, static_cast<std::size_t>(got)}, writer))
            return false;
        at += got;
    }
}

// Gives the flushed new file the target's name in one step.
void giveTargetName(PendingSave& save) {
    if (save.temporary.name.empty() && !nameTemporary(save.folder.get(), save.temporary)) {
        // This system cannot name an unnamed file: its text is copied into a named one.
        PendingSave named = writeTemporary(save.target, save.real, save.old ? &*save.old : nullptr,
                                           {}, {save.writer, false}, nullptr);
        if (!copyWhole(save.temporary.file.get(), named.temporary.file.get(), save.writer) ||
            ::fsync(named.temporary.file.get()) != 0) {
            named.Discard();
            throw WriteError();
        }
        save = std::move(named);
    }
    // The file stays open, and so locked, until it has the target's name.
    if (::renameat(save.folder.get(), save.temporary.name.c_str(), save.folder.get(),
                   save.real.filename().c_str()) != 0) {
        const int error = errno;
        save.Discard();
        refuse(save.target, error);
    }
}

// Flushes the whole new file to the disk and gives it the target's name.
void finishSave(PendingSave& save) {
    if (::fsync(save.temporary.file.get()) != 0) {
        save.Discard();
        throw WriteError();
    }
    giveTargetName(save);
}

// Devices and named pipes can only be written where they are. Opened once, never waiting for a
// pipe's reader (there is none: refused), then written with waiting writes, so a slow reader
// gets the whole text.
Descriptor openInPlace(const std::string& target) {
    Descriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        refuse(target, errno);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        refuse(target, errno);
    // Made a plain file since it was looked at: not to be overwritten in place.
    if (S_ISREG(opened.st_mode))
        refuse(target, EBUSY);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(target, errno);
    return file;
}

// False when the text could not all be written, also when a pipe's reader has gone.
bool writeInPlace(int file, std::string_view text, const FileWriter& writer) {
    const SigpipeHeld held;
    return WriteAll(file, text, writer);
}

// Where a save's text goes: a new file beside the real target, or a device or pipe written in
// place.
struct SaveDestination {
    std::optional<PendingSave> beside;
    Descriptor inPlace;
};

SaveDestination openSave(const std::string& path, const FileSystemAccess& access,
                         CleanedFolders* cleaned) {
    if (path.empty())
        refuse(path, ENOENT);
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    if (ec)
        refuse(path, ec.value());
    const std::string target = absolute.string();

    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT || !absolute.has_filename())
            refuse(target, errno);
        return {writeTemporary(target, followLinks(absolute, target), nullptr, {}, access, cleaned),
                {}};
    }
    if (S_ISDIR(existing.st_mode))
        refuse(target, EISDIR);
    if (!S_ISREG(existing.st_mode))
        return {std::nullopt, openInPlace(target)};
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        refuse(target, errno);
    return {writeTemporary(target, followLinks(absolute, target), &existing, {}, access, cleaned),
            {}};
}

// Begins a save: the new file written but not flushed, or nothing where the target was written
// in place.
std::optional<PendingSave> beginSave(const std::string& path, std::string_view text,
                                     const FileSystemAccess& access, CleanedFolders* cleaned) {
    SaveDestination destination = openSave(path, access, cleaned);
    if (destination.beside) {
        destination.beside->Write(text);
        return std::move(destination.beside);
    }
    const bool complete = writeInPlace(destination.inPlace.get(), text, access.Write);
    if (!destination.inPlace.close() || !complete)
        throw WriteError();
    return std::nullopt;
}

// Flushes the new files of a group to the disk. Linux writes back a whole file system at once, at
// about the cost of one file's flush; elsewhere each file is flushed. A file whose flush fails is
// discarded and its failure set.
void flushTogether(std::vector<std::pair<TextFileSave*, PendingSave>>& pending) {
    std::vector<std::pair<dev_t, bool>> fileSystems; // flushed, and whether that succeeded
    const auto flush = [&](int file) {
#ifdef __linux__
        struct stat status {};
        if (::fstat(file, &status) != 0)
            return false;
        for (const auto& [device, flushed] : fileSystems)
            if (device == status.st_dev)
                return flushed;
        fileSystems.emplace_back(status.st_dev, ::syncfs(file) == 0);
        return fileSystems.back().second;
#else
        return ::fsync(file) == 0;
#endif
    };
    for (auto& [save, file] : pending) {
        if (!flush(file.temporary.file.get())) {
            file.Discard();
            save->failure = std::make_exception_ptr(WriteError());
        }
    }
}

// Makes the new names lasting: once per folder, after all of its renames.
void flushFolders(const std::vector<std::pair<TextFileSave*, PendingSave>>& pending) {
    std::vector<fs::path> folders;
    for (const auto& [save, file] : pending)
        if (!save->failure &&
            std::find(folders.begin(), folders.end(), file.real.parent_path()) == folders.end())
            folders.push_back(file.real.parent_path());
    for (const fs::path& folder : folders) {
        // The texts are on the disk already; a folder that cannot be flushed keeps them.
        const Descriptor listing(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (listing.valid())
            ::fsync(listing.get());
    }
}

} // namespace

bool WriteAll(int fd, std::string_view text, const FileWriter& writer) {
    while (!text.empty()) {
        const ssize_t written =
            writer ? writer(fd, text.data(), text.size()) : ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void WriteTextFileSafely(const std::string& path, std::string_view text,
                         const FileSystemAccess& access) {
    if (std::optional<PendingSave> save = beginSave(path, text, access, nullptr))
        finishSave(*save);
}

void WriteTextFilesSafely(std::span<TextFileSave> saves, const FileSystemAccess& access) {
    CleanedFolders cleaned;
    std::vector<std::pair<TextFileSave*, PendingSave>> pending;
    for (TextFileSave& save : saves) {
        save.failure = nullptr;
        try {
            if (std::optional<PendingSave> file = beginSave(save.path, save.text, access, &cleaned))
                pending.emplace_back(&save, std::move(*file));
        } catch (...) {
            save.failure = std::current_exception();
        }
    }
    flushTogether(pending);
    for (auto& [save, file] : pending) {
        if (save->failure)
            continue;
        try {
            giveTargetName(file);
        } catch (...) {
            save->failure = std::current_exception();
        }
    }
    flushFolders(pending);
}

struct SafeTextFileStream::Destination {
    SaveDestination save;
    FileWriter writer;
};

SafeTextFileStream::SafeTextFileStream(const std::string& path, const FileSystemAccess& access)
    : destination_(new Destination{openSave(path, access, nullptr), access.Write}) {}

SafeTextFileStream::~SafeTextFileStream() {
    if (destination_ && destination_->save.beside)
        destination_->save.beside->Discard();
}

void SafeTextFileStream::Write(std::string_view text) {
    if (!destination_)
        throw WriteError();
    // Held here while writing: after a failure the stream has nothing left.
    std::unique_ptr<Destination> destination = std::move(destination_);
    SaveDestination& save = destination->save;
    if (save.beside)
        save.beside->Write(text);
    else if (!writeInPlace(save.inPlace.get(), text, destination->writer))
        throw WriteError();
    destination_ = std::move(destination);
}

void SafeTextFileStream::Commit() {
    if (!destination_)
        throw WriteError();
    const std::unique_ptr<Destination> destination = std::move(destination_);
    if (destination->save.beside)
        finishSave(*destination->save.beside);
    else if (!destination->save.inPlace.close())
        throw WriteError();
}

} // namespace kestrum
