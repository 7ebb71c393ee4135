#include "platform/Error.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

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

#ifndef _WIN32
mode_t modeOf(const std::string& native) {
    struct stat st {};
    ::lstat(native.c_str(), &st);
    return st.st_mode & 07777;
}
#endif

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
#ifdef _WIN32
    // Another program holds the file for writing and locks its bytes.
    dir.write("unreadable", "locked bytes");
    const HANDLE locker =
        CreateFileA(dir.native("unreadable").c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locker, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(locker, 0, 0, MAXDWORD, MAXDWORD));
#else
    // Opens as a file but fails on the first read, whoever runs the test.
    fs::create_symlink("/proc/self/mem", dir.path() / "unreadable");
#endif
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
#ifdef _WIN32
    UnlockFile(locker, 0, 0, MAXDWORD, MAXDWORD);
    CloseHandle(locker);
#endif
}

TEST(WriteWholeFile, CreatesWithTheUsualPermissionsAndReplacesKeepingThem) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have attributes, not permissions; FileReplace tests keep them";
#else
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
    fs::create_symlink(dir.path() / "nothing", dir.path() / "dangling");
    const char* const names[] = {"readonly", "folder", "missing/file", "dangling"};
#endif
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
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(readBytes(dir.native("table")), "old");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"table"});
#endif
}

} // namespace
