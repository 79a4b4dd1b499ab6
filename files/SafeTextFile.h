#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kestrum {

// Writes up to size bytes to the descriptor, as POSIX write() does.
using FileWriter = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Writes the whole text to the descriptor, again after a write that a signal interrupted or that
// took only part of it; false when a write fails. writer is write() when empty.
bool WriteAll(int fd, std::string_view text, const FileWriter& writer = {});

// How the writer reaches the file system; tests replace parts of it.
struct FileSystemAccess {
    FileWriter Write;               // write() when empty
    bool UnnamedTemporaries = true; // O_TMPFILE where the file system has it
};

// Saves the text under path.
//
// A plain file, new or existing, is never written where it stands: the whole text goes into a
// new file in the same folder (unnamed where the system allows, so that nothing is left if the
// process dies; otherwise under a short hidden name that the next save there removes), is synced
// and then takes the target's name in one step. A failure before that step leaves an existing
// file as it was. Where no new file can be made in that folder, the save is refused. An existing
// file keeps its permissions, and its owner and group as far as the system lets the saver give
// them; its other hard links keep the old text. Through a symbolic link, the file it leads to
// is saved.
//
// A device or a named pipe can only be written in place: it is opened once, a pipe only when it
// has a reader, and written with waiting writes.
//
// Throws CreateFileError (full path and the system's reason) when the target cannot be written,
// WriteError when writing fails part-way.
void WriteTextFileSafely(const std::string& path, std::string_view text,
                         const FileSystemAccess& access = {});

// One file of a group, and how its save ended.
struct TextFileSave {
    std::string path;
    std::string_view text;
    std::exception_ptr failure; // what WriteTextFileSafely would have thrown, or null
};

// Saves each text as WriteTextFileSafely does, with the same promise for each file, but flushes
// the group's new files to the disk together before any of them takes its name, and looks for
// abandoned temporary files once per folder. A file that fails leaves the others to go on.
void WriteTextFilesSafely(std::span<TextFileSave> saves, const FileSystemAccess& access = {});

// A text saved as it is made, with WriteTextFileSafely's promise for the whole of it: the new file
// takes the target's name only at Commit, so until then, and whatever ends the process before,
// an existing file stays as it was. A device or named pipe is written in place as the text comes.
// Opening throws as WriteTextFileSafely does; Write throws WriteError, Commit as the end of
// WriteTextFileSafely does. After a failure, or once committed, the stream takes nothing more;
// destroyed without Commit, it discards the new file.
class SafeTextFileStream {
public:
    explicit SafeTextFileStream(const std::string& path, const FileSystemAccess& access = {});
    ~SafeTextFileStream();
    SafeTextFileStream(const SafeTextFileStream&) = delete;
    SafeTextFileStream& operator=(const SafeTextFileStream&) = delete;

    void Write(std::string_view text);
    void Commit();

private:
    struct Destination;
    std::unique_ptr<Destination> destination_;
};

} // namespace kestrum
