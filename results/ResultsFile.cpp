#include "results/ResultsFile.h"

#include "model/Errors.h"
#include "model/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrum {

namespace fs = std::filesystem;

std::string BuildResultsText(const TextTable& table) {
    // Sized first and filled in place: the largest table is some 50 kB of short fields.
    std::size_t size = 0;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c)
            size += std::max<std::size_t>(CellFieldWidth, table.Cell(c, r).size());
        size += 2;
    }
    std::string text(size, ' ');
    char* out = text.data();
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c) {
            const std::string& cell = table.Cell(c, r);
            if (cell.size() < CellFieldWidth)
                out += CellFieldWidth - cell.size();
            out = std::copy(cell.begin(), cell.end(), out);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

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
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Without a temporary file beside the target: create it in place, as a plain save would.
void writeInPlace(const std::string& target, std::string_view text, const FileWriter& writer) {
    const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw CreateFileError(target, reasonFor(errno));
    const bool complete = writeAll(fd, text, writer);
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed)
        throw WriteError();
}

} // namespace

void WriteResultsFile(const std::string& path, std::string_view text) {
    WriteResultsFile(path, text, [](int fd, const char* data, std::size_t size) {
        return ::write(fd, data, size);
    });
}

void WriteResultsFile(const std::string& path, std::string_view text, const FileWriter& writer) {
    if (path.empty())
        throw CreateFileError(path, reasonFor(ENOENT));
    const std::string target = fs::absolute(path).string();

    // Refuse a target we could not write before anything is touched.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC); probe >= 0)
        ::close(probe);
    else if (errno != ENOENT)
        throw CreateFileError(target, reasonFor(errno));

    // Replace what a symbolic link points to, not the link.
    std::error_code ec;
    const fs::path real = fs::is_symlink(target, ec) ? fs::canonical(target, ec) : fs::path(target);
    fs::path hidden = real.parent_path() / ".";
    hidden += real.filename();
    hidden += ".XXXXXX";
    std::string temporary = hidden.string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        writeInPlace(target, text, writer);
        return;
    }
    ::fchmod(fd, exists ? (existing.st_mode & 07777) : newFileMode());
    const bool complete = writeAll(fd, text, writer) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed) {
        ::unlink(temporary.c_str());
        throw WriteError();
    }
    if (::rename(temporary.c_str(), real.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw CreateFileError(target, reasonFor(error));
    }
}

} // namespace kestrum
