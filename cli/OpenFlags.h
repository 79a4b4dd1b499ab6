#pragma once

#include <fcntl.h>

namespace kestrum::cli {

// open()'s flags for every file the tool opens: kept from child processes and, on Windows, read
// and written as bytes, untranslated.
#ifdef _WIN32
inline constexpr int UnsharedBinary = O_NOINHERIT | O_BINARY;
#else
inline constexpr int UnsharedBinary = O_CLOEXEC;
#endif

} // namespace kestrum::cli
