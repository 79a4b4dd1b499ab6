// Reading a pipe: what is there is read, and a read left waiting for more can be called off.

#include "cli/InputFile.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kestrum::cli;

namespace {

// A pipe with a name, whose writing end stays open: a read of it waits until more is written.
class NamedPipe {
public:
    NamedPipe() {
#ifdef _WIN32
        path_ = R"(\\.\pipe\kestrum-input-test-)" + std::to_string(::_getpid());
        writer_ = ::CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                     4096, 0, nullptr);
        EXPECT_NE(writer_, INVALID_HANDLE_VALUE);
#else
        path_ = (std::filesystem::temp_directory_path() /
                 ("kestrum-input-test-" + std::to_string(::getpid())))
                    .string();
        ::unlink(path_.c_str());
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        // Opened for both, so that neither this open nor the reader's waits for the other end.
        writer_ = ::open(path_.c_str(), O_RDWR);
        EXPECT_GE(writer_, 0);
#endif
    }
    ~NamedPipe() {
#ifdef _WIN32
        ::CloseHandle(writer_);
#else
        ::close(writer_);
        ::unlink(path_.c_str());
#endif
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& Path() const {
        return path_;
    }

    void Write(const std::string& text) {
#ifdef _WIN32
        DWORD written = 0;
        EXPECT_TRUE(
            ::WriteFile(writer_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
#else
        EXPECT_EQ(::write(writer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
#endif
    }

private:
    std::string path_;
#ifdef _WIN32
    HANDLE writer_;
#else
    int writer_;
#endif
};

} // namespace

TEST(InputFile, ACancelledReadOfAPipeEndsAsTheEndOfTheInput) {
    NamedPipe pipe;
    InputFile file(pipe.Path());
    file.AllowCancel();
    pipe.Write("frame");
    char buffer[16];
    ASSERT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "frame");

    // The pipe is empty and stays open: only the cancel can end this read, whether it comes
    // while the read waits or before it starts.
    std::size_t got = 1;
    std::thread reader([&] { got = file.Read(buffer, sizeof buffer); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    file.Cancel();
    reader.join();
    EXPECT_EQ(got, 0u);

    pipe.Write("more");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
}
