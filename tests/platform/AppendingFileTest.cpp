#include "platform/AppendingFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifndef _WIN32
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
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

// Writes the bytes as the file's whole content.
[[maybe_unused]] void writeBytes(const std::string& nativePath, std::string_view bytes) {
    std::ofstream(nativePath, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

TEST(AppendingFile, ALineThatDoesNotFitLeavesAtMostItsStartAndTheNextBeginsALine) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk needs a small volume of its own, which only an administrator "
                    "can mount, and Windows has no file size limit that a process could lower";
#else
    TempDir dir;
    const std::string first = std::string(3000, 'a') + "\r\n";
    const std::string huge = std::string(20000, 'b') + "\r\n";
    for (const bool oneCallEach : {false, true}) {
        SCOPED_TRACE(oneCallEach);
        const std::string disk = dir.mkdir(oneCallEach ? "disk1" : "disk0");
        // A real full disk where this process may mount one, else the file size limit, at
        // which writes fail the same way. A filler file on the disk makes room later.
        const bool mounted = ::geteuid() == 0 && mountTinyFilesystem(disk, "12k");
        const std::string log = platform::fromNative(disk + "/quorrel.log");
        if (mounted) {
            writeBytes(disk + "/filler", "x");
        }
        platform::AppendingFile file;
        const auto append = [&](const std::string& bytes) {
            if (oneCallEach) {
                platform::appendFile(log, bytes);
            } else {
                file.append(log, bytes);
            }
        };
        std::string left;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (!mounted) {
                limit = std::make_unique<FileSizeLimit>(8192);
            }
            append(first);
            try {
                append(huge);
                ADD_FAILURE() << "a line larger than the disk fitted";
            } catch (const platform::InOutError& e) {
                EXPECT_EQ(e.code(), mounted ? ENOSPC : EFBIG) << e.what();
            }
            const std::string bytes = readBytes(disk + "/quorrel.log");
            ASSERT_TRUE(bytes.starts_with(first));
            // Never cut back (others may have appended since), so the start of the failed
            // line may stay: nothing else.
            left = bytes.substr(first.size());
            EXPECT_LT(left.size(), huge.size());
            EXPECT_TRUE(huge.starts_with(left));
        }
        if (mounted) {
            std::filesystem::remove(disk + "/filler");
        }
        // The protocol's next line starts on a line of its own; a plain append adds its
        // bytes as they are.
        append("next\r\n");
        EXPECT_EQ(readBytes(disk + "/quorrel.log"),
                  first + left + (left.empty() || oneCallEach ? "" : "\r\n") + "next\r\n");
        if (mounted) {
            ::umount2(disk.c_str(), MNT_DETACH);
        }
    }
#endif
}

#ifndef _WIN32

// The lines one writer appends: numbered, tagged and long enough that a disk of a few pages
// fills after some hundred of them.
std::string numberedLine(char writer, int number) {
    char head[32];
    std::snprintf(head, sizeof head, "%c %05d ", writer, number);
    return head + std::string(90, writer) + "\r\n";
}

// Appends lines until told to stop, whether they fit or not, and tells when the first one
// failed with a file beside the disk; the numbers of the lines that got in go to its own
// file.
int appendUntilStopped(const TempDir& dir, const std::string& log, char writer) {
    platform::AppendingFile file;
    std::string written;
    bool full = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int number = 0;
         !std::filesystem::exists(dir.native("stop")) && std::chrono::steady_clock::now() < limit;
         ++number) {
        try {
            file.append(log, numberedLine(writer, number));
            written += std::to_string(number) + "\n";
        } catch (const platform::InOutError&) {
            if (!full) {
                writeBytes(dir.native(std::string(1, writer) + ".full"), "");
            }
            full = true;
        }
    }
    writeBytes(dir.native(std::string(1, writer) + ".written"), written);
    return full ? 0 : 1;
}

// The whole lines of the log and their places. Every piece between line breaks must be a
// line of one writer, or the start of one whose write failed.
std::map<std::string, std::size_t> wholeLinesOf(const std::string& bytes) {
    std::map<std::string, std::size_t> whole;
    std::size_t begin = 0;
    for (std::size_t index = 0; begin < bytes.size(); ++index) {
        const std::size_t end = bytes.find("\r\n", begin);
        const std::string piece =
            bytes.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        begin = end == std::string::npos ? bytes.size() : end + 2;
        if (piece.empty()) {
            continue; // two writers that both saw a broken line before them
        }
        const char writer = piece.front();
        const std::string line =
            numberedLine(writer, piece.size() >= 7 ? std::atoi(piece.c_str() + 2) : 0);
        if (piece.size() + 2 == line.size() && line.starts_with(piece)) {
            EXPECT_TRUE(whole.emplace(piece, index).second) << "twice: " << piece;
        } else {
            EXPECT_TRUE((writer == 'A' || writer == 'B') && line.starts_with(piece))
                << "neither a line nor the start of one: " << piece;
        }
    }
    return whole;
}

TEST(AppendingFile, TwoWritersOnAFullDiskLoseNoLineThatGotIn) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    TempDir dir;
    const std::string disk = dir.mkdir("disk");
    if (!mountTinyFilesystem(disk, "256k")) {
        GTEST_SKIP() << "no file system can be mounted here";
    }
    // Each filler takes a page of the disk; removed one at a time, they let the disk fill
    // again and again while both writers append.
    constexpr int fillers = 40;
    for (int i = 0; i < fillers; ++i) {
        writeBytes(disk + "/filler" + std::to_string(i), "f");
    }
    const std::string log = platform::fromNative(disk + "/quorrel.log");
    std::vector<pid_t> writers;
    for (const char writer : {'A', 'B'}) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(appendUntilStopped(dir, log, writer));
        }
        writers.push_back(child);
    }
    for (int wait = 0; wait < 10000 && !(std::filesystem::exists(dir.native("A.full")) &&
                                         std::filesystem::exists(dir.native("B.full")));
         ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < fillers; ++i) {
        std::filesystem::remove(disk + "/filler" + std::to_string(i));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    writeBytes(dir.native("stop"), "");
    for (const pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the disk never filled";
    }
    const std::string bytes = readBytes(disk + "/quorrel.log");
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << "the log holds NUL bytes";
    // Every line whose append returned is there whole, in its writer's order.
    const std::map<std::string, std::size_t> whole = wholeLinesOf(bytes);
    for (const char writer : {'A', 'B'}) {
        SCOPED_TRACE(writer);
        const std::string numbers = readBytes(dir.native(std::string(1, writer) + ".written"));
        std::size_t previous = 0;
        int count = 0;
        for (std::size_t at = 0; at < numbers.size(); at = numbers.find('\n', at) + 1) {
            std::string line = numberedLine(writer, std::atoi(numbers.c_str() + at));
            line.resize(line.size() - 2);
            const auto found = whole.find(line);
            ASSERT_NE(found, whole.end()) << "lost: " << line;
            EXPECT_GT(found->second + 1, previous) << "out of order: " << line;
            previous = found->second + 1;
            ++count;
        }
        EXPECT_GT(count, 20) << "too few lines got in for the test to say anything";
    }
}

#endif

} // namespace
