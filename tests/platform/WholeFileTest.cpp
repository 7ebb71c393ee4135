/*
 * Checks how whole files are read and saved: the result each obstacle gives, the message the
 * throwing variants make of it, and what is on the disk afterwards. readWholeFile and
 * writeWholeFile return a result value, while readFile and writeFile throw an Error, and several
 * tests send both over the same path. A save may put a new file in place of the old one or rewrite
 * the old one where it is, so the tests compare inode, owner, mode and links as well as content.
 * Folder listings reveal temporaries left behind. The umask, the file size limit and the signal
 * handling are process-wide, so tests that change them put them back after the writes.
 */
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/ErrorMessage.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using platform::ReadResult;
using platform::WriteResult;

// Gives 768 bytes, each value three times. Zero bytes, line ends and the value 26 are among them,
// so a read or write in text mode, or one that stops at a zero, would show.
std::string everyByte() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        // The counter is an int because a char cannot reach 256, and the loop would not end.
        for (int c = 0; c < 256; ++c) {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

#ifndef _WIN32
// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask keeps the
// permission, set-id and sticky bits and drops the file type. If the call fails, the zeroed
// structure gives 0.
mode_t modeOf(const std::string& native) {
    struct stat st {};
    ::lstat(native.c_str(), &st);
    return st.st_mode & 07777;
}
#endif

TEST(ReadWholeFile, GivesEveryByteOfFilesSmallAndLarge) {
    TempDir dir;
    // 3 << 20 is 3,145,728 bytes, enough to show a reader that stops after one small buffer.
    const std::string large(3u << 20, '\xA5');
    for (const std::string& bytes : {std::string(), everyByte(), large}) {
        dir.write("f", bytes);
        // The string starts out filled to prove that reading replaces its content; with the empty
        // file an append would otherwise go unnoticed.
        std::string read = "left over";
        ASSERT_EQ(platform::readWholeFile(dir.tool("f"), read), ReadResult::Read);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(platform::readFile(dir.tool("f")), bytes);
    }
}

// The result value tells the two failures apart, but readFile gives the same "Cannot open file"
// message for both.
TEST(ReadWholeFile, TellsAFileThatCannotBeOpenedFromOneThatCannotBeRead) {
    TempDir dir;
    dir.mkdir("sub");
    const UnreadableFile unreadable(dir, "unreadable");
    // Without a file that really refuses to be read, the last case would prove nothing, so the
    // test stops here.
    ASSERT_TRUE(unreadable.ready());
    const struct {
        const char* name;
        ReadResult expected;
    } cases[] = {
        {"missing", ReadResult::CannotOpen},
        {"sub", ReadResult::CannotOpen},
#ifdef _WIN32
        // The reader shares the file with readers only: Windows refuses it at the open.
        {"unreadable", ReadResult::CannotOpen},
#else
        {"unreadable", ReadResult::CannotRead},
#endif
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(platform::readWholeFile(dir.tool(c.name), bytes), c.expected) << c.name;
        try {
            platform::readFile(dir.tool(c.name));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.tool(c.name));
        }
    }
}

TEST(WriteWholeFile, CreatesWithTheUsualPermissionsAndReplacesKeepingThem) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have attributes, not permissions; FileReplace tests keep them";
#else
    TempDir dir;
    // A fixed umask makes the outcome independent of the session: the usual creation mode 0666
    // without the bits of 022 is 0644.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(platform::writeWholeFile(dir.tool("new"), everyByte()), WriteResult::Written);
    ::umask(mask);
    EXPECT_EQ(readBytes(dir.native("new")), everyByte());
    EXPECT_EQ(modeOf(dir.native("new")), 0644u);

    // The mode 0200 has no read bit at all, and 0402 gives the write bit to others but not to the
    // owner. Both files must still be saved, and with their modes unchanged.
    for (const mode_t mode : {0600u, 0640u, 0200u, 0402u}) {
        SCOPED_TRACE(mode);
        // The old content is longer than the new, so any tail left over from it would show in the
        // comparison.
        dir.write("kept", "a much longer old content");
        ::chmod(dir.native("kept").c_str(), mode);
        EXPECT_EQ(platform::writeWholeFile(dir.tool("kept"), "new"), WriteResult::Written);
        // The mode has to be checked before the chmod that follows. That one is there for the
        // test's own reading, which a mode of 0200 would deny to an ordinary user.
        EXPECT_EQ(modeOf(dir.native("kept")), mode);
        ::chmod(dir.native("kept").c_str(), 0600);
        EXPECT_EQ(readBytes(dir.native("kept")), "new");
    }
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"kept", "new"}));
#endif
}

TEST(WriteWholeFile, WhatCannotBeCreatedStaysAsItWas) {
    TempDir dir;
    dir.write("readonly", "old");
    dir.makeReadOnly("readonly");
    dir.mkdir("folder");
#ifdef _WIN32
    const char* const names[] = {"readonly", "folder", "missing/file"};
#else
    // Writing through this link would create the file "nothing" in the same folder, which the
    // listing further down would reveal.
    fs::create_symlink(dir.path() / "nothing", dir.path() / "dangling");
    const char* const names[] = {"readonly", "folder", "missing/file", "dangling"};
#endif
    // Each name stands for another obstacle: a file without write bits, a folder in the file's
    // place, a missing parent folder and, outside Windows, a link without a target.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::writeWholeFile(dir.tool(name), "new"), WriteResult::CannotCreate);
        try {
            platform::writeFile(dir.tool(name), "new");
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.tool(name));
        }
    }
    EXPECT_EQ(readBytes(dir.native("readonly")), "old");
#ifdef _WIN32
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"folder", "readonly"}));
#else
    EXPECT_EQ(modeOf(dir.native("readonly")), 0444u);
    // The link that leads nowhere is still that link, and nothing came beside it.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"dangling", "folder", "readonly"}));
#endif
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

TEST(WriteWholeFile, ALinkIsWrittenThroughAndStaysALink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege that Windows users do not have by default";
#else
    TempDir dir;
    dir.write("target", "old");
    fs::create_symlink(dir.path() / "target", dir.path() / "link");
    // Replacing the name itself would turn the link into a regular file and leave the target with
    // its old bytes, so the save has to work on the target.
    EXPECT_EQ(platform::writeWholeFile(dir.tool("link"), "new"), WriteResult::Written);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(readBytes(dir.native("target")), "new");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"link", "target"}));
#endif
}

TEST(WriteWholeFile, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit that a process could lower";
#else
    TempDir dir;
    dir.write("table", "old");
    // The file size limit lets the write fail after its first bytes, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, as above, the write fails with EFBIG instead and the save can report it.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit low = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    low.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // The 65536 bytes are sixteen times the limit, so the first 4096 fit and the failure comes in
    // the middle of the content.
    const WriteResult result = platform::writeWholeFile(dir.tool("table"), std::string(65536, 'x'));
    // Collected now and compared after the limit is restored, because the limit would also apply
    // to a report file the test run writes. If nothing is thrown, the text stays empty and the
    // comparison fails.
    std::string message;
    try {
        platform::writeFile(dir.tool("table"), std::string(65536, 'x'));
    } catch (const platform::Error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, WriteResult::CannotWrite);
    // The system's reason follows: a full disk says "No space left on device".
    EXPECT_EQ(message, "Stream write error: " + dir.tool("table") + ": " + std::strerror(EFBIG));
    EXPECT_EQ(readBytes(dir.native("table")), "old");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"table"});
#endif
}

// The file's number on its volume, which a replacement by a new file changes.
std::uint64_t inodeOf(const std::string& native) {
#ifdef _WIN32
    // Asking for no access rights is enough to query the file's information, and sharing
    // everything avoids a conflict with other open handles. The backup flag lets folders be opened
    // too.
    const HANDLE h =
        CreateFileA(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE) {
        // A file that cannot be opened gives 0.
        return 0;
    }
    GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    // Windows delivers the number in two halves of 32 bits, joined here with the high half on top.
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
#else
    // Unlike modeOf this follows a link, so it gives the number of the file that holds the bytes.
    struct stat st {};
    ::stat(native.c_str(), &st);
    return st.st_ino;
#endif
}

TEST(ReadWholeFile, OnlyRegularFilesAreReadAndNothingWaits) {
    TempDir dir;
    // Neither a pipe without a writer nor an endless device may stall or fill the reader.
#ifdef _WIN32
    const std::string pipeName =
        "\\\\.\\pipe\\quorrel-test-" + std::to_string(GetCurrentProcessId());
    // One instance for each of the two opens below.
    HANDLE pipes[2];
    for (HANDLE& pipe : pipes) {
        pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 2, 4096, 4096,
                                0, nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    }
    // Closes both pipe instances however the test ends, an early return included.
    struct ClosePipes {
        HANDLE* h;
        ~ClosePipes() {
            CloseHandle(h[0]);
            CloseHandle(h[1]);
        }
    } closePipes{pipes};
    // The last name puts the device's name behind a folder, which must not make it pass for a
    // regular file.
    const std::string names[] = {pipeName, "NUL", dir.tool("NUL")};
#else
    // Opening a pipe for reading normally waits until a writer comes. No writer ever does here, so
    // a plain open would hang the test.
    ASSERT_EQ(::mkfifo(dir.native("pipe").c_str(), 0644), 0);
    // The link leads to a device that never reports an end, so what counts is the type of the
    // target and not that of the link.
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    const std::string names[] = {dir.tool("pipe"), dir.tool("zero")};
#endif
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string bytes;
        EXPECT_EQ(platform::readWholeFile(name, bytes), ReadResult::NotRegular);
        // Here the message adds a reason, which the plain open failures tested above do not have.
        EXPECT_EQ(messageOf([&] { platform::readFile(name); }),
                  "Cannot open file " + name + ": it is not a regular file");
    }
}

TEST(WriteWholeFile, EqualBytesLeaveTheFileUntouched) {
    TempDir dir;
    dir.write("same", "content\r\n");
    // The time is set years back, since on a file written a moment ago a rewrite might leave a
    // time too close to tell apart.
    setLocalMtime(dir.native("same"), 2004, 12, 13, 14, 5, 8);
    const auto before = fs::last_write_time(dir.native("same"));
    // The inode catches what the time could miss: a new file put in place with the old time copied
    // onto it. The result is still Written, so callers see an ordinary success.
    const std::uint64_t inode = inodeOf(dir.native("same"));
    EXPECT_EQ(platform::writeWholeFile(dir.tool("same"), "content\r\n"), WriteResult::Written);
    EXPECT_EQ(fs::last_write_time(dir.native("same")), before);
    EXPECT_EQ(inodeOf(dir.native("same")), inode);
}

TEST(WriteWholeFile, Utf16TextIsNeverRewritten) {
    TempDir dir;
    // Both byte orders are tried, since either mark at the start of the existing file must lead to
    // the refusal.
    for (const std::string bom : {"\xFF\xFE", "\xFE\xFF"}) {
        // The length 4 is given explicitly because the text contains zero bytes, and a string made
        // from the bare literal would end at the first one.
        const std::string wide = bom + std::string("a\0b\0", 4);
        dir.write("wide", wide);
        // Equal bytes as well: the refusal tells the user why such a file is not saved.
        for (const std::string& bytes : {std::string("ab"), wide}) {
            EXPECT_EQ(platform::writeWholeFile(dir.tool("wide"), bytes), WriteResult::Refused);
            EXPECT_EQ(messageOf([&] { platform::writeFile(dir.tool("wide"), bytes); }),
                      "Cannot save file " + dir.tool("wide") +
                          ": it is UTF-16 text, which this tool shows but never rewrites");
            EXPECT_EQ(readBytes(dir.native("wide")), wide);
        }
    }
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"wide"});
}

TEST(WriteWholeFile, AFileWithSeveralNamesIsRewrittenWhereItIs) {
    TempDir dir;
    dir.write("BuildSettings.h", "#define EURO 0\r\n");
    fs::create_hard_link(dir.path() / "BuildSettings.h", dir.path() / "second.h");
    // A replacement would give this name a new inode and leave second.h with the old bytes, so the
    // number must stay the same through both saves.
    const std::uint64_t inode = inodeOf(dir.native("BuildSettings.h"));
    // The file grows from 16 to 29 bytes and then shrinks to 5. The second step shows that the
    // file is cut to its new length, as 24 old bytes would remain otherwise.
    for (const std::string text : {"#define EURO 1\r\n#define X 2\r\n", "short"}) {
        EXPECT_EQ(platform::writeWholeFile(dir.tool("BuildSettings.h"), text),
                  WriteResult::Written);
        EXPECT_EQ(inodeOf(dir.native("BuildSettings.h")), inode);
        EXPECT_EQ(readBytes(dir.native("second.h")), text);
    }
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"BuildSettings.h", "second.h"}));
}

// The second name forces the rewrite in place, where no untouched original is left to fall back
// on, so the old content has to be put back after the failure. Its three bytes fit under the limit
// that stopped the new ones.
TEST(WriteWholeFile, AFailedRewriteInPlaceGivesTheOldBytesBack) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit that a process could lower";
#else
    TempDir dir;
    dir.write("table", "old");
    fs::create_hard_link(dir.path() / "table", dir.path() / "link");
    WriteResult result = WriteResult::Written;
    {
        // The limit lasts only for this block, so the checks afterwards run without it.
        const FileSizeLimit full(4096);
        result = platform::writeWholeFile(dir.tool("table"), std::string(65536, 'x'));
    }
    EXPECT_EQ(result, WriteResult::CannotWrite);
    EXPECT_EQ(readBytes(dir.native("table")), "old");
    EXPECT_EQ(readBytes(dir.native("link")), "old");
#endif
}

TEST(WriteWholeFile, ATemporaryFileOfAKilledSaveGoesAtTheNextSave) {
    TempDir dir;
    dir.write("quorrel.ini", "old");
    // A temporary's name is the file's own name, sixteen hex digits and .tmp. Both the name and
    // the age must fit before a save removes it.
    dir.write("quorrel.ini.0123456789abcdef.tmp", "half");
    // Killed a while ago: a fresh one may be another tool's save going on.
    setLocalMtime(dir.native("quorrel.ini.0123456789abcdef.tmp"), 2004, 12, 13, 14, 5, 8);
    // Names the tool never gives, and the temporaries of other files, stay.
    dir.write("quorrel.ini.backup.tmp", "mine");
    // This one has the right form but belongs to other.ini, so saving quorrel.ini must leave it
    // alone.
    dir.write("other.ini.0123456789abcdef.tmp", "theirs");
    EXPECT_EQ(platform::writeWholeFile(dir.tool("quorrel.ini"), "new"), WriteResult::Written);
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"other.ini.0123456789abcdef.tmp", "quorrel.ini",
                                        "quorrel.ini.backup.tmp"}));
}

TEST(WriteWholeFile, AReadOnlyFolderStillLetsItsWritableFileBeSaved) {
    SKIP_UNLESS_ANOTHER_USER();
#ifndef _WIN32
    TempDir dir;
    dir.write("program/BuildSettings.h", "old");
    ::chmod(dir.native().c_str(), 0755);
    ::chmod(dir.native("program").c_str(), 0555);
    ::chown(dir.native("program/BuildSettings.h").c_str(), 65534, 65534);
    // The user owns the file but cannot add an entry to its folder, so no temporary can be made
    // there and the file has to be written where it is.
    EXPECT_TRUE(runAsNobody([&] {
        return platform::writeWholeFile(dir.tool("program/BuildSettings.h"), "new") ==
               WriteResult::Written;
    }));
    EXPECT_EQ(readBytes(dir.native("program/BuildSettings.h")), "new");
    EXPECT_EQ(entriesOf(dir.path() / "program"), std::vector<std::string>{"BuildSettings.h"});
#endif
}

TEST(WriteWholeFile, AnotherUsersFileKeepsItsOwner) {
    SKIP_UNLESS_ANOTHER_USER();
#ifndef _WIN32
    // The folder is open to everyone, so the other user could put a new file in place, but that
    // file would then belong to them. The owner 4321 is neither root nor that user, which makes
    // such a change visible.
    TempDir dir;
    dir.write("engine.ini", "old");
    ::chmod(dir.native().c_str(), 0777);
    ::chmod(dir.native("engine.ini").c_str(), 0666);
    ::chown(dir.native("engine.ini").c_str(), 4321, 4321);
    EXPECT_TRUE(runAsNobody([&] {
        return platform::writeWholeFile(dir.tool("engine.ini"), "new") == WriteResult::Written;
    }));
    struct stat st {};
    ASSERT_EQ(::stat(dir.native("engine.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
    // The write bits for everyone must survive as well, or other users would lose the right to
    // save the file.
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(readBytes(dir.native("engine.ini")), "new");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"engine.ini"});

    // Root can hand a new file to the owner, so the file is replaced whole and keeps them.
    EXPECT_EQ(platform::writeWholeFile(dir.tool("engine.ini"), "root's"), WriteResult::Written);
    // The structure is filled again, since the values from before root's save would pass the check
    // without proving anything.
    ASSERT_EQ(::stat(dir.native("engine.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(readBytes(dir.native("engine.ini")), "root's");
#endif
}

} // namespace
