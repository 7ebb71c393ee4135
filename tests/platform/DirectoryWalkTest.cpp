/*
 * Checks the walk that visits the files below a folder and passes their content to a reader, and
 * readChunks, which reads one file without a walk. walk() collects the results, with allBytes as
 * the reader unless a test brings its own. The walk tests repeat over `modes`, because helpers and
 * the place where the status is taken must not change paths, order or content.
 */
#include "platform/DirectoryWalk.h"
#include "platform/FileContent.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using platform::WalkedFile;
using platform::WalkOptions;

// A content reader that gives the bytes themselves back, so a test sees what was read.
std::string allBytes(platform::FileContent& content) {
    std::string bytes;
    // The callback may run several times for one file, so the pieces are appended in the order
    // they arrive.
    const bool complete = content.read([&](const unsigned char* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
    });
    // No test file has this text as its content, so a failed read shows up as a mismatch even
    // after some bytes arrived.
    return complete ? bytes : "(read failed)";
}

std::vector<WalkedFile> walk(const std::string& directory, const WalkOptions& options = {},
                             const platform::ContentReader& read = allBytes) {
    std::vector<WalkedFile> files;
    // The visitor gets a reference it may change, so the content is moved out instead of copied.
    platform::walkFiles(
        directory, read, [&](WalkedFile& f) { files.push_back(std::move(f)); }, options);
    return files;
}

// Each byte is 7 more than the one before, wrapping at 256, so lost or shifted pieces show. Seed
// 'a' and size 3 give "aho".
std::string patterned(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7));
    }
    return bytes;
}

// The text before each set of options goes into the trace of a failure.
const std::vector<std::pair<std::string, WalkOptions>> modes = {
    {"no helper", WalkOptions{0, false, {}}},
    {"two helpers", WalkOptions{2, false, {}}},
    {"status in the walk", WalkOptions{0, true, {}}},
    {"status in the walk, three helpers", WalkOptions{3, true, {}}},
};

TEST(WalkFiles, EveryFileOnceInDepthFirstListingOrderWithItsWholeContent) {
    TempDir dir;
    std::map<std::string, std::string> contents;
    // An empty file, a tiny one, and sizes just below, exactly at and beyond multiples of 128 KiB
    // (131071, 131072 and 393221 bytes), where a read in blocks could lose or repeat bytes.
    const std::size_t sizes[] = {0, 1, 128 * 1024 - 1, 128 * 1024, 3 * 128 * 1024 + 5};
    int n = 0;
    for (const std::size_t size : sizes) {
        for (const char* folder : {"t", "t/a", "t/a/b", "t/c"}) {
            // The counter runs on through both loops, giving f0 to f19. The seed below is taken
            // after the increment and differs for each file, so swapped contents are noticed.
            const std::string name = std::string(folder) + "/f" + std::to_string(n++);
            contents[dir.tool(name)] = patterned(size, static_cast<char>(n));
            dir.write(name, contents[dir.tool(name)]);
        }
    }
    // A folder without files must add nothing to the results.
    dir.mkdir("t/empty");
    std::vector<std::pair<std::string, std::int64_t>> expected;
    // The listing order is up to the file system, so the expected order comes from a plain
    // depth-first visit instead of from sorted names.
    visitFilesDepthFirst(dir.tool("t"), [&](const std::string& path, const auto& entry) {
        expected.emplace_back(path, entry.modified);
    });
    // Checks the reference itself first: a visit that missed files would make the comparisons
    // below worthless.
    ASSERT_EQ(expected.size(), contents.size());
    for (const auto& [name, options] : modes) {
        SCOPED_TRACE(name);
        const std::vector<WalkedFile> files = walk(dir.tool("t"), options);
        ASSERT_EQ(files.size(), expected.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].path, expected[i].first);
            EXPECT_EQ(files[i].modified, expected[i].second) << files[i].path;
            // Compared inside EXPECT_TRUE so that a failure does not print hundreds of kilobytes
            // of binary data.
            EXPECT_TRUE(files[i].content == contents.at(files[i].path)) << files[i].path;
        }
    }
}

TEST(WalkFiles, WhatIsNoRegularFileIsVisitedUnread) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege that Windows users do not have by default, "
                    "and Windows has no named pipes among the files of a directory";
#else
    TempDir dir;
    dir.write("t/sub/a.c", "abc");
    // The link leads back to a folder above it, so a walk that followed it would go round in
    // circles.
    std::filesystem::create_directory_symlink(dir.native("t"), dir.native("t/sub/loop"));
    std::filesystem::create_symlink(dir.native("t/sub/a.c"), dir.native("t/sub/tofile"));
    std::filesystem::create_symlink(dir.native("t/nothing"), dir.native("t/sub/dangling"));
    // Nothing ever writes to this pipe, so opening it for reading in the usual blocking way would
    // wait forever.
    ASSERT_EQ(::mkfifo(dir.native("t/sub/pipe").c_str(), 0644), 0);
    for (const auto& [name, options] : modes) {
        SCOPED_TRACE(name);
        // Atomic because the reader may run on helper threads.
        std::atomic<int> reads{0};
        std::map<std::string, std::string> found;
        for (const WalkedFile& f : walk(dir.tool("t"), options, [&](platform::FileContent& c) {
                 ++reads;
                 return allBytes(c);
             })) {
            // Cuts off the folder and the one separator after it, leaving names such as sub\a.c.
            found[f.path.substr(dir.tool("t").size() + 1)] = f.content;
        }
        const std::map<std::string, std::string> expected = {
            {"sub\\a.c", "abc"},   {"sub\\loop", ""}, {"sub\\tofile", "abc"},
            {"sub\\dangling", ""}, {"sub\\pipe", ""},
        };
        EXPECT_EQ(found, expected);
        // Only a.c and the link to it reach the reader. The count is needed because an empty
        // content alone could also come from a reader that was called and got nothing.
        EXPECT_EQ(reads.load(), 2);
    }
#endif
}

TEST(WalkFiles, NoMoreThanTheSizeOfTheListingIsRead) {
#ifdef _WIN32
    GTEST_SKIP() << "the reader of a size known from the listing is the POSIX walk's; Windows "
                    "reads through a handle up to the end, and no other program may write the "
                    "file meanwhile";
#else
    for (const auto& [name, options] : modes) {
        // A new folder for each mode, since the file is four bytes longer after a round.
        TempDir dir;
        const std::string native = dir.write("t/f", "0123456789");
        // The file grows while it is read: what it gained since the listing is not read.
        const auto growing = [&native](platform::FileContent& content) {
            std::string bytes;
            bool grown = false;
            content.read([&](const unsigned char* data, std::size_t size) {
                if (!grown) {
                    // The temporary stream closes at the end of the statement, so the added bytes
                    // are in the file before reading goes on. The flag limits this to the first
                    // chunk.
                    std::ofstream(native, std::ios::binary | std::ios::app) << "more";
                    grown = true;
                }
                bytes.append(reinterpret_cast<const char*>(data), size);
            });
            return bytes;
        };
        const auto files = walk(dir.tool("t"), options, growing);
        ASSERT_EQ(files.size(), 1u) << name;
        EXPECT_EQ(files[0].content, "0123456789") << name;
        // 10 + 4 bytes: proves that the file did grow, without which the check above would show
        // nothing.
        EXPECT_EQ(std::filesystem::file_size(native), 14u) << name;
    }
#endif
}

TEST(ReadChunks, TheChunksMakeTheWholeFile) {
    TempDir dir;
    // The name is reused, so the empty file comes after one of 131073 bytes and must return none
    // of them. It still counts as a successful read.
    for (const std::size_t size : {std::size_t{1}, std::size_t{128 * 1024 + 1}, std::size_t{0}}) {
        const std::string bytes = patterned(size, 'a');
        dir.write("f", bytes);
        std::string read;
        EXPECT_TRUE(platform::readChunks(dir.tool("f"), [&](const unsigned char* d, std::size_t n) {
            read.append(reinterpret_cast<const char*>(d), n);
        })) << size;
        EXPECT_TRUE(read == bytes) << size;
    }
}

TEST(ReadChunks, NoRegularFileGivesNothingAndNeverStalls) {
    TempDir dir;
    dir.mkdir("sub");
    const UnreadableFile unreadable(dir, "unreadable");
    // Stops here if the file could not be made unreadable, as the loop below relies on it.
    ASSERT_TRUE(unreadable.ready());
#ifdef _WIN32
    const auto names = {"missing", "sub", "unreadable"};
#else
    ASSERT_EQ(::mkfifo(dir.native("pipe").c_str(), 0644), 0);
    const auto names = {"missing", "sub", "pipe", "unreadable"};
#endif
    for (const char* name : names) {
        int chunks = 0;
        EXPECT_FALSE(platform::readChunks(dir.tool(name), [&](const unsigned char*, std::size_t) {
            ++chunks;
        })) << name;
        // Failure must be known before any data is handed out, so the callback may not have run
        // even once.
        EXPECT_EQ(chunks, 0) << name;
    }
}

} // namespace
