/*
 * Checks the hash-table command against the application's own form: both work on the same files,
 * and the command's stdout must equal, byte for byte, the quorrel.crc that the form wrote. The
 * other tests call the command alone and cover an empty folder, wrong arguments, a kernel file
 * system, and a folder that cannot be opened. Exit code 2 stands for arguments that cannot be
 * used, 1 for a failure during the work.
 */
#include "cli/Commands.h"
#include "support/DemoGame.h"
#include "support/FormHarness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

struct CommandResult {
    int code;
    std::string out;
    std::string err;
};

CommandResult run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = runHashTableCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// The window runs with the user's locale; so does the command line.
void useSystemLocale(FormHarness& h) {
    // The form is built anew with the changed environment, so anything done to the old form is
    // lost. Call this before startOnDemoGame.
    FormEnvironment env = h.form->environment();
    env.locale = platform::LocaleFormat::system();
    h.form = std::make_unique<TMainForm>(std::move(env));
}

// Fills a folder with awkward cases: mixed letter case, an empty file, a hidden name with a byte
// that is not UTF-8, and a folder without files. The numbered files run from f0 with no bytes to
// f299 with 299, so each length in between occurs once.
void writeTree(const TempDir& dir, const std::string& root) {
    dir.write(root + "/Program/Ships/Ships.c", "abc");
    dir.write(root + "/Program/Test.txt", "123456789");
    dir.write(root + "/Program/empty.h", "");
    dir.write(root + "/.Hidden \xE4.txt", "a");
    dir.mkdir(root + "/Program/nothing");
    for (int i = 0; i < 300; ++i) {
        dir.write(root + "/Many/f" + std::to_string(i),
                  std::string(static_cast<std::size_t>(i), 'x'));
    }
    // A time after January 2038 does not fit into signed 32-bit Unix seconds, so code that narrows
    // it would give another date here.
    setLocalMtime(dir.native(root + "/Program/Test.txt"), 2044, 3, 4, 5, 6, 7);
}

TEST(HashTableCommand, BuildTableEqualsTheFileTheWindowWrites) {
    FormHarness h;
    useSystemLocale(h);
    startOnDemoGame(h);
    writeTree(h.dir, "Build");
    h.form->stv4Codebase.pointAt(h.dir.tool("Build"));
    // The answer has to be in place before Execute is called, which has no other way to get one in
    // a test.
    h.dialogs.answer(true);
    h.form->a4GenerateBuildHashTableExecute();
    const std::string written = readBytes(h.dir.native("app/quorrel.crc"));
    // Looking for a known line first keeps two equally empty or broken tables from passing as
    // equal. The line shows the path in lower case with backslashes, and a negative number for the
    // time in 2044.
    ASSERT_NE(written.find("program\\test.txt\t181989fc\t-"), std::string::npos) << written;

    const CommandResult result = run({"--build", h.dir.native("Build")});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, written);
    // A trailing separator names the same folder.
    EXPECT_EQ(run({"--build", h.dir.native("Build") + "/"}).out, written);
}

TEST(HashTableCommand, LocalTableEqualsTheFileTheWindowWrites) {
    FormHarness h;
    useSystemLocale(h);
    const std::string game = startOnDemoGame(h);
    // The tree goes below the demo game's program folder, so the table has to hold both the game's
    // own files, such as buildsettings.h, and these.
    writeTree(h.dir, "game/program/extra");
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();
    const std::string written = readBytes(h.dir.native("app/quorrel.crc"));
    ASSERT_NE(written.find("program\\buildsettings.h\t"), std::string::npos) << written;

    const CommandResult result = run({"--game", h.dir.native("game")});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, written);
}

TEST(HashTableCommand, EmptyTreeGivesNothing) {
    TempDir dir;
    dir.mkdir("empty");
    const CommandResult result = run({"--build", dir.native("empty")});
    // A folder without files is a success with no output, not an error.
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "");
}

TEST(HashTableCommand, MissingOrUnreadableArgumentsExitWithTwo) {
    TempDir dir;
    // A plain file, for the row where the path exists but is still no folder to read.
    dir.write("file", "x");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "quorrel-cli hash-table: Exactly 1 option from [--game,--build] is required"},
        {{"--build"}, "quorrel-cli hash-table: --build: 1 required DIR missing"},
        {{"--game"}, "quorrel-cli hash-table: --game: 1 required DIR missing"},
        {{"--table", dir.native()}, "quorrel-cli hash-table: unknown argument '--table'"},
        {{"--build", dir.native("missing")}, "'" + dir.native("missing") + "' is not a directory"},
        {{"--game", dir.native("file")}, "'" + dir.native("file") + "' is not a directory"},
        {{"--build", dir.native(), "extra"}, "quorrel-cli hash-table: unknown argument 'extra'"},
    };
    // The rows differ in how far they get: most fail on the options themselves, the two with "is
    // not a directory" only when the path is looked up. Both kinds exit with 2.
    for (const auto& c : cases) {
        const CommandResult result = run(c.args);
        EXPECT_EQ(result.code, 2) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(HashTableCommand, TheKernelsFileSystemsEndAtOnce) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no kernel file systems such as /proc";
#else
    // Links such as cwd and root in /proc/self lead out to the rest of the file system, so a walk
    // that followed them would go on for very long.
    const CommandResult result = run({"--build", "/proc/self"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "");
#endif
}

TEST(HashTableCommand, AFolderThatCannotBeOpenedFailsTheCommandWithItsName) {
#ifdef _WIN32
    // The fault is a lowered limit of open files; a Windows process has none it can lower,
    // and the access lists that could deny a folder instead are not enforced under Wine.
    GTEST_SKIP() << "Windows has no per-process limit of open files to exhaust";
#else
#if defined(__SANITIZE_ADDRESS__)
    // The undefined-behaviour checks open a pipe to test memory they look at; with every
    // descriptor taken they call sound objects invalid. The plain build runs this test.
    GTEST_SKIP() << "the sanitizers need free descriptors of their own";
#endif
    TempDir dir;
    dir.write("Build/a/1.c", "abc");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit low = saved;
    // Only the soft limit is lowered, since a process may raise that again up to its hard limit
    // without special rights. A small number also keeps the loop below short.
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // All descriptors taken but two: the folder and its listing open, its subfolder not.
    std::vector<int> taken;
    // Runs until open fails, which is the sign that no descriptor is left.
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) {
        taken.push_back(fd);
    }
    for (int i = 0; i < 2 && !taken.empty(); ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
    const CommandResult result = run({"--build", dir.native("Build")});
    // The descriptors and the limit are given back before anything is checked. An ASSERT placed
    // above this would leave the test early and let the following tests run without free
    // descriptors.
    for (const int fd : taken) {
        ::close(fd);
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result.code, 1);
    // Named as the system names it.
    EXPECT_NE(result.err.find("Cannot open folder " + dir.native("Build/a") + " ("),
              std::string::npos)
        << result.err;
#endif
}

} // namespace
