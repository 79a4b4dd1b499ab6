#include "cli/SameFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kestrum::cli {

namespace {

// The plain file a path leads to, or standard input's; false for anything else.
bool plainFile(const std::string& path, struct stat& status) {
    const int found = path == "-" ? ::fstat(STDIN_FILENO, &status) : ::stat(path.c_str(), &status);
    return found == 0 && S_ISREG(status.st_mode);
}

} // namespace

bool IsSameFile(const std::string& input, const std::string& output) {
    struct stat in {};
    struct stat out {};
    return plainFile(input, in) && plainFile(output, out) && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

} // namespace kestrum::cli
