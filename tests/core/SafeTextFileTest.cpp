#include "files/SafeTextFile.h"

#include "numeric/Errors.h"
#include "support/Files.h"
#include "support/TestFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kestrum;
namespace fs = std::filesystem;

namespace {

// Some kilobytes of text, longer than one write of the failing writers below.
std::string longText(char fill, std::size_t size = 2548) {
    std::string text(size, fill);
    text.replace(text.size() - 2, 2, "\r\n");
    return text;
}

std::string messageOf(const std::function<void()>& save) {
    try {
        save();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

std::string cannotCreate(const fs::path& target, const char* reason) {
    return "Cannot create file \"" + target.string() + "\". " + reason;
}

// Both ways to a temporary file: unnamed, and under a temporary name.
constexpr bool TemporaryKinds[] = {true, false};

const char* kindName(bool unnamed) {
    return unnamed ? "unnamed temporary" : "named temporary";
}

FileSystemAccess temporaries(bool unnamed) {
    FileSystemAccess access;
    access.UnnamedTemporaries = unnamed;
    return access;
}

// A writer that writes ten bytes, then fails as a full disk does.
FileWriter failsAfterTenBytes() {
    return [calls = 0](int fd, const char* data, std::size_t) mutable -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, data, 10);
        errno = ENOSPC;
        return -1;
    };
}

// A fresh folder per test, removed afterwards.
class SafeTextFileWrite : public ::testing::Test {
protected:
    void SetUp() override { dir = FreshTestFolder("kestrum-test-"); }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::vector<std::string> folderContents() const { return FolderContents(dir); }
    // Every file in the folder and its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : folderContents())
            files[name] = ReadFile(dir / name);
        return files;
    }
    void emptyFolder() const {
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
    }
    fs::path dir;
};

// The folder is a tmpfs of its own, 64 KiB and 16 inodes, so that a disk can really fill up.
// Mounting needs root, as in CI; elsewhere the tests are skipped, unless
// KESTRUM_REQUIRE_FAULT_TESTS is set (CI sets it), which makes them fail instead.
class SmallFileSystem : public SafeTextFileWrite {
protected:
    void SetUp() override {
        SafeTextFileWrite::SetUp();
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,nr_inodes=16,mode=0755") != 0) {
            const std::string why =
                std::string("cannot mount a small tmpfs (needs root): ") + std::strerror(errno);
            if (std::getenv("KESTRUM_REQUIRE_FAULT_TESTS"))
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        mounted = true;
    }
    void TearDown() override {
        if (mounted)
            ::umount2(dir.c_str(), MNT_DETACH);
        SafeTextFileWrite::TearDown();
    }

    // Takes every free block into a file of its own.
    void fillDisk() const {
        const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.data(), size) > 0) {
            }
        ::close(fd);
    }
    void freeDisk() const { fs::remove(dir / "filler"); }

    bool mounted = false;
};

// Runs the save in a child process, as user nobody when run by root; its message, or "".
std::string messageAsOrdinaryUser(const std::function<void()>& save) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(1);
        const std::string message = messageOf(save);
        const bool sent = ::write(channel[1], message.data(), message.size()) ==
                          static_cast<ssize_t>(message.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "the child failed";
}

// Waits until the process is blocked opening a named pipe, waiting for a writer.
void waitUntilOpeningAPipe(pid_t process) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const fs::path wchan = "/proc/" + std::to_string(process) + "/wchan";
    while (ReadFile(wchan) != "wait_for_partner") {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the reader never opened";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A reader in a child process: opens path, or reads the pipe's read end (and closes its write
// end); reads slowly, 4 KiB a millisecond, and keeps what it got in received. Stops after limit
// bytes.
pid_t startSlowReader(const fs::path& path, const int* pipe, const fs::path& received,
                      std::size_t limit = SIZE_MAX) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (pipe)
            ::close(pipe[1]);
        const int in = pipe ? pipe[0] : ::open(path.c_str(), O_RDONLY);
        std::string got;
        char buffer[4096];
        for (ssize_t n; got.size() < limit && (n = ::read(in, buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        WriteFile(received, got);
        ::_exit(0);
    }
    return child;
}

} // namespace

TEST_F(SafeTextFileWrite, WritesTheTextAndReplacesAnEarlierFileWhole) {
    for (const bool unnamed : TemporaryKinds) {
        SCOPED_TRACE(kindName(unnamed));
        const fs::path target = dir / "out.TXT";
        WriteTextFileSafely(target.string(), longText('a'), temporaries(unnamed));
        WriteTextFileSafely(target.string(), longText('b'), temporaries(unnamed));
        EXPECT_EQ(ReadFile(target), longText('b'));
        EXPECT_EQ(folderContents(), std::vector<std::string>{"out.TXT"});
    }
}

TEST_F(SafeTextFileWrite, RelativePathIsSavedInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    WriteTextFileSafely("relative.txt", "a\r\n");
    fs::current_path(previous);
    EXPECT_EQ(ReadFile(dir / "relative.txt"), "a\r\n");
}

// A new file takes the same way as an existing one, and a name too long to have room for a
// suffix still gets a temporary file.
TEST_F(SafeTextFileWrite, FailingPartWayKeepsThePreviousFileAndLeavesNoPartialFile) {
    for (const bool unnamed : TemporaryKinds) {
        for (const std::string& name : {std::string("out.txt"), std::string(250, 'n')}) {
            for (const bool existing : {true, false}) {
                SCOPED_TRACE(std::string(kindName(unnamed)) + ", " + name.substr(0, 10) +
                             (existing ? ", existing" : ", new"));
                emptyFolder();
                const fs::path target = dir / name;
                if (existing)
                    WriteTextFileSafely(target.string(), "previous\r\n");
                const auto before = snapshot();
                EXPECT_EQ(messageOf([&] {
                              WriteTextFileSafely(target.string(), longText('a'),
                                                  {failsAfterTenBytes(), unnamed});
                          }),
                          "Stream write error");
                EXPECT_EQ(snapshot(), before);
            }
        }
    }
}

// A stream's file takes the name only at Commit: until then, when the stream is dropped, and when
// a write fails, the old file stays as it was and nothing else is left.
TEST_F(SafeTextFileWrite, AStreamReplacesTheFileOnlyWhenCommitted) {
    for (const bool unnamed : TemporaryKinds) {
        SCOPED_TRACE(kindName(unnamed));
        emptyFolder();
        const fs::path target = dir / "out.csv";
        WriteTextFileSafely(target.string(), "previous\r\n");
        const auto before = snapshot();
        {
            SafeTextFileStream dropped(target.string(), temporaries(unnamed));
            dropped.Write(longText('a'));
        }
        EXPECT_EQ(snapshot(), before);

        SafeTextFileStream failing(target.string(), {failsAfterTenBytes(), unnamed});
        EXPECT_EQ(messageOf([&] { failing.Write(longText('a')); }), "Stream write error");
        EXPECT_EQ(messageOf([&] { failing.Commit(); }), "Stream write error");
        EXPECT_EQ(snapshot(), before);

        SafeTextFileStream saved(target.string(), temporaries(unnamed));
        saved.Write(longText('a'));
        saved.Write(longText('b'));
        EXPECT_EQ(ReadFile(target), "previous\r\n");
        saved.Commit();
        EXPECT_EQ(ReadFile(target), longText('a') + longText('b'));
        EXPECT_EQ(folderContents(), std::vector<std::string>{"out.csv"});
        EXPECT_EQ(messageOf([&] { saved.Write("more"); }), "Stream write error");
    }
}

TEST_F(SafeTextFileWrite, CannotCreateNamesTheFullPathAndTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path readOnly = dir / "locked.txt";
    WriteTextFileSafely(readOnly.string(), "kept\r\n");
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(messageOf([&] { WriteTextFileSafely(readOnly.string(), "new\r\n"); }),
              cannotCreate(readOnly, "Permission denied"));
    EXPECT_EQ(ReadFile(readOnly), "kept\r\n");
}

TEST_F(SafeTextFileWrite, CannotCreateInAMissingFolderOrOverAFolder) {
    WriteFile(dir / "file.txt", "kept");
    struct Case {
        std::string target;
        const char* reason;
    };
    for (const Case& c :
         {Case{(dir / "missing" / "out.txt").string(), "No such file or directory"},
          Case{(dir / "missing").string() + "/", "No such file or directory"},
          Case{(dir / "file.txt").string() + "/", "Not a directory"},
          Case{dir.string(), "Is a directory"}, Case{dir.string() + "/", "Is a directory"},
          Case{"", "No such file or directory"}}) {
        EXPECT_EQ(messageOf([&] { WriteTextFileSafely(c.target, "x\r\n"); }),
                  cannotCreate(c.target, c.reason));
    }
    EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"file.txt", "kept"}}));
}

// A socket file exists but cannot be opened for writing, by root neither.
TEST_F(SafeTextFileWrite, ATargetThatCannotBeOpenedIsLeftAlone) {
    const fs::path target = dir / "socket.txt";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    target.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(messageOf([&] { WriteTextFileSafely(target.string(), "x\r\n"); }),
              cannotCreate(target, "No such device or address"));
    ::close(fd);
    EXPECT_TRUE(fs::is_socket(target));
    EXPECT_EQ(folderContents(), std::vector<std::string>{"socket.txt"});
}

// The saved name gets the new file; a symbolic link keeps leading to it, another hard link
// keeps the old one.
TEST_F(SafeTextFileWrite, LinksToTheTarget) {
    const fs::path file = dir / "file.txt";
    WriteTextFileSafely(file.string(), "old\r\n");
    fs::create_symlink(file, dir / "soft.txt");
    fs::create_symlink("soft.txt", dir / "soft-to-soft.txt");
    WriteTextFileSafely((dir / "soft-to-soft.txt").string(), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "soft.txt"));
    EXPECT_EQ(ReadFile(file), "new\r\n");

    fs::create_hard_link(file, dir / "hard.txt");
    WriteTextFileSafely(file.string(), "newer\r\n");
    EXPECT_EQ(ReadFile(file), "newer\r\n");
    EXPECT_EQ(ReadFile(dir / "hard.txt"), "new\r\n");

    fs::create_symlink(dir / "nowhere.txt", dir / "dangling.txt");
    WriteTextFileSafely((dir / "dangling.txt").string(), "made\r\n");
    EXPECT_EQ(ReadFile(dir / "nowhere.txt"), "made\r\n");
    EXPECT_EQ(folderContents(),
              (std::vector<std::string>{"dangling.txt", "file.txt", "hard.txt", "nowhere.txt",
                                        "soft-to-soft.txt", "soft.txt"}));

    fs::create_symlink("loop.txt", dir / "loop.txt");
    EXPECT_EQ(messageOf([&] { WriteTextFileSafely((dir / "loop.txt").string(), "x\r\n"); }),
              cannotCreate(dir / "loop.txt", "Too many levels of symbolic links"));
}

TEST_F(SafeTextFileWrite, KeepsTheModeAndOwnerOfAReplacedFile) {
    const fs::path target = dir / "out.txt";
    WriteTextFileSafely(target.string(), "a\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 12345, 23456), 0);
    }
    WriteTextFileSafely(target.string(), "b\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 12345u);
        EXPECT_EQ(status.st_gid, 23456u);
    }
}

// A save that dies leaves a temporary file only under a temporary name, and a later save in the
// folder removes it; the temporary file of a save still running is left alone.
TEST_F(SafeTextFileWrite, TheNextSaveRemovesAbandonedTemporaryFiles) {
    const fs::path running = dir / ".kestrum-running.tmp";
    WriteFile(dir / ".kestrum-abandond.tmp", "lost");
    WriteFile(running, "being written");
    WriteFile(dir / ".kestrum-notes.txt", "not ours");
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteTextFileSafely((dir / "out.txt").string(), "a\r\n");
    ::close(held);
    EXPECT_EQ(folderContents(),
              (std::vector<std::string>{".kestrum-notes.txt", ".kestrum-running.tmp", "out.txt"}));
}

// A group keeps each file's promise: new and existing files saved whole, an existing file's mode
// kept, a device written in place, abandoned temporary files removed, and a file that cannot be
// saved failing alone.
TEST_F(SafeTextFileWrite, AGroupSavesEachFileAsASaveOfItsOwn) {
    for (const bool unnamed : TemporaryKinds) {
        SCOPED_TRACE(kindName(unnamed));
        emptyFolder();
        WriteFile(dir / ".kestrum-abandond.tmp", "lost");
        WriteFile(dir / "old.txt", "previous\r\n");
        fs::permissions(dir / "old.txt", fs::perms::owner_read | fs::perms::owner_write);
        const fs::path missing = dir / "missing" / "lost.txt";
        const std::string replacing = longText('b');
        TextFileSave saves[] = {{(dir / "new.txt").string(), "new\r\n", {}},
                                {missing.string(), "lost\r\n", {}},
                                {(dir / "old.txt").string(), replacing, {}},
                                {"/dev/null", "nothing\r\n", {}}};
        WriteTextFilesSafely(saves, temporaries(unnamed));
        EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"new.txt", "new\r\n"},
                                                                  {"old.txt", replacing}}));
        EXPECT_EQ(fs::status(dir / "old.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        for (const std::size_t saved : {0, 2, 3})
            EXPECT_FALSE(saves[saved].failure) << saves[saved].path;
        EXPECT_EQ(messageOf([&] { std::rethrow_exception(saves[1].failure); }),
                  cannotCreate(missing, "No such file or directory"));
    }
}

TEST_F(SafeTextFileWrite, KilledMidWriteLeavesTheOldFileAndNothingElse) {
    const fs::path target = dir / "out.txt";
    for (const bool unnamed : TemporaryKinds) {
        SCOPED_TRACE(kindName(unnamed));
        emptyFolder();
        WriteTextFileSafely(target.string(), "previous\r\n");
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Writes a little, says so, then waits to be killed.
            const FileWriter stalls = [&](int fd, const char* data, std::size_t) -> ssize_t {
                const ssize_t written = ::write(fd, data, 10);
                if (::write(started[1], "w", 1) == 1)
                    ::pause();
                return written;
            };
            WriteTextFileSafely(target.string(), longText('a'), {stalls, unnamed});
            ::_exit(0);
        }
        char signal;
        ASSERT_EQ(::read(started[0], &signal, 1), 1);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(started[0]);
        ::close(started[1]);
        EXPECT_EQ(ReadFile(target), "previous\r\n");
        if (unnamed) {
            EXPECT_EQ(folderContents(), std::vector<std::string>{"out.txt"});
        }
        WriteTextFileSafely(target.string(), "next\r\n");
        EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"out.txt", "next\r\n"}}));
    }
}

// Writing to a pipe nobody reads would wait for ever.
TEST_F(SafeTextFileWrite, APipeWithoutAReaderIsRefusedAtOnce) {
    const fs::path pipe = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(messageOf([&] { WriteTextFileSafely(pipe.string(), "x\r\n"); }),
              cannotCreate(pipe, "No such device or address"));
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// Far more than a pipe holds, to readers slower than the writer: a named pipe whose reader
// waits in open (it must not see an end before the text), and a pipe to a process.
TEST_F(SafeTextFileWrite, APipeGetsTheWholeTextHoweverSlowItsReader) {
    const std::string text = longText('p', 300'000);
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const pid_t fifoReader = startSlowReader(fifo, nullptr, dir / "from-fifo");
    waitUntilOpeningAPipe(fifoReader);
    WriteTextFileSafely(fifo.string(), text);
    ::waitpid(fifoReader, nullptr, 0);
    EXPECT_EQ(ReadFile(dir / "from-fifo"), text);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pipeReader = startSlowReader({}, pipe, dir / "from-pipe");
    ::close(pipe[0]);
    WriteTextFileSafely("/proc/self/fd/" + std::to_string(pipe[1]), text);
    ::close(pipe[1]);
    ::waitpid(pipeReader, nullptr, 0);
    EXPECT_EQ(ReadFile(dir / "from-pipe"), text);
}

// A reader that goes away part-way is a failed write, not the end of the program.
TEST_F(SafeTextFileWrite, APipeWhoseReaderQuitsIsAWriteError) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t reader = startSlowReader({}, pipe, dir / "from-pipe", 4096);
    ::close(pipe[0]);
    EXPECT_EQ(messageOf([&] {
                  WriteTextFileSafely("/proc/self/fd/" + std::to_string(pipe[1]),
                                      longText('p', 300'000));
              }),
              "Stream write error");
    ::close(pipe[1]);
    ::waitpid(reader, nullptr, 0);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST_F(SafeTextFileWrite, AFolderThatTakesNoNewFileRefusesTheSave) {
    const fs::path locked = dir / "locked";
    const fs::path target = locked / "out.txt";
    fs::create_directory(locked);
    WriteFile(target, "previous\r\n");
    if (::geteuid() == 0) { // the save runs as nobody, whose file it is
        ASSERT_TRUE(::chown(locked.c_str(), 65534, 65534) == 0 &&
                    ::chown(target.c_str(), 65534, 65534) == 0);
    }
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    EXPECT_EQ(messageAsOrdinaryUser([&] { WriteTextFileSafely(target.string(), "new\r\n"); }),
              cannotCreate(target, "Permission denied"));
    EXPECT_EQ(ReadFile(target), "previous\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

// Every kind of target on a full disk: the old files byte for byte, nothing added. Once there
// is room the save succeeds, and the other name of a hard link and the owner of another user's
// file are kept.
TEST_F(SmallFileSystem, AFullDiskKeepsEveryKindOfOldFile) {
    struct Case {
        const char* name;
        std::string file;
        std::function<void(const fs::path&)> prepare;
    };
    const auto none = [](const fs::path&) {};
    const std::vector<Case> cases = {
        {"plain file", "out.txt", none},
        {"250-character name", std::string(250, 'n'), none},
        {"hard link", "out.txt",
         [&](const fs::path& target) { fs::create_hard_link(target, dir / "other-name.txt"); }},
        {"another user's file", "out.txt",
         [](const fs::path& target) { ASSERT_EQ(::chown(target.c_str(), 12345, 12345), 0); }},
        {"new file", "out.txt", [](const fs::path& target) { fs::remove(target); }},
    };
    const std::string text = longText('n', 20'000);
    for (const Case& c : cases) {
        for (const bool unnamed : TemporaryKinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + kindName(unnamed));
            emptyFolder();
            const fs::path target = dir / c.file;
            WriteFile(target, "previous\r\n");
            c.prepare(target);
            fillDisk();
            const auto before = snapshot();
            EXPECT_EQ(messageOf([&] {
                          WriteTextFileSafely(target.string(), text, temporaries(unnamed));
                      }),
                      "Stream write error");
            EXPECT_EQ(snapshot(), before);

            freeDisk();
            WriteTextFileSafely(target.string(), text, temporaries(unnamed));
            EXPECT_EQ(ReadFile(target), text);
            if (fs::exists(dir / "other-name.txt")) {
                EXPECT_EQ(ReadFile(dir / "other-name.txt"), "previous\r\n");
            }
            struct stat status {};
            ASSERT_EQ(::stat(target.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, std::string(c.name) == "another user's file" ? 12345u : 0u);
        }
    }
}

// No inode left for a temporary file: refused, though the old file could be written in place.
TEST_F(SmallFileSystem, NoFreeInodeRefusesTheSave) {
    const fs::path target = dir / "out.txt";
    WriteFile(target, "previous\r\n");
    fillDisk();
    for (int i = 0;; ++i) {
        const int fd = ::open((dir / std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            break;
        ::close(fd);
        ASSERT_LT(i, 100);
    }
    ASSERT_EQ(errno, ENOSPC);
    const auto before = snapshot();
    for (const bool unnamed : TemporaryKinds) {
        EXPECT_EQ(messageOf([&] {
                      WriteTextFileSafely(target.string(), "new\r\n", temporaries(unnamed));
                  }),
                  cannotCreate(target, "No space left on device"));
        EXPECT_EQ(snapshot(), before);
    }
}
