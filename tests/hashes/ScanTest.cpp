/*
 * Builds small trees in a temporary folder, scans them, and compares paths, checksums and
 * modification times with values known beforehand or with a second walk. Several tests loop over
 * the table of modes, so that helpers, the portable form and the status check in the walk are held
 * to one result. A parameterised fixture repeats two of the checks with the helper count set
 * through the environment. Tests that change state of the whole process, such as the current
 * directory or the descriptor limit, restore it before they end, because later tests may run in
 * the same process.
 */
#include "hashes/FileChecksum.h"
#include "hashes/HashScan.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"
#include "platform/Paths.h"
#include "support/ScannedFiles.h"
#include "support/ScopedEnv.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using hashes::ScannedFile;
using hashes::ScanOptions;

// The ways of scanning that must give the same result.
const std::vector<std::pair<std::string, ScanOptions>> modes = {
    {"sequential", ScanOptions{0, false, false, {}}},
    {"one helper", ScanOptions{1, false, false, {}}},
    {"three helpers", ScanOptions{3, false, false, {}}},
    {"default", ScanOptions{}},
    {"portable", ScanOptions{0, true, false, {}}},
    {"status in the walk", ScanOptions{0, false, true, {}}},
    {"status in the walk, two helpers", ScanOptions{2, false, true, {}}},
};

// A tree whose subdirectories come between files in the listing, with contents known by
// path (in the tool's form).
std::map<std::string, std::string> makeTree(const TempDir& dir) {
    std::map<std::string, std::string> contents;
    // The fixed seed gives the same sizes and bytes on each run, so a failure can be repeated.
    std::mt19937 random(42);
    const auto add = [&](const std::string& relative, std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() & 0xffu);
        }
        dir.write(relative, bytes);
        std::string tool = dir.tool(relative);
        // The key is the path as the scan reports it, so a test can look up the bytes of a scanned
        // file directly.
        contents[tool] = bytes;
    };
    for (int d = 0; d < 6; ++d) {
        for (int f = 0; f < 60; ++f) {
            add("tree/d" + std::to_string(d) + "/f" + std::to_string(f) + ".c", random() % 3000);
            // Holds for f = 7, 27 and 47, which gives three nested files in each of the six
            // folders. With 360 plain files, 6 at the top and the empty one, the map has 385
            // entries.
            if (f % 20 == 7) {
                add("tree/d" + std::to_string(d) + "/s" + std::to_string(f) + "/deeper/x.h",
                    random() % 200000);
            }
        }
        add("tree/top" + std::to_string(d) + ".txt", 100 + d);
    }
    add("tree/empty.c", 0);
    // This folder has no entry in the map, so a walk that reported it as a file would fail the
    // comparison of sizes.
    dir.mkdir("tree/emptydir");
    return contents;
}

// The expected order and dates come from visitFilesDepthFirst and the checksums from the bytes
// that makeTree wrote, so no mode of the scan serves as the measure for the others.
TEST(ScanTree, DepthFirstInListingOrderWithEveryChecksumWhateverTheThreads) {
    TempDir dir;
    const auto contents = makeTree(dir);
    std::vector<ScannedFile> expected;
    visitFilesDepthFirst(dir.tool("tree"), [&](const std::string& path, const auto& entry) {
        expected.push_back({path, "", entry.modified});
    });
    ASSERT_EQ(expected.size(), contents.size());
    for (auto& e : expected) {
        // The lookup with at() throws for a path that makeTree did not write, so a stray entry
        // ends the test here instead of getting a made-up checksum.
        e.checksum = hashes::checksumText(contents.at(e.path));
    }
    for (const auto& [name, options] : modes) {
        const auto files = scan(dir.tool("tree"), options);
        // This has to be an ASSERT: the loop below indexes both lists with the same i, which is
        // valid only when they have equal length.
        ASSERT_EQ(pathsOf(files), pathsOf(expected)) << name;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].checksum, expected[i].checksum) << name << " " << files[i].path;
            EXPECT_EQ(files[i].modified, expected[i].modified) << name << " " << files[i].path;
        }
    }
}

// The scan with the helper count forced from outside (the scan's own choice gives way to
// it): the same lines as the sequential scan, and a visitor's error still ends it.
class ScanTreeWithHelpers : public ::testing::TestWithParam<int> {
protected:
    // As a member it is set while the fixture is constructed, so the variable is in place before
    // the test body starts its first scan.
    ScopedEnv forced_{"QUORREL_WALK_HELPERS", std::to_string(GetParam())};
};

TEST_P(ScanTreeWithHelpers, TheSameResultAsTheSequentialScan) {
    TempDir dir;
    makeTree(dir);
    dir.write("tree/d2/gone/x", "x");
    for (int i = 0; i < 300; ++i) {
        // The sizes run from 0 to 299 bytes, so the folder also holds one empty file, f0.
        dir.write("tree/many/f" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'q'));
    }
    const auto expected = scan(dir.tool("tree"), ScanOptions{0, false, false, {}});
    for (const bool statEveryEntry : {false, true}) {
        // The helper count stays at its default here, which leaves the choice to the variable that
        // the fixture sets.
        ScanOptions options;
        options.statEveryEntry = statEveryEntry;
        const auto files = scan(dir.tool("tree"), options);
        ASSERT_EQ(pathsOf(files), pathsOf(expected)) << statEveryEntry;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].checksum, expected[i].checksum) << files[i].path;
            EXPECT_EQ(files[i].modified, expected[i].modified) << files[i].path;
            EXPECT_EQ(files[i].nameable, expected[i].nameable) << files[i].path;
        }
    }
}

TEST_P(ScanTreeWithHelpers, AnErrorOfTheVisitorEndsTheScan) {
    TempDir dir;
    for (int i = 0; i < 500; ++i) {
        dir.write("t/f" + std::to_string(i), "x");
    }
    int visits = 0;
    EXPECT_THROW(hashes::scanTree(dir.tool("t"),
                                  [&](const ScannedFile&) {
                                      // The count goes up before the check, so the throw comes
                                      // during the tenth call and the count stays at 10 unless the
                                      // scan calls the visitor again. It is a plain int, so the
                                      // test relies on visitor calls that do not overlap.
                                      if (++visits == 10) {
                                          throw std::runtime_error("stop");
                                      }
                                  }),
                 std::runtime_error);
    EXPECT_EQ(visits, 10);
}

INSTANTIATE_TEST_SUITE_P(Forced, ScanTreeWithHelpers, ::testing::Values(0, 1, 3, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest needs suffixes that are unique and made of letters,
                             // digits or underscores; the plain number meets that as long as no
                             // value is listed twice or negative.
                             return std::to_string(info.param);
                         });

// The system decides the order of a listing, so the test reads it first and builds its expectation
// from it instead of assuming a sorted one.
TEST(ScanTree, SubdirectoryTreeComesWhereTheListingYieldsIt) {
    TempDir dir;
    dir.write("t/a", "1");
    dir.write("t/sub/inner", "2");
    dir.write("t/z", "3");
    std::vector<std::string> order;
    platform::listDirectory(dir.tool("t"), [&](const platform::DirectoryEntry& e) {
        if (e.name != "." && e.name != "..") {
            order.push_back(e.name);
        }
    });
    std::vector<std::string> expected;
    for (const auto& name : order) {
        // A listing of z, sub, a must give t\z, t\sub\inner, t\a: the folder's own place is taken
        // by the file inside it.
        expected.push_back(dir.tool("t") + "\\" + name + (name == "sub" ? "\\inner" : ""));
    }
    EXPECT_EQ(pathsOf(scan(dir.tool("t"))), expected);
}

// A missing start folder counts as an empty one: the scan returns no files and throws nothing.
TEST(ScanTree, EmptyAndMissingDirectoriesAddNothing) {
    TempDir dir;
    dir.mkdir("empty/nested/more");
    for (const auto& [name, options] : modes) {
        EXPECT_TRUE(scan(dir.tool("empty"), options).empty()) << name;
        EXPECT_TRUE(scan(dir.tool("missing"), options).empty()) << name;
    }
}

TEST(ScanTree, RelativeStartFollowsTheCurrentDirectory) {
    TempDir dir;
    dir.write("game/program/Test.txt", "123456789");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.native("game"));
    const auto files = scan("program");
    // Goes back before the checks, because a failed ASSERT returns at once and would leave the
    // whole process in the temporary folder.
    std::filesystem::current_path(saved);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, "program\\Test.txt");
    EXPECT_EQ(files[0].checksum, "181989fc");
}

TEST(ScanTree, HiddenFilesOddNamesAndEmptyFiles) {
    TempDir dir;
    dir.write("t/.hidden", "abc");
    // The bytes E4 FF are not valid UTF-8, so the name has to come through without being
    // converted.
    dir.write("t/Name with blanks \xE4\xFF.c", "a");
    dir.write("t/zero", "");
    dir.write("t/ro.c", "123456789");
    dir.makeReadOnly("t/ro.c");
    std::map<std::string, std::string> found;
    for (const auto& f : scan(dir.tool("t"))) {
        // Cuts off the start folder and the one separator after it, so "...\t\zero" becomes
        // "zero".
        found[f.path.substr(dir.tool("t").size() + 1)] = f.checksum;
    }
    const std::map<std::string, std::string> expected = {
        {".hidden", "73bb8c64"},
        {"Name with blanks \xE4\xFF.c", "6b9b9319"},
        {"zero", ""},
        {"ro.c", "181989fc"},
    };
    EXPECT_EQ(found, expected);
}

TEST(ScanTree, FolderLinksAreFollowedAndALoopIsAFileWithoutChecksum) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege that Windows users do not have by default, "
                    "and Windows has no named pipes among the files of a folder";
#else
    TempDir dir;
    dir.write("t/sub/a.c", "abc");
    dir.write("outside/b.c", "123456789");
    // This link leads to a folder above itself and the next one to the folder that holds it.
    // Following either would never end, so both are expected as entries with an empty checksum.
    std::filesystem::create_directory_symlink(dir.native("t"), dir.native("t/sub/loop"));
    std::filesystem::create_directory_symlink(dir.native("t/sub"), dir.native("t/sub/self"));
    // The target is not among the folders above the link, so this one is entered and its file
    // appears under the link's name, as sub\other\b.c.
    std::filesystem::create_directory_symlink(dir.native("outside"), dir.native("t/sub/other"));
    std::filesystem::create_symlink(dir.native("t/sub/a.c"), dir.native("t/sub/tofile"));
    std::filesystem::create_symlink(dir.native("t/nothing"), dir.native("t/sub/dangling"));
    // A plain open of a pipe for reading waits until somebody writes to it, so a scan that treated
    // it as a regular file would hang here.
    ASSERT_EQ(::mkfifo(dir.native("t/sub/pipe").c_str(), 0644), 0);
    for (const auto& [name, options] : modes) {
        std::map<std::string, std::string> found;
        // The map keeps one entry per path and would hide a file reported twice; the separate
        // count reveals it.
        std::size_t count = 0;
        for (const auto& f : scan(dir.tool("t"), options)) {
            found[f.path.substr(dir.tool("t").size() + 1)] = f.checksum;
            ++count;
        }
        const std::map<std::string, std::string> expected = {
            {"sub\\a.c", "73bb8c64"},    {"sub\\loop", ""},
            {"sub\\self", ""},           {"sub\\other\\b.c", "181989fc"},
            {"sub\\tofile", "73bb8c64"}, {"sub\\dangling", ""},
            {"sub\\pipe", ""},
        };
        EXPECT_EQ(found, expected) << name;
        EXPECT_EQ(count, expected.size()) << name; // each loop once
    }
#endif
}

TEST(ScanTree, Utf8NamesComeInTheToolsTextAndOthersAsBytes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names come in the ANSI code page, with no UTF-8 in between";
#else
    TempDir dir;
    dir.write("t/\xC3\x84rger.c", "abc");
    dir.write("t/\xE6\x97\xA5/x.c", "abc");
    dir.write("t/caf\xE9.c", "abc");
    for (const auto& [name, options] : modes) {
        std::map<std::string, std::string> found;
        for (const auto& f : scan(dir.tool("t"), options)) {
            found[f.path.substr(dir.tool("t").size() + 1)] = f.checksum;
        }
        // C3 84 is the UTF-8 form of U+00C4 and becomes the single byte C4. The folder's
        // character, U+65E5, has no such byte and becomes a question mark. The lone E9 is not
        // valid UTF-8 and stays as it is.
        const std::map<std::string, std::string> expected = {
            {"\xC4rger.c", "73bb8c64"}, {"?\\x.c", "73bb8c64"}, {"caf\xE9.c", "73bb8c64"}};
        EXPECT_EQ(found, expected) << name;
    }
#endif
}

TEST(ScanTree, AFileRemovedDuringTheScanKeepsTheDateOfTheListing) {
    TempDir dir;
    constexpr int count = 600;
    for (int i = 0; i < count; ++i) {
        const std::string name = "t/f" + std::to_string(i);
        dir.write(name, "abc");
        // A date long past makes sure that the current time or a zero put in for a vanished file
        // would not match.
        setLocalMtime(dir.native(name), 2001, 2, 3, 4, 5, 6);
    }
    const std::int64_t listed = localSeconds(2001, 2, 3, 4, 5, 6);
    // Reading one file removes others the walk may have listed already but not read.
    const platform::ContentReader removeOthers = [&](platform::FileContent& content) {
        // Helpers may run this reader at the same time, hence the atomic. It is static, so the
        // count runs on through all rounds.
        static std::atomic<int> next{0};
        for (int k = 0; k < 3; ++k) {
            // 7 and 600 have no common factor, so 600 successive numbers hit each file once,
            // spread over the folder: 0, 7, 14 and so on, and number 86 gives 602 % 600 = 2.
            const int victim = next.fetch_add(1) * 7 % count;
            // Windows refuses to remove the file being read; the others go.
            std::error_code ec;
            std::filesystem::remove(dir.native("t/f" + std::to_string(victim)), ec);
        }
        return hashes::checksumOfContent(content);
    };
    for (const int helpers : {0, 2}) {
        for (int round = 0; round < 2; ++round) {
            std::size_t visited = 0;
            platform::WalkOptions options;
            options.helpers = helpers;
            // Calls the walk below the scan directly, because the test has to supply its own
            // reader.
            platform::walkFiles(
                dir.tool("t"), removeOthers,
                [&](platform::WalkedFile& f) {
                    ++visited;
                    EXPECT_EQ(f.modified, listed) << f.path;
                },
                options);
            // Without this the round would also pass if the walk visited nothing, since the date
            // is checked only inside the visitor.
            EXPECT_GT(visited, 0u);
            // Brings back the removed files for the next round. Writing sets a new modification
            // time, so the old date has to be set again as well.
            for (int i = 0; i < count; ++i) {
                dir.write("t/f" + std::to_string(i), "abc");
                setLocalMtime(dir.native("t/f" + std::to_string(i)), 2001, 2, 3, 4, 5, 6);
            }
        }
    }
}

TEST(ScanTree, HundredLevelsDeep) {
    TempDir dir;
    std::string relative = "t";
    for (int i = 0; i < 100; ++i) {
        // The part below the temporary folder grows to 1 + 200 + 7 = 208 characters, which leaves
        // little room under the 260 of MAX_PATH on Windows.
        relative += "/d";
    }
    dir.write(relative + "/deep.c", "a");
    const auto files = scan(dir.tool("t"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, dir.tool(relative + "/deep.c"));
    EXPECT_EQ(files[0].checksum, "6b9b9319");
}

TEST(ScanTree, ManySmallDirectoriesWithFewDescriptors) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on open files that a process could lower";
#else
    TempDir dir;
    for (int i = 0; i < 300; ++i) {
        dir.write("t/d" + std::to_string(i) + "/f", "abc");
    }
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit low = saved;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again without special rights. With 64 descriptors, a scan that kept one open for each of the
    // 300 folders would run out.
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto files = scan(dir.tool("t"), ScanOptions{2, false, false, {}});
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_EQ(files.size(), 300u);
    for (const auto& f : files) {
        EXPECT_EQ(f.checksum, "73bb8c64") << f.path;
    }
#endif
}

#ifndef _WIN32
// Lowers the soft limit of open descriptors for a scope.
class DescriptorLimit {
public:
    // A constructor has no return value, so the caller has to ask ok() whether the limit really
    // went down before relying on it.
    explicit DescriptorLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        struct rlimit low = saved_;
        low.rlim_cur = limit;
        ok_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    // A copy would restore the limit when it is destroyed, while the first object still counts on
    // the lowered one.
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    bool ok_ = false;
};
#endif

TEST(ScanTree, TwoThousandLevelsDeepWithFewDescriptors) {
#ifdef _WIN32
    GTEST_SKIP() << "the ANSI functions of Windows reach no deeper than MAX_PATH characters, and "
                    "Windows has no limit on open files that a process could lower";
#else
    TempDir dir;
    std::string relative = "t";
    for (int i = 0; i < 2000; ++i) {
        relative += "/d";
        // True for i = 0, 500, 1000 and 1500, so four files lie along the branch; with deep.c and
        // last.c that makes the six expected below.
        if (i % 500 == 0) {
            dir.write(relative + "/f.c", "abc");
        }
    }
    // The path of this file below the temporary folder has 1 + 4000 + 7 = 4008 characters. Linux
    // takes at most 4096 bytes for one path, so more levels would not fit.
    dir.write(relative + "/deep.c", "a");
    dir.write("t/last.c", "abc"); // after the deep branch or before it: found either way
    // Both limits are below the 2000 levels, so one open descriptor per level would fail with
    // either of them.
    for (const rlim_t limit : {rlim_t{1024}, rlim_t{64}}) {
        for (const auto& [name, options] : modes) {
            // The plain form holds a listing per level; one form with and one without helpers
            // keep the test short.
            if (name != "sequential" && name != "status in the walk, two helpers") {
                // The two names above must match the table of modes exactly, since any other mode
                // is skipped here.
                continue;
            }
            std::vector<std::string> errors;
            ScanOptions withErrors = options;
            withErrors.onError = [&](std::string_view message) { errors.emplace_back(message); };
            std::vector<ScannedFile> files;
            {
                // The inner scope ends right after the scan, so the checks and the next round run
                // with the usual limit again.
                DescriptorLimit low(limit);
                ASSERT_TRUE(low.ok());
                files = scan(dir.tool("t"), withErrors);
            }
            EXPECT_EQ(errors, std::vector<std::string>{}) << name << " " << limit;
            ASSERT_EQ(files.size(), 6u) << name << " " << limit;
            std::map<std::string, std::string> found;
            for (const auto& f : files) {
                found[f.path] = f.checksum;
            }
            // A path that is not in the map yields an empty string here, so a missing file shows
            // up as a wrong checksum.
            EXPECT_EQ(found[dir.tool(relative + "/deep.c")], "6b9b9319") << name;
            EXPECT_EQ(found[dir.tool("t/last.c")], "73bb8c64") << name;
        }
    }
#endif
}

TEST(ScanTree, AFolderThatCannotBeOpenedIsReportedWhereItsFilesWouldBe) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on open files that a process could lower";
#else
    TempDir dir;
    dir.write("t/a/1.c", "abc");
    dir.write("t/b/2.c", "abc");
    dir.write("t/c/3.c", "abc");
    // Every descriptor but a few taken: opening the tree's folders runs out.
    std::vector<int> taken;
    // Comes after the files are written, which needs descriptors of its own. The limit also keeps
    // the loop below short: open takes the lowest free number and fails once none under 64 is
    // left.
    DescriptorLimit low(64);
    ASSERT_TRUE(low.ok());
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) {
        taken.push_back(fd);
    }
    ASSERT_FALSE(taken.empty());
    ::close(taken.back()); // the start folder opens, its listing does not
    // The number is closed already; left in the list, it would be closed a second time after the
    // scan, when it might belong to another file.
    taken.pop_back();
    std::vector<std::string> errors;
    ScanOptions options{0, false, false, {}};
    options.onError = [&](std::string_view message) { errors.emplace_back(message); };
    const auto files = scan(dir.tool("t"), options);
    for (const int fd : taken) {
        ::close(fd);
    }
    EXPECT_TRUE(files.empty());
    // One message and not four: the listing of t fails, so the scan does not learn of a, b and c.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 only tests whether the text starts this way. The reason in parentheses
    // comes after it and is left open.
    EXPECT_EQ(errors[0].rfind("Cannot open folder " + dir.tool("t") + " (", 0), 0u) << errors[0];
#endif
}

TEST(ScanTree, AFolderWithoutPermissionIsReported) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders are locked by access lists, which Wine does not enforce";
#else
    TempDir dir;
    dir.write("t/a/1.c", "abc");
    dir.write("t/locked/2.c", "abc");
    ::chmod(dir.native().c_str(), 0755);
    ::chmod(dir.native("t/locked").c_str(), 0);
    // Permissions do not hold for root: the scan runs as another user there.
    EXPECT_TRUE(runWithoutRootsRights([&] {
        bool ok = true;
        for (const auto& [name, options] : modes) {
            // The portable mode is left out, so this test promises nothing about what it reports.
            if (options.portable) {
                continue;
            }
            std::vector<std::string> errors;
            ScanOptions withErrors = options;
            withErrors.onError = [&](std::string_view message) { errors.emplace_back(message); };
            const auto files = scan(dir.tool("t"), withErrors);
            // The size is tested first, so errors[0] is not read when nothing was reported.
            const bool named =
                errors.size() == 1 && errors[0].find(dir.tool("t\\locked")) != std::string::npos;
            if (files.size() != 1 || !named) {
                std::fprintf(stderr, "%s: %zu files, %zu errors%s%s\n", name.c_str(), files.size(),
                             errors.size(), errors.empty() ? "" : ": ",
                             errors.empty() ? "" : errors[0].c_str());
                // The loop goes on after a failure, so the output names each mode that went wrong
                // and not just the first.
                ok = false;
            }
        }
        return ok;
    }));
#endif
}

TEST(ScanTree, TheKernelsFileSystemsAreNotEntered) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no kernel or device file systems among its folders";
#else
    for (const char* start : {"/proc/self", "/proc", "/sys/kernel"}) {
        // A container or another system may lack one of these folders. The check follows links, so
        // /proc/self, which is a link, counts as a folder.
        if (!std::filesystem::is_directory(start)) {
            continue;
        }
        EXPECT_TRUE(scan(platform::fromNative(start)).empty()) << start;
    }
#endif
}

// Here the helper count comes from the options and not from the environment, and the portable form
// has to pass on the visitor's exception too.
TEST(ScanTree, AnErrorOfTheVisitorEndsTheScan) {
    TempDir dir;
    for (int i = 0; i < 500; ++i) {
        dir.write("t/f" + std::to_string(i), "x");
    }
    for (const auto& [name, options] : modes) {
        int visits = 0;
        EXPECT_THROW(hashes::scanTree(
                         dir.tool("t"),
                         [&](const ScannedFile&) {
                             if (++visits == 10) {
                                 throw std::runtime_error("stop");
                             }
                         },
                         options),
                     std::runtime_error)
            << name;
        EXPECT_EQ(visits, 10) << name;
    }
}

} // namespace
