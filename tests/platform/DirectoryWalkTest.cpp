/*
 * Runs walkFiles over temporary trees and checks that helper threads and the place of the status
 * calls change nothing in the outcome: the same files, order, dates and bytes. SizedTree writes
 * the files and records what a plain depth-first listing gives, then compares each walk with that
 * record. WalkStatistics shows how many helpers ran and how often they were woken. Further tests
 * cover links, pipes, a file that grows while it is read, the processor count that limits the
 * helpers, and readChunks on its own.
 */
#include "platform/DirectoryWalk.h"
#include "platform/FileContent.h"
#include "platform/Processors.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace {

using platform::WalkedFile;
using platform::WalkOptions;

// A content reader that gives the bytes themselves back, so a test sees what was read.
std::string allBytes(platform::FileContent& content) {
    std::string bytes;
    // The reader may hand over a file in several pieces, so each is appended. If it reports a
    // failure, the partial bytes are dropped for a marker that matches no expected content, which
    // makes a failed read visible in the comparison.
    const bool complete = content.read([&](const unsigned char* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
    });
    return complete ? bytes : "(read failed)";
}

// Collects the visited files in the order of the visits, which is what the order checks rely on.
// The vector has no lock, so this depends on walkFiles making its visits one at a time, even when
// helpers do the reading.
std::vector<WalkedFile> walk(const std::string& directory, const WalkOptions& options = {},
                             const platform::ContentReader& read = allBytes) {
    std::vector<WalkedFile> files;
    platform::walkFiles(
        directory, read, [&](WalkedFile& f) { files.push_back(std::move(f)); }, options);
    return files;
}

// Neighbouring bytes differ by 7, modulo 256, so a lost or repeated byte shows up. With seed 'a'
// (97) the bytes start 97, 104, 111, 118. Different seeds give files of equal size different
// contents, so a mix-up of two files is noticed too.
std::string patterned(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7));
    }
    return bytes;
}

// The first value is the number of helpers, the second whether the walk takes the status of each
// entry itself. Tests loop over all four, because each combination has to give the same result.
const std::vector<std::pair<std::string, WalkOptions>> modes = {
    {"no helper", WalkOptions{0, false, {}, nullptr}},
    {"two helpers", WalkOptions{2, false, {}, nullptr}},
    {"status in the walk", WalkOptions{0, true, {}, nullptr}},
    {"status in the walk, three helpers", WalkOptions{3, true, {}, nullptr}},
};

// A tree of files of the sizes around the reader's chunk, in nested folders, and what the
// walk of "t" must give: every file in depth-first listing order with its date.
struct SizedTree {
    // One copy makes 20 files, five sizes in each of four folders, and three copies make 60. The
    // sizes are nothing, one byte, one byte short of a 128 KiB chunk, exactly one chunk, and three
    // chunks with 5 bytes left over.
    explicit SizedTree(const TempDir& dir, int copies = 1) {
        const std::size_t sizes[] = {0, 1, 128 * 1024 - 1, 128 * 1024, 3 * 128 * 1024 + 5};
        int n = 0;
        for (int copy = 0; copy < copies; ++copy) {
            for (const std::size_t size : sizes) {
                for (const char* folder : {"t", "t/a", "t/a/b", "t/c"}) {
                    // The running number keeps names unique across folders, sizes and copies. It
                    // is raised here, so the pattern's seed is one more than the number in the
                    // name: f0 is filled from seed 1.
                    const std::string name = std::string(folder) + "/f" + std::to_string(n++);
                    contents[dir.tool(name)] = patterned(size, static_cast<char>(n));
                    dir.write(name, contents[dir.tool(name)]);
                }
            }
        }
        // A folder without files must add nothing to the result and not disturb the order around
        // it.
        dir.mkdir("t/empty");
        // Runs after the last write, so that the recorded dates are final. The order is taken from
        // the listing and not sorted, because a file system gives names in an order of its own.
        visitFilesDepthFirst(dir.tool("t"), [&](const std::string& path, const auto& entry) {
            expected.emplace_back(path, entry.modified);
        });
    }

    // The fatal assertions end this method only, not the test that called it; they keep the loop
    // from indexing past the shorter vector.
    void check(const std::vector<WalkedFile>& files) const {
        // Compares the listing with what was written, so that a file missed by both the listing
        // and the walk cannot go unnoticed.
        ASSERT_EQ(expected.size(), contents.size());
        ASSERT_EQ(files.size(), expected.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].path, expected[i].first);
            EXPECT_EQ(files[i].modified, expected[i].second) << files[i].path;
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a
            // mismatch, up to 393221 bytes each.
            EXPECT_TRUE(files[i].content == contents.at(files[i].path)) << files[i].path;
        }
    }

    std::map<std::string, std::string> contents;
    std::vector<std::pair<std::string, std::int64_t>> expected;
};

TEST(WalkFiles, EveryFileOnceInDepthFirstListingOrderWithItsWholeContent) {
    TempDir dir;
    const SizedTree tree(dir);
    for (const auto& [name, options] : modes) {
        SCOPED_TRACE(name);
        tree.check(walk(dir.tool("t"), options));
    }
}

// Small files in many folders, the shape of a game's scripts: enough of them for helpers to
// start by themselves.
std::size_t writeScripts(const TempDir& dir, int folders, int filesEach) {
    for (int d = 0; d < folders; ++d) {
        for (int f = 0; f < filesEach; ++f) {
            dir.write("s/d" + std::to_string(d) + "/f" + std::to_string(f) + ".c",
                      patterned(static_cast<std::size_t>(f * 37 % 3000), static_cast<char>(f)));
        }
    }
    return static_cast<std::size_t>(folders) * static_cast<std::size_t>(filesEach);
}

// The walk with the helper count forced from outside, as tests and benchmarks do: the
// walk's own choice (helpers = -1) gives way to it, and nothing else changes.
class WalkFilesWithHelpers : public ::testing::TestWithParam<int> {
protected:
    // As a member it is set before the test body runs and restored after it, so each body sees the
    // forced count for its whole length.
    ScopedEnv forced_{"QUORREL_WALK_HELPERS", std::to_string(GetParam())};
};

TEST_P(WalkFilesWithHelpers, TheSameFilesInTheSameOrderWithTheSameContent) {
    TempDir dir;
    const SizedTree tree(dir, 3);
    for (const bool statEveryEntry : {false, true}) {
        SCOPED_TRACE(statEveryEntry ? "status in the walk" : "status where read");
        WalkOptions options;
        options.statEveryEntry = statEveryEntry;
        // A new object for each pass, so that counts of the first pass cannot be mistaken for
        // those of the second.
        platform::WalkStatistics statistics;
        options.statistics = &statistics;
        tree.check(walk(dir.tool("t"), options));
        // The forced number holds exactly, even 16 on a machine with fewer processors; the limit
        // by processors belongs to the walk's own choice.
        EXPECT_EQ(statistics.helpers, GetParam());
        EXPECT_EQ(statistics.files, tree.expected.size());
    }
}

// One helper woken for a batch of files, never every helper for every file: at most one
// wake-up per file handed out, and no helper wakes without being woken, but at the end.
TEST_P(WalkFilesWithHelpers, AtMostOneWakeUpPerFileHandedOut) {
    TempDir dir;
    const std::size_t count = writeScripts(dir, 40, 50);
    WalkOptions options;
    platform::WalkStatistics statistics;
    options.statistics = &statistics;
    // A plain counter is enough for the same reason as in walk(): visits do not overlap.
    std::size_t visited = 0;
    platform::walkFiles(
        dir.tool("s"), allBytes, [&](WalkedFile&) { ++visited; }, options);
    EXPECT_EQ(visited, count);
    EXPECT_EQ(statistics.files, count);
    EXPECT_EQ(statistics.helpers, GetParam());
    // Stricter than one call per file: 2000 files allow at most 1000 wake-ups, so handing out
    // files one by one with a call for each would fail.
    EXPECT_LE(statistics.wakeCalls, statistics.files / 2);
    // The number of helpers is added because each of them may be woken once more when the walk
    // ends.
    EXPECT_LE(statistics.helperWakeups,
              statistics.wakeCalls + static_cast<std::uint64_t>(statistics.helpers));
}

// 0 covers the walk without helpers, 1 the smallest sharing, and 16 more threads than many
// machines have processors. The count itself becomes the end of the test's name, which must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forced, WalkFilesWithHelpers, ::testing::Values(0, 1, 3, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

TEST(WalkFiles, HelpersStartOnlyAsTheWorkGrowsAndNoMoreThanTheProcessorsAllow) {
    // Takes the variable out of the environment, since a value set outside would override the
    // automatic choice tested here.
    const ScopedEnv automatic("QUORREL_WALK_HELPERS", std::nullopt);
    TempDir dir;
    dir.write("few/a.c", "a");
    dir.write("few/sub/b.c", "b");
    platform::WalkStatistics few;
    WalkOptions options;
    options.statistics = &few;
    EXPECT_EQ(walk(dir.tool("few"), options).size(), 2u);
    EXPECT_EQ(few.helpers, 0) << "two files are read on the calling thread";

    const std::size_t count = writeScripts(dir, 40, 50);
    platform::WalkStatistics many;
    options.statistics = &many;
    EXPECT_EQ(walk(dir.tool("s"), options).size(), count);
    // One processor is left to the calling thread, which reads as well. With a single usable
    // processor the limit is 0, and the walk has to manage without helpers. This is an upper bound
    // only, so a walk that starts fewer passes.
    EXPECT_LE(many.helpers, std::max(0, platform::usableProcessors() - 1));
    EXPECT_LE(many.wakeCalls, many.files / 2);
}

TEST(UsableProcessors, CountsTheProcessorsTheProcessMayRunOn) {
    const int all = platform::usableProcessors();
    EXPECT_GE(all, 1);
#ifdef __linux__
    // Pinned to one processor, the count follows the pin, whatever the machine has.
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    // The set is an uninitialised local, and CPU_SET only adds to it.
    CPU_ZERO(&one);
    // Looks for the first processor the process is allowed to use. Processor 0 may be outside that
    // set, for example in a container, and pinning to it would then fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(platform::usableProcessors(), 1);
    // Puts the old set back before the remaining checks, as later tests in this process would
    // otherwise run on one processor and see a count of 1.
    ASSERT_EQ(::sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(platform::usableProcessors(), all);
    EXPECT_EQ(all, CPU_COUNT(&saved));
#endif
}

// A link to a folder is reported but not entered: sub/loop points back to t, and following it
// would never end. A link to a file is read like the file. The pipe must not be opened in the
// ordinary way, since that waits for a writer that never comes.
TEST(WalkFiles, WhatIsNoRegularFileIsVisitedUnread) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege that Windows users do not have by default, "
                    "and Windows has no named pipes among the files of a directory";
#else
    TempDir dir;
    dir.write("t/sub/a.c", "abc");
    std::filesystem::create_directory_symlink(dir.native("t"), dir.native("t/sub/loop"));
    std::filesystem::create_symlink(dir.native("t/sub/a.c"), dir.native("t/sub/tofile"));
    std::filesystem::create_symlink(dir.native("t/nothing"), dir.native("t/sub/dangling"));
    ASSERT_EQ(::mkfifo(dir.native("t/sub/pipe").c_str(), 0644), 0);
    for (const auto& [name, options] : modes) {
        SCOPED_TRACE(name);
        // Atomic because helpers may call the reader from several threads at once.
        std::atomic<int> reads{0};
        std::map<std::string, std::string> found;
        for (const WalkedFile& f : walk(dir.tool("t"), options, [&](platform::FileContent& c) {
                 ++reads;
                 return allBytes(c);
             })) {
            // Cuts off the walked folder and the separator after it, which is the 1, so the keys
            // do not depend on where the temporary folder lies.
            found[f.path.substr(dir.tool("t").size() + 1)] = f.content;
        }
        const std::map<std::string, std::string> expected = {
            {"sub\\a.c", "abc"},   {"sub\\loop", ""}, {"sub\\tofile", "abc"},
            {"sub\\dangling", ""}, {"sub\\pipe", ""},
        };
        EXPECT_EQ(found, expected);
        // The two reads are a.c itself and the link to it. An empty content alone would not prove
        // that the other three were left unread.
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
        // A new folder for each mode, because the file has 14 bytes after a pass and the next must
        // start from 10 again.
        TempDir dir;
        const std::string native = dir.write("t/f", "0123456789");
        // The file grows while it is read: what it gained since the listing is not read.
        const auto growing = [&native](platform::FileContent& content) {
            std::string bytes;
            bool grown = false;
            content.read([&](const unsigned char* data, std::size_t size) {
                // Only the first chunk triggers the growth; otherwise a reader that went on to the
                // new bytes would make the file longer with every chunk.
                if (!grown) {
                    // The stream is a temporary and closes at the end of the statement, so the
                    // four bytes are in the file before reading goes on.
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
        // 10 bytes and the 4 added. Without this check the test would also pass if the file had
        // never grown.
        EXPECT_EQ(std::filesystem::file_size(native), 14u) << name;
    }
#endif
}

TEST(ReadChunks, TheChunksMakeTheWholeFile) {
    TempDir dir;
    // The middle size is one byte more than 128 KiB. The empty file comes last: it must replace
    // the longer content, and it counts as a successful read of nothing, unlike the missing file
    // in the next test.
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
    // Stops here if the file could not be made unreadable, since reading it would then rightly
    // succeed.
    ASSERT_TRUE(unreadable.ready());
#ifdef _WIN32
    const auto names = {"missing", "sub", "unreadable"};
#else
    ASSERT_EQ(::mkfifo(dir.native("pipe").c_str(), 0644), 0);
    const auto names = {"missing", "sub", "pipe", "unreadable"};
#endif
    for (const char* name : names) {
        int chunks = 0;
        // False alone is not enough: the callback must not have run either, so a caller never
        // handles part of something that is no file.
        EXPECT_FALSE(platform::readChunks(dir.tool(name), [&](const unsigned char*, std::size_t) {
            ++chunks;
        })) << name;
        EXPECT_EQ(chunks, 0) << name;
    }
}

} // namespace
