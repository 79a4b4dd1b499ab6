// The safe writer on Windows: the bytes as given, the old file kept on every failure, and no
// temporary file left behind.

#include "files/SafeTextFile.h"
#include "numeric/Errors.h"
#include "support/Files.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <io.h>
#include <thread>
#include <vector>
#include <windows.h>

using namespace kestrum;
namespace fs = std::filesystem;

namespace {

// Lines ended by CR LF and by a lone LF, longer than one write of the failing writer below.
const std::string Text = std::string(3000, 'a') + "\r\n" + std::string(3000, 'b') + "\n";

class SafeTextFileWindows : public ::testing::Test {
protected:
    void SetUp() override { dir = FreshTestFolder("kestrum-test-"); }
    void TearDown() override {
        for (const auto& entry : fs::directory_iterator(dir))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::vector<std::string> folderContents() const { return FolderContents(dir); }
    fs::path dir;
};

} // namespace

TEST_F(SafeTextFileWindows, WritesTheBytesAsGivenAndReplacesAnEarlierFileWhole) {
    const fs::path target = dir / "out.txt";
    WriteTextFileSafely(target.string(), "earlier, and longer than the text that replaces it\r\n");
    WriteTextFileSafely(target.string(), Text);
    EXPECT_EQ(ReadFile(target), Text);
    EXPECT_EQ(folderContents(), std::vector<std::string>{"out.txt"});
}

TEST_F(SafeTextFileWindows, FailingPartWayKeepsThePreviousFileAndLeavesNothingElse) {
    const fs::path target = dir / "out.txt";
    WriteTextFileSafely(target.string(), "previous\r\n");
    const FileSystemAccess failsAfterTenBytes{
        .Write = [calls = 0](int fd, const char* data, std::size_t) mutable -> ssize_t {
            return calls++ == 0 ? ::_write(fd, data, 10) : -1;
        }};
    EXPECT_THROW(WriteTextFileSafely(target.string(), Text, failsAfterTenBytes), WriteError);
    EXPECT_EQ(ReadFile(target), "previous\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"out.txt"});
}

// A stream's file takes the name only at Commit: until then, when the stream is dropped, and when
// a write fails, the old file stays as it was and nothing else is left.
TEST_F(SafeTextFileWindows, AStreamReplacesTheFileOnlyWhenCommitted) {
    const fs::path target = dir / "out.csv";
    WriteTextFileSafely(target.string(), "previous\r\n");
    {
        SafeTextFileStream dropped(target.string());
        dropped.Write(Text);
    }
    SafeTextFileStream failing(
        target.string(), {.Write = [](int, const char*, std::size_t) { return ssize_t{-1}; }});
    EXPECT_THROW(failing.Write(Text), WriteError);
    EXPECT_THROW(failing.Commit(), WriteError);
    EXPECT_EQ(ReadFile(target), "previous\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"out.csv"});

    SafeTextFileStream saved(target.string());
    saved.Write(Text);
    saved.Write("and more\r\n");
    EXPECT_EQ(ReadFile(target), "previous\r\n");
    saved.Commit();
    EXPECT_EQ(ReadFile(target), Text + "and more\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"out.csv"});
}

TEST_F(SafeTextFileWindows, RefusesWhatCannotBeWrittenNamingTheFullPathAndTheReason) {
    const fs::path readOnly = dir / "locked.txt";
    WriteTextFileSafely(readOnly.string(), "kept\r\n");
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::remove);
    struct Case {
        fs::path target;
        const char* reason;
    };
    for (const Case& c : {Case{readOnly, "Permission denied"},
                          Case{dir / "missing" / "out.txt", "No such file or directory"},
                          Case{dir, "Is a directory"}, Case{"", "No such file or directory"}}) {
        try {
            WriteTextFileSafely(c.target.string(), "new\r\n");
            ADD_FAILURE() << "no error for " << c.target;
        } catch (const CreateFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + c.target.string() + "\". " + c.reason);
        }
    }
    EXPECT_EQ(ReadFile(readOnly), "kept\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"locked.txt"});
}

// Another program that holds the file open without letting it be replaced, as spreadsheets do.
TEST_F(SafeTextFileWindows, AFileHeldOpenElsewhereIsKeptAndTheSaveRefused) {
    const fs::path target = dir / "open.csv";
    WriteTextFileSafely(target.string(), "kept\r\n");
    const HANDLE held = ::CreateFileA(target.string().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(WriteTextFileSafely(target.string(), "new\r\n"), CreateFileError);
    ::CloseHandle(held);
    EXPECT_EQ(ReadFile(target), "kept\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"open.csv"});
}

// Each save clears away what killed saves left in the folder: never what another save, in this
// process or another, is still writing or naming.
TEST_F(SafeTextFileWindows, SavesIntoOneFolderAtOnceAllSucceed) {
    std::vector<std::thread> savers;
    for (int thread = 0; thread < 4; ++thread)
        savers.emplace_back([this, thread] {
            for (int n = 0; n < 50; ++n) {
                const std::string name = std::to_string(thread) + "-" + std::to_string(n % 5);
                try {
                    WriteTextFileSafely((dir / name).string(), name + Text);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            }
        });
    for (std::thread& saver : savers)
        saver.join();
    std::vector<std::string> expected;
    for (int thread = 0; thread < 4; ++thread)
        for (int n = 0; n < 5; ++n)
            expected.push_back(std::to_string(thread) + "-" + std::to_string(n));
    EXPECT_EQ(folderContents(), expected);
    for (const std::string& name : expected)
        EXPECT_EQ(ReadFile(dir / name), name + Text);
}
