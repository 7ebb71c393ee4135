/*
 * Tests createNewFile under trouble: a writer killed halfway, a full disk, a temporary file still
 * in use, and a name already taken. The expected pattern is that bytes go to a temporary name
 * first and the wanted name appears only when the file is whole. After each case the folder is
 * listed, so leftovers count as much as the content. A later call also removes what a killed
 * writer left, but neither a temporary file under lock nor a backup.
 */
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/ErrorMessage.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include "support/TimeLimit.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// A report of some size: a kill or a full disk meets it halfway.
[[maybe_unused]] std::string reportBytes() {
    // The 4000 lines come to 70890 bytes, well over the 16384 allowed by the limits below, so
    // writing cannot finish under them.
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        text += "report line " + std::to_string(i) + "\r\n";
    }
    return text;
}

#ifndef _WIN32

TEST(NewFile, AKillWhileItIsWrittenLeavesNoFileOfItsNameAndTheNextOneClearsUp) {
    TempDir dir;
    dir.mkdir("reports");
    const std::string wanted = dir.tool("reports/2004-12-13-14-05-09.txt");
    // The system itself kills the writer halfway: past the file size limit a write ends the
    // process, as kill -9 would, unless the signal is caught.
    const ChildOutcome killed = runWithTimeLimit([&] {
        // If the signal were ignored, the write would merely fail with an error and the child
        // would live to clean up.
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit low {};
        ::getrlimit(RLIMIT_FSIZE, &low);
        // Lowers the soft limit only, which is the one the system applies to writes.
        low.rlim_cur = 16384;
        ::setrlimit(RLIMIT_FSIZE, &low);
        platform::createNewFile(wanted, reportBytes());
        return 0;
    });
    ASSERT_TRUE(killed.ended);
    // An exit code of -1 means that the child did not end by itself. Returning 0 would show that
    // the limit had not stopped it.
    ASSERT_EQ(killed.exitCode, -1) << "the writer was not killed";
    const std::vector<std::string> left = entriesOf(dir.path() / "reports");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(platform::isSaveTemporaryName(left[0])) << left[0];

    // The next report takes the name the killed one never had, whole, and the remains go.
    EXPECT_EQ(platform::createNewFile(wanted, reportBytes()), wanted);
    EXPECT_TRUE(readBytes(dir.native("reports/2004-12-13-14-05-09.txt")) == reportBytes());
    EXPECT_EQ(entriesOf(dir.path() / "reports"),
              std::vector<std::string>{"2004-12-13-14-05-09.txt"});
}

// The counterpart of the test before: a temporary name alone does not make a file rubbish. The
// lock marks it as being written, and the .bak.tmp ending marks a backup.
TEST(NewFile, ATemporaryFileAWriterHoldsAndABackupStay) {
    TempDir dir;
    const std::string held = "2004-12-13-14-05-08.txt.00000000000000aa.tmp";
    const std::string backup = "engine.ini.00000000000000bb.bak.tmp";
    dir.write("reports/" + held, "being written");
    dir.write("reports/" + backup, "a backup");
    const int fd = ::open(dir.native("reports/" + held).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file, not to the process, so it also holds against another
    // descriptor opened by this same process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    platform::createNewFile(dir.tool("reports/2004-12-13-14-05-09.txt"), "report");
    ::close(fd);
    EXPECT_EQ(entriesOf(dir.path() / "reports"),
              (std::vector<std::string>{"2004-12-13-14-05-08.txt.00000000000000aa.tmp",
                                        "2004-12-13-14-05-09.txt", backup}));
}

TEST(NewFile, AFullDiskSaysSoAndLeavesNothing) {
    TempDir dir;
    const std::string disk = dir.mkdir("reports");
    // A real full disk where this process may mount one, else the file size limit, at which
    // writes fail the same way with their own reason.
    const bool mounted = ::geteuid() == 0 && mountTinyFilesystem(disk, "16k");
    const std::string wanted = dir.tool("reports/2004-12-13-14-05-09.txt");
    std::string message;
    {
        // The limit lasts for this block only; the checks after it, and the test's own output,
        // must be able to write freely.
        std::unique_ptr<FileSizeLimit> limit;
        if (!mounted) {
            limit = std::make_unique<FileSizeLimit>(16384);
        }
        message = messageOf([&] { platform::createNewFile(wanted, reportBytes()); });
    }
    // Listed before the file system is detached; afterwards the path would show the folder
    // underneath, which is empty in any case.
    const std::vector<std::string> left = entriesOf(dir.path() / "reports");
    if (mounted) {
        ::umount2(disk.c_str(), MNT_DETACH);
    }
    EXPECT_EQ(message,
              "Stream write error: " + wanted + ": " + std::strerror(mounted ? ENOSPC : EFBIG));
    if (mounted) {
        // The check above builds its text with strerror, as the code under test may do; this one
        // fixes the wording a user sees.
        EXPECT_EQ(message, "Stream write error: " + wanted + ": No space left on device");
    }
    EXPECT_TRUE(left.empty());
}

#endif

TEST(NewFile, TwoInOneSecondGetTwoNamesAndALinkIsNeverFollowed) {
    TempDir dir;
    dir.write("outside.txt", "not the audit's");
    dir.mkdir("reports");
#ifndef _WIN32
    fs::create_symlink(dir.path() / "outside.txt",
                       dir.path() / "reports/audit-2004-12-13-14-05-09.txt");
#endif
    const std::string wanted = dir.tool("reports/audit-2004-12-13-14-05-09.txt");
    const std::string first = platform::createNewFile(wanted, "first");
    const std::string second = platform::createNewFile(wanted, "second");
    // Only the difference is required here, because the link that occupies the wanted name on
    // POSIX shifts the numbering there.
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(platform::toNative(first)), "first");
    EXPECT_EQ(readBytes(platform::toNative(second)), "second");
    EXPECT_EQ(readBytes(dir.native("outside.txt")), "not the audit's");
#ifndef _WIN32
    // The link counts as a taken name, so the first file is already number 2. The link itself
    // stays, and the file it points to keeps its text.
    EXPECT_EQ(first, dir.tool("reports/audit-2004-12-13-14-05-09 (2).txt"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "reports/audit-2004-12-13-14-05-09.txt"));
#else
    EXPECT_EQ(first, wanted);
#endif
}

} // namespace
