#include "platform/Error.h"
#include "platform/Files.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using platform::ReadResult;
using platform::WriteResult;

std::string everyByte() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int c = 0; c < 256; ++c) {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& native) {
    struct stat st {};
    ::lstat(native.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(ReadWholeFile, GivesEveryByteOfFilesSmallAndLarge) {
    TempDir dir;
    const std::string large(3u << 20, '\xA5');
    for (const std::string& bytes : {std::string(), everyByte(), large}) {
        dir.write("f", bytes);
        std::string read = "left over";
        ASSERT_EQ(platform::readWholeFile(dir.tool("f"), read), ReadResult::Read);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(platform::readFile(dir.tool("f")), bytes);
    }
}

TEST(ReadWholeFile, TellsAFileThatCannotBeOpenedFromOneThatCannotBeRead) {
    TempDir dir;
    dir.mkdir("sub");
    // Opens as a file but fails on the first read, whoever runs the test.
    fs::create_symlink("/proc/self/mem", dir.path() / "unreadable");
    const struct {
        const char* name;
        ReadResult expected;
    } cases[] = {
        {"missing", ReadResult::CannotOpen},
        {"sub", ReadResult::CannotOpen},
        {"unreadable", ReadResult::CannotRead},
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
    TempDir dir;
    const mode_t mask = ::umask(022);
    EXPECT_EQ(platform::writeWholeFile(dir.tool("new"), everyByte()), WriteResult::Written);
    ::umask(mask);
    EXPECT_EQ(readBytes(dir.native("new")), everyByte());
    EXPECT_EQ(modeOf(dir.native("new")), 0644u);

    for (const mode_t mode : {0600u, 0640u, 0200u, 0402u}) {
        SCOPED_TRACE(mode);
        dir.write("kept", "a much longer old content");
        ::chmod(dir.native("kept").c_str(), mode);
        EXPECT_EQ(platform::writeWholeFile(dir.tool("kept"), "new"), WriteResult::Written);
        EXPECT_EQ(modeOf(dir.native("kept")), mode);
        ::chmod(dir.native("kept").c_str(), 0600);
        EXPECT_EQ(readBytes(dir.native("kept")), "new");
    }
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"kept", "new"}));
}

TEST(WriteWholeFile, WhatCannotBeCreatedStaysAsItWas) {
    TempDir dir;
    dir.write("readonly", "old");
    dir.makeReadOnly("readonly");
    dir.mkdir("folder");
    fs::create_symlink(dir.path() / "nothing", dir.path() / "dangling");
    const char* const names[] = {"readonly", "folder", "missing/file", "dangling"};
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
    EXPECT_EQ(modeOf(dir.native("readonly")), 0444u);
    // The link that leads nowhere is still that link, and nothing came beside it.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"dangling", "folder", "readonly"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

TEST(WriteWholeFile, ALinkIsWrittenThroughAndStaysALink) {
    TempDir dir;
    dir.write("target", "old");
    fs::create_symlink(dir.path() / "target", dir.path() / "link");
    EXPECT_EQ(platform::writeWholeFile(dir.tool("link"), "new"), WriteResult::Written);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(readBytes(dir.native("target")), "new");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"link", "target"}));
}

TEST(WriteWholeFile, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    dir.write("table", "old");
    // The file size limit lets the write fail after its first bytes, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit low = saved;
    low.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    const WriteResult result = platform::writeWholeFile(dir.tool("table"), std::string(65536, 'x'));
    std::string message;
    try {
        platform::writeFile(dir.tool("table"), std::string(65536, 'x'));
    } catch (const platform::Error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, WriteResult::CannotWrite);
    EXPECT_EQ(message, "Stream write error: " + dir.tool("table"));
    EXPECT_EQ(readBytes(dir.native("table")), "old");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"table"});
}

std::string messageOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const platform::Error& e) {
        return e.what();
    }
    return "no error";
}

ino_t inodeOf(const std::string& native) {
    struct stat st {};
    ::stat(native.c_str(), &st);
    return st.st_ino;
}

TEST(ReadWholeFile, OnlyRegularFilesAreReadAndNothingWaits) {
    TempDir dir;
    // Neither a pipe without a writer nor an endless device may stall or fill the reader.
    ASSERT_EQ(::mkfifo(dir.native("pipe").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    for (const char* name : {"pipe", "zero"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        EXPECT_EQ(platform::readWholeFile(dir.tool(name), bytes), ReadResult::NotRegular);
        EXPECT_EQ(messageOf([&] { platform::readFile(dir.tool(name)); }),
                  "Cannot open file " + dir.tool(name) + ": it is not a regular file");
    }
}

TEST(WriteWholeFile, EqualBytesLeaveTheFileUntouched) {
    TempDir dir;
    dir.write("same", "content\r\n");
    setLocalMtime(dir.native("same"), 2004, 12, 13, 14, 5, 8);
    const auto before = fs::last_write_time(dir.native("same"));
    const ino_t inode = inodeOf(dir.native("same"));
    EXPECT_EQ(platform::writeWholeFile(dir.tool("same"), "content\r\n"), WriteResult::Written);
    EXPECT_EQ(fs::last_write_time(dir.native("same")), before);
    EXPECT_EQ(inodeOf(dir.native("same")), inode);
}

TEST(WriteWholeFile, Utf16TextIsNeverRewritten) {
    TempDir dir;
    for (const std::string bom : {"\xFF\xFE", "\xFE\xFF"}) {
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
    const ino_t inode = inodeOf(dir.native("BuildSettings.h"));
    for (const std::string text : {"#define EURO 1\r\n#define X 2\r\n", "short"}) {
        EXPECT_EQ(platform::writeWholeFile(dir.tool("BuildSettings.h"), text),
                  WriteResult::Written);
        EXPECT_EQ(inodeOf(dir.native("BuildSettings.h")), inode);
        EXPECT_EQ(readBytes(dir.native("second.h")), text);
    }
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"BuildSettings.h", "second.h"}));
}

TEST(WriteWholeFile, AFailedRewriteInPlaceGivesTheOldBytesBack) {
    TempDir dir;
    dir.write("table", "old");
    fs::create_hard_link(dir.path() / "table", dir.path() / "link");
    WriteResult result = WriteResult::Written;
    {
        const FileSizeLimit full(4096);
        result = platform::writeWholeFile(dir.tool("table"), std::string(65536, 'x'));
    }
    EXPECT_EQ(result, WriteResult::CannotWrite);
    EXPECT_EQ(readBytes(dir.native("table")), "old");
    EXPECT_EQ(readBytes(dir.native("link")), "old");
}

TEST(WriteWholeFile, ATemporaryFileOfAKilledSaveGoesAtTheNextSave) {
    TempDir dir;
    dir.write("quorrel.ini", "old");
    dir.write("quorrel.ini.0123456789abcdef.tmp", "half");
    // Names the tool never gives, and the temporaries of other files, stay.
    dir.write("quorrel.ini.backup.tmp", "mine");
    dir.write("other.ini.0123456789abcdef.tmp", "theirs");
    EXPECT_EQ(platform::writeWholeFile(dir.tool("quorrel.ini"), "new"), WriteResult::Written);
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"other.ini.0123456789abcdef.tmp", "quorrel.ini",
                                        "quorrel.ini.backup.tmp"}));
}

TEST(WriteWholeFile, AReadOnlyFolderStillLetsItsWritableFileBeSaved) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    TempDir dir;
    dir.write("program/BuildSettings.h", "old");
    ::chmod(dir.native().c_str(), 0755);
    ::chmod(dir.native("program").c_str(), 0555);
    ::chown(dir.native("program/BuildSettings.h").c_str(), 65534, 65534);
    EXPECT_TRUE(runAsNobody([&] {
        return platform::writeWholeFile(dir.tool("program/BuildSettings.h"), "new") ==
               WriteResult::Written;
    }));
    EXPECT_EQ(readBytes(dir.native("program/BuildSettings.h")), "new");
    EXPECT_EQ(entriesOf(dir.path() / "program"), std::vector<std::string>{"BuildSettings.h"});
}

TEST(WriteWholeFile, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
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
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(readBytes(dir.native("engine.ini")), "new");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"engine.ini"});

    // Root can hand a new file to the owner, so the file is replaced whole and keeps them.
    EXPECT_EQ(platform::writeWholeFile(dir.tool("engine.ini"), "root's"), WriteResult::Written);
    ASSERT_EQ(::stat(dir.native("engine.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(readBytes(dir.native("engine.ini")), "root's");
}

} // namespace
