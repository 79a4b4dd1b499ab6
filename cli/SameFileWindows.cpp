#include "cli/SameFile.h"

#include <io.h>
#include <windows.h>

namespace kestrum::cli {

namespace {

// The volume and file index of the plain file a handle leads to; false for anything else.
bool identityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& identity) {
    return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandle(handle, &identity) &&
           !(identity.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opened for no access and shared every way, so that no other program is disturbed.
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity) {
    if (path == "-")
        return identityOf(reinterpret_cast<HANDLE>(::_get_osfhandle(0)), identity);
    const HANDLE file =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    const bool found = identityOf(file, identity);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return found;
}

} // namespace

bool IsSameFile(const std::string& input, const std::string& output) {
    BY_HANDLE_FILE_INFORMATION in{};
    BY_HANDLE_FILE_INFORMATION out{};
    return identityOf(input, in) && identityOf(output, out) &&
           in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
           in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
}

} // namespace kestrum::cli
