#include "files/SafeTextFile.h"

#include "model/Errors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kestrum;
namespace fs = std::filesystem;

namespace {

// Some kilobytes of text, longer than one write of the failing writers below.
std::string longText(char fill) {
    std::string text(2548, fill);
    text.replace(text.size() - 2, 2, "\r\n");
    return text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A fresh folder per test, removed afterwards.
class SafeTextFileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrum-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

} // namespace

TEST_F(SafeTextFileWrite, WritesTheTextAndReplacesAnEarlierFileWhole) {
    const fs::path target = dir / "out.TXT";
    WriteTextFileSafely(target.string(), longText('a'));
    WriteTextFileSafely(target.string(), longText('b'));
    EXPECT_EQ(readFile(target), longText('b'));
    EXPECT_EQ(folderContents(), std::vector<std::string>{"out.TXT"});
}

TEST_F(SafeTextFileWrite, RelativePathIsSavedInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    WriteTextFileSafely("relative.txt", "a\r\n");
    fs::current_path(previous);
    EXPECT_EQ(readFile(dir / "relative.txt"), "a\r\n");
}

TEST_F(SafeTextFileWrite, FailingPartWayKeepsThePreviousFileAndLeavesNoPartialFile) {
    const fs::path target = dir / "out.txt";
    WriteTextFileSafely(target.string(), "previous\r\n");
    int calls = 0;
    const FileWriter failsAfterTenBytes = [&](int fd, const char* data, std::size_t) -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, data, 10);
        errno = ENOSPC;
        return -1;
    };
    try {
        WriteTextFileSafely(target.string(), longText('a'), failsAfterTenBytes);
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    EXPECT_EQ(readFile(target), "previous\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"out.txt"});
}

TEST_F(SafeTextFileWrite, CannotCreateNamesTheFullPathAndTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path readOnly = dir / "locked.txt";
    WriteTextFileSafely(readOnly.string(), "kept\r\n");
    fs::permissions(readOnly, fs::perms::owner_read);
    try {
        WriteTextFileSafely(readOnly.string(), "new\r\n");
        FAIL() << "no error";
    } catch (const CreateFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + readOnly.string() + "\". Permission denied");
    }
    EXPECT_EQ(readFile(readOnly), "kept\r\n");
}

TEST_F(SafeTextFileWrite, CannotCreateInAMissingFolderOrOverAFolder) {
    struct Case {
        fs::path target;
        const char* reason;
    };
    for (const Case& c : {Case{dir / "missing" / "out.txt", "No such file or directory"},
                          Case{dir, "Is a directory"}, Case{"", "No such file or directory"}}) {
        try {
            WriteTextFileSafely(c.target.string(), "x\r\n");
            FAIL() << "no error for " << c.target;
        } catch (const CreateFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + c.target.string() + "\". " + c.reason);
        }
    }
    EXPECT_TRUE(folderContents().empty());
}

// A socket file exists but cannot be opened for writing, by root neither.
TEST_F(SafeTextFileWrite, ATargetThatCannotBeOpenedIsLeftAlone) {
    const fs::path target = dir / "socket.txt";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    target.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    try {
        WriteTextFileSafely(target.string(), "x\r\n");
        FAIL() << "no error";
    } catch (const CreateFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + target.string() + "\". No such device or address");
    }
    ::close(fd);
    EXPECT_TRUE(fs::is_socket(target));
    EXPECT_EQ(folderContents(), std::vector<std::string>{"socket.txt"});
}

TEST_F(SafeTextFileWrite, AFileWithOtherNamesOrBehindALinkIsRewrittenWhereItIs) {
    const fs::path file = dir / "file.txt";
    WriteTextFileSafely(file.string(), "old\r\n");
    fs::create_symlink(file, dir / "soft.txt");
    WriteTextFileSafely((dir / "soft.txt").string(), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "soft.txt"));
    EXPECT_EQ(readFile(file), "new\r\n");

    fs::create_hard_link(file, dir / "hard.txt");
    WriteTextFileSafely(file.string(), "newer\r\n");
    EXPECT_EQ(readFile(dir / "hard.txt"), "newer\r\n");

    fs::create_symlink(dir / "nowhere.txt", dir / "dangling.txt");
    WriteTextFileSafely((dir / "dangling.txt").string(), "made\r\n");
    EXPECT_EQ(readFile(dir / "nowhere.txt"), "made\r\n");
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"dangling.txt", "file.txt", "hard.txt",
                                                          "nowhere.txt", "soft.txt"}));
}

// Writing to a pipe nobody reads would wait for ever.
TEST_F(SafeTextFileWrite, APipeWithoutAReaderIsRefusedAtOnce) {
    const fs::path pipe = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_THROW(WriteTextFileSafely(pipe.string(), "x\r\n"), CreateFileError);
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// A name too long for the temporary file beside it is written in place, and a failure part-way
// then keeps what was written.
TEST_F(SafeTextFileWrite, WritingInPlaceFailsPartWayWithAWriteError) {
    const fs::path target = dir / (std::string(250, 'n') + ".txt");
    WriteTextFileSafely(target.string(), "complete\r\n");
    EXPECT_EQ(readFile(target), "complete\r\n");

    const FileWriter failsAfterFourBytes = [calls = 0](int fd, const char* data,
                                                       std::size_t) mutable -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, data, 4);
        errno = ENOSPC;
        return -1;
    };
    EXPECT_THROW(WriteTextFileSafely(target.string(), "replaced\r\n", failsAfterFourBytes),
                 WriteError);
    EXPECT_EQ(readFile(target), "repl");
}

// Where no temporary file can be made beside the target, the file is written in place.
TEST_F(SafeTextFileWrite, WritesInPlaceWhenTheFolderRefusesNewFiles) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path target = dir / "out.txt";
    WriteTextFileSafely(target.string(), "previous\r\n");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    WriteTextFileSafely(target.string(), "replaced\r\n");
    EXPECT_EQ(readFile(target), "replaced\r\n");
}

TEST_F(SafeTextFileWrite, KeepsTheModeOfAReplacedFile) {
    const fs::path target = dir / "out.txt";
    WriteTextFileSafely(target.string(), "a\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteTextFileSafely(target.string(), "b\r\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
