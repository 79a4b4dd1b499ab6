#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kestrum {

// Writes up to size bytes to the descriptor, as POSIX write() does; a seam for tests.
using FileWriter = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Saves the text under path. A plain file is written whole beside the target first and then
// replaces it, so a failed write leaves an existing file as it was; where that cannot be done,
// the file is written in place. Throws CreateFileError (full path and the system's reason) when
// the target cannot be written, WriteError when writing fails part-way.
void WriteTextFileSafely(const std::string& path, std::string_view text);
void WriteTextFileSafely(const std::string& path, std::string_view text, const FileWriter& writer);

} // namespace kestrum
