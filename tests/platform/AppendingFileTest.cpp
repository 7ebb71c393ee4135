/*
 * Appends lines to a log in a temporary folder and reads the bytes back. Most tests reuse one
 * AppendingFile across calls, so whatever it keeps between them must give way when the current
 * directory, the file behind the name or its permissions change. Refused writes must arrive as
 * InOutError with the system's code. The last test runs out of room and checks that neither the
 * object nor appendFile leaves part of a line behind.
 */
#include "platform/AppendingFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/mount.h>
#endif

namespace {

// The system's codes for a refused write and a missing folder.
#ifdef _WIN32
constexpr int accessDenied = ERROR_ACCESS_DENIED;
constexpr int pathNotFound = ERROR_PATH_NOT_FOUND;
#else
constexpr int accessDenied = EACCES;
constexpr int pathNotFound = ENOENT;
#endif

// Restores the current directory that a test changes.
class CurrentDirectory {
public:
    // The path is read at construction, so the object has to exist before the test changes
    // directory.
    CurrentDirectory() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirectory() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }

private:
    std::filesystem::path saved_;
};

TEST(AppendingFile, EveryLineIsInTheFileWhenAppendReturns) {
    TempDir dir;
    dir.write("p.log", "old\r\n");
    platform::AppendingFile file;
    std::string expected = "old\r\n";
    // The second line is empty and the third holds a byte that is not valid UTF-8 by itself; both
    // must arrive unchanged.
    for (const std::string line : {"one\r\n", "\r\n", "three \xE4\r\n"}) {
        file.append(dir.tool("p.log"), line);
        expected += line;
        // Read while `file` is still alive, so bytes that wait for its destructor would be missed.
        EXPECT_EQ(readBytes(dir.native("p.log")), expected);
    }
}

TEST(AppendingFile, RelativeNameFollowsTheCurrentDirectory) {
    TempDir dir;
    // Declared after `dir` and so destroyed before it: the process has left the temporary folder
    // when TempDir's destructor runs.
    CurrentDirectory restore;
    dir.mkdir("a");
    dir.mkdir("b");
    platform::AppendingFile file;
    ASSERT_TRUE(platform::setCurrentDirectory(dir.tool("a")));
    file.append("p.log", "1\r\n");
    ASSERT_TRUE(platform::setCurrentDirectory(dir.tool("b")));
    file.append("p.log", "2\r\n");
    // Back in the first folder the existing file must be continued, not started again: "1" stays
    // and "3" follows it.
    ASSERT_TRUE(platform::setCurrentDirectory(dir.tool("a")));
    file.append("p.log", "3\r\n");
    EXPECT_EQ(readBytes(dir.native("a/p.log")), "1\r\n3\r\n");
    EXPECT_EQ(readBytes(dir.native("b/p.log")), "2\r\n");
}

TEST(AppendingFile, RemovedOrReplacedFileGetsTheNextLines) {
    TempDir dir;
    platform::AppendingFile file;
    file.append(dir.tool("p.log"), "1\r\n");
    // On POSIX a handle kept open would go on writing to the removed file, which no name leads to
    // any more.
    std::filesystem::remove(dir.native("p.log"));
    file.append(dir.tool("p.log"), "2\r\n");
    EXPECT_EQ(readBytes(dir.native("p.log")), "2\r\n");
    dir.write("other", "new\r\n");
    // The name now leads to a different file with content of its own, which the next append must
    // keep.
    std::filesystem::rename(dir.native("other"), dir.native("p.log"));
    file.append(dir.tool("p.log"), "3\r\n");
    EXPECT_EQ(readBytes(dir.native("p.log")), "new\r\n3\r\n");
}

TEST(AppendingFile, ReadOnlyFileFailsWithTheSystemsCodeEveryTime) {
    TempDir dir;
    platform::AppendingFile file;
    file.append(dir.tool("p.log"), "1\r\n");
    dir.makeReadOnly("p.log");
    // The object has already written once, so the refusal must be noticed after a success, and the
    // second round shows that a failure does not change the next answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            file.append(dir.tool("p.log"), "2\r\n");
            ADD_FAILURE() << "a read-only log file took a line";
        } catch (const platform::InOutError& e) {
            EXPECT_EQ(e.code(), accessDenied);
            // The message has to name the file as the caller spelled it.
            EXPECT_NE(std::string(e.what()).find(dir.tool("p.log")), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(readBytes(dir.native("p.log")), "1\r\n");
    // Adds the one bit and keeps the others; the same object must then recover.
    std::filesystem::permissions(dir.native("p.log"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    file.append(dir.tool("p.log"), "3\r\n");
    EXPECT_EQ(readBytes(dir.native("p.log")), "1\r\n3\r\n");
}

TEST(AppendingFile, MissingDirectoryFails) {
    TempDir dir;
    platform::AppendingFile file;
    try {
        file.append(dir.tool("none/p.log"), "1\r\n");
        ADD_FAILURE() << "a log file in a missing directory took a line";
    } catch (const platform::InOutError& e) {
        EXPECT_EQ(e.code(), pathNotFound);
    }
}

TEST(AppendingFile, ALineThatDoesNotFitWholeIsTakenBack) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk needs a small volume of its own, which only an administrator "
                    "can mount, and Windows has no file size limit that a process could lower";
#else
    TempDir dir;
    const std::string disk = dir.mkdir("disk");
    // A real full disk where this process may mount one, else the file size limit, at which
    // writes fail the same way.
    const bool mounted = ::geteuid() == 0 && mountTinyFilesystem(disk, "8k");
    const std::string log = dir.tool("disk/quorrel.log");
    // Two rounds of 3000 bytes stay below 8192, while the 20002 bytes of `huge` exceed it even in
    // an empty file.
    const std::string first(3000, 'a');
    const std::string huge = std::string(20000, 'b') + "\r\n";
    std::string expected;
    {
        // Held by a pointer so that the limit is set only without a mount, and ends with this
        // block, before the last comparison.
        std::unique_ptr<FileSizeLimit> limit;
        if (!mounted) {
            limit = std::make_unique<FileSizeLimit>(8192);
        }
        // Both ways of appending share one file, so `expected` grows to 3000 bytes in the first
        // round and 6000 in the second.
        for (const bool oneCallEach : {false, true}) {
            SCOPED_TRACE(oneCallEach);
            platform::AppendingFile file;
            const auto append = [&](const std::string& bytes) {
                if (oneCallEach) {
                    platform::appendFile(log, bytes);
                } else {
                    file.append(log, bytes);
                }
            };
            append(first);
            expected += first;
            EXPECT_THROW(append(huge), platform::InOutError);
            // Under the limit 5192 more bytes would fit in the first round, so a partial write is
            // possible and must leave no trace.
            EXPECT_EQ(readBytes(dir.native("disk/quorrel.log")), expected);
        }
        // Room again for a short line: it follows the whole lines, not a broken one.
        platform::AppendingFile file;
        file.append(log, "next\r\n");
        expected += "next\r\n";
    }
    EXPECT_EQ(readBytes(dir.native("disk/quorrel.log")), expected);
    // MNT_DETACH takes the mount out of the tree even while it is busy, and does so before `dir`
    // is destroyed.
    if (mounted) {
        ::umount2(disk.c_str(), MNT_DETACH);
    }
#endif
}

} // namespace
