/*
 * Runs the timestamp lookup and the file copy against real entries in a temporary directory.
 * TempDir gives two forms of a path: tool() is handed to the functions under test, while native()
 * serves to look at the result from outside. Missing sources, directories and pipes must be passed
 * over without an error, but a source that cannot be opened or read, or a destination that cannot
 * be created, must raise platform::Error with an exact message. Where a destination already
 * exists, the failure cases also check that it keeps its old bytes.
 */
#include "util/_4files.h"

#include "platform/Error.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(GetFileDate, MissingPathGivesNoDate) {
    TempDir dir;
    EXPECT_TRUE(GetFileDate(dir.tool("missing")).isNull());
}

TEST(GetFileDate, RoundsDownToTwoSecondsAndSeesDirectories) {
    TempDir dir;
    const std::string file = dir.write("a.c", "x");
    // The odd second shows the direction of rounding: 7 must become 6, where rounding up would
    // give 8. The directory below gets an even 8, which must come back unchanged.
    setLocalMtime(file, 2004, 6, 15, 10, 15, 7);
    EXPECT_EQ(GetFileDate(dir.tool("a.c")), (platform::DateTime{2004, 6, 15, 10, 15, 6}));
    const std::string sub = dir.mkdir("sub");
    setLocalMtime(sub, 2010, 1, 2, 3, 4, 8);
    EXPECT_EQ(GetFileDate(dir.tool("sub")), (platform::DateTime{2010, 1, 2, 3, 4, 8}));
}

TEST(FileCopy, MissingSourceDoesNothing) {
    TempDir dir;
    FileCopy(dir.tool("missing"), dir.tool("dest"));
    EXPECT_FALSE(std::filesystem::exists(dir.native("dest")));
}

TEST(FileCopy, CopiesEmptyAndReplacesLongerDestinations) {
    TempDir dir;
    dir.write("empty", "");
    FileCopy(dir.tool("empty"), dir.tool("d1"));
    EXPECT_TRUE(std::filesystem::exists(dir.native("d1")));
    EXPECT_EQ(readBytes(dir.native("d1")), "");

    dir.write("short", "ab\xff");
    // The old content is longer than the three new bytes, so a copy that did not cut the
    // destination first would leave its tail behind.
    dir.write("d2", "a much longer old content");
    FileCopy(dir.tool("short"), dir.tool("d2"));
    EXPECT_EQ(readBytes(dir.native("d2")), "ab\xff");
    EXPECT_EQ(readBytes(dir.native("short")), "ab\xff");
}

TEST(FileCopy, OntoItselfFailsWithTheCreateErrorAndKeepsTheFile) {
    TempDir dir;
    dir.write("same", "content");
    try {
        FileCopy(dir.tool("same"), dir.tool("same"));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        // The message is the one for creating the destination, so the failure must come there and
        // before the file is emptied, or the content check below would fail.
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.tool("same"));
    }
    EXPECT_EQ(readBytes(dir.native("same")), "content");
}

TEST(FileCopy, ReadOnlyDestinationFailsAndStaysAsItWas) {
    TempDir dir;
    dir.write("src", "new");
    dir.write("dst", "old");
    dir.makeReadOnly("dst");
    try {
        FileCopy(dir.tool("src"), dir.tool("dst"));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.tool("dst"));
    }
    EXPECT_EQ(readBytes(dir.native("dst")), "old");
}

TEST(FileCopy, ADirectoryIsNoSourceAndCopiesNothing) {
    TempDir dir;
    dir.mkdir("adir");
    EXPECT_NO_THROW(FileCopy(dir.tool("adir"), dir.tool("dst")));
    EXPECT_FALSE(std::filesystem::exists(dir.native("dst")));
}

TEST(FileCopy, AFailedReadNamesBothFilesAndTheCause) {
    TempDir dir;
#ifdef _WIN32
    GTEST_SKIP() << "Windows refuses a file that another program writes at the open already "
                    "(ReadWholeFile tests that), and Wine holds no other handle to a lock on "
                    "the bytes, so a file that opens and then cannot be read is not to be had";
#else
    // Opens as a file but fails on the first read, whoever runs the test.
    std::filesystem::create_symlink("/proc/self/mem", dir.path() / "src");
#endif
    // A copy that emptied the destination before its first successful read would lose this text.
    dir.write("dst", "old");
    try {
        FileCopy(dir.tool("src"), dir.tool("dst"));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Fehler beim Kopieren der Datei\r\n\r\n" + dir.tool("src") +
                      "\r\n\r\nnach \r\n\r\n" + dir.tool("dst") +
                      "\r\n\r\nSystemfehlermeldung: \r\n\r\nStream read error");
    }
    EXPECT_EQ(readBytes(dir.native("dst")), "old");
}

TEST(FileCopy, ASourceThatIsThereButCannotBeOpenedSaysSo) {
    SKIP_UNLESS_ANOTHER_USER();
#ifndef _WIN32
    TempDir dir;
    dir.write("hashes.crc_org", "table");
    ::chmod(dir.native().c_str(), 0777);
    ::chmod(dir.native("hashes.crc_org").c_str(), 0600);
    // The directory is open to everybody but the source has mode 0600, so another user can see
    // that it exists without being able to open it. The final false makes a silent return fail
    // just as a wrong message does.
    EXPECT_TRUE(runAsNobody([&] {
        try {
            FileCopy(dir.tool("hashes.crc_org"), dir.tool("hashes.crc"));
        } catch (const platform::Error& e) {
            return std::string(e.what()) == "Cannot open file " + dir.tool("hashes.crc_org");
        }
        return false;
    }));
    EXPECT_FALSE(std::filesystem::exists(dir.native("hashes.crc")));
#endif
}

TEST(FileCopy, APipeIsNoSourceAndNothingWaitsForIt) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no named pipes among the files of a folder";
#else
    TempDir dir;
    // Without the pipe the source would simply be missing, and the test would pass for the wrong
    // reason.
    ASSERT_EQ(::mkfifo(dir.native("hashes.crc_org").c_str(), 0644), 0);
    dir.write("hashes.crc", "kept");
    // A plain open for reading blocks until a writer turns up, and none does here, so a wrong copy
    // would hang instead of failing.
    EXPECT_NO_THROW(FileCopy(dir.tool("hashes.crc_org"), dir.tool("hashes.crc")));
    EXPECT_EQ(readBytes(dir.native("hashes.crc")), "kept");
#endif
}

} // namespace
