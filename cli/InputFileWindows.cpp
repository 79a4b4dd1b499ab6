#include "cli/InputError.h"
#include "cli/InputFile.h"
#include "cli/OpenFlags.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <io.h>
#include <windows.h>

namespace kestrum::cli {

namespace {

// Waits until the handle has input, or its end or a fault for the read to report: false once the
// read is cancelled. Windows cannot wait on a pipe and an event together, so a pipe is looked into
// again after the shortest sleep.
bool waitForInput(HANDLE handle, const std::atomic<bool>& cancelled) {
    const DWORD type = ::GetFileType(handle);
    while (!cancelled) {
        if (type == FILE_TYPE_PIPE) {
            DWORD available = 0;
            if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0)
                return true;
            ::Sleep(1);
        } else if (type == FILE_TYPE_CHAR) {
            if (::WaitForSingleObject(handle, 50) != WAIT_TIMEOUT)
                return true;
        } else {
            return true; // a disk file never keeps a read waiting
        }
    }
    return false;
}

} // namespace

InputFile::InputFile(const std::string& path)
    : fd_(path == "-" ? 0 : ::_open(path.c_str(), _O_RDONLY | UnsharedBinary)) {
    if (fd_ < 0)
        throw InputError(std::strerror(errno));
}

InputFile::~InputFile() {
    if (fd_ != 0)
        ::_close(fd_);
}

void InputFile::AllowCancel() {
    cancellable_ = true;
}

void InputFile::Cancel() {
    cancelled_ = true;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (cancellable_ && !waitForInput(reinterpret_cast<HANDLE>(::_get_osfhandle(fd_)), cancelled_))
        return 0;
    const int got =
        ::_read(fd_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (got < 0)
        throw InputError(std::strerror(errno));
    return static_cast<std::size_t>(got);
}

} // namespace kestrum::cli
