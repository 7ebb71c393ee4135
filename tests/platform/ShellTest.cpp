#include "platform/Shell.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Lines = std::vector<std::string>;

#ifndef _WIN32

/// Writes an executable script that records where and how it ran into `record`: its working
/// directory, whether its standard input is /dev/null, whether descriptor `watchedFd` of the
/// caller reached it, then its arguments, one per line.
std::string writeRecorder(const TempDir& dir, const std::string& relative,
                          const std::string& record, int watchedFd = 99) {
    const std::string script = "#!/bin/sh\n"
                               "PATH=/usr/bin:/bin\n"
                               "{\n"
                               "  pwd -P\n"
                               "  readlink /proc/$$/fd/0\n"
                               "  if [ -e /proc/$$/fd/" +
                               std::to_string(watchedFd) +
                               " ]; then echo inherited; else echo closed; fi\n"
                               "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                               "} > '" +
                               record +
                               ".part'\n"
                               "mv '" +
                               record + ".part' '" + record + "'\n";
    const std::string path = dir.write(relative, script);
    ::chmod(path.c_str(), 0755);
    return path;
}

/// The recorded lines once the started program has written them.
Lines waitForRecord(const std::string& record) {
    // Not a timing: a generous bound that only ends a test whose program never ran.
    for (int i = 0; i < 3000 && ::access(record.c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::istringstream in(readBytes(record));
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool noChildLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

std::string realPath(const std::string& native) {
    return std::filesystem::canonical(native).string();
}

#endif

TEST(FindOnPath, FindsExecutableFilesOnlyInPathOrderOrByTheirPath) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows has no permission to run a file; its program search has a test of its own";
#else
    TempDir dir;
    const std::string first = dir.mkdir("first");
    const std::string second = dir.mkdir("second");
    dir.write("first/tool", "data"); // not executable
    dir.mkdir("first/folder");
    for (const char* name : {"second/tool", "second/folder", "first/runner", "second/runner"}) {
        ::chmod(dir.write(name, "#!/bin/sh\n").c_str(), 0755);
    }
    const ScopedEnv path("PATH", first + ":" + second);
    struct Case {
        std::string name;
        std::string found;
    };
    const Case cases[] = {
        {"tool", dir.tool("second/tool")},     // the first one is not executable
        {"runner", dir.tool("first/runner")},  // the first directory wins
        {"folder", dir.tool("second/folder")}, // a directory of that name is passed over
        {"missing", ""},
        {"", ""},
        {dir.native("second/runner"), dir.tool("second/runner")}, // a path as it stands
        {dir.tool("second/runner"), dir.tool("second/runner")},   // in the tool's form too
        {dir.native("first/tool"), ""},
        {dir.native("first/folder"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::findOnPath(c.name), c.found);
    }
#endif
}

TEST(ShellOpen, ABatchFileRunsThroughTheLauncherDetachedInItsDirectory) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows runs batch files itself; the launcher is for other systems";
#else
    TempDir dir;
    dir.write("game/RunMe.bat", "@echo off\r\n");
    const std::string record = dir.native("launcher.txt");
    const ScopedEnv path("PATH", dir.native("bin"));
    // The tool's own open files stay its own.
    const int open = ::open(dir.write("tool.log", "").c_str(), O_RDONLY);
    writeRecorder(dir, "bin/wine", record, open);

    platform::ShellOpen request;
    request.file = ".\\RunMe.bat";
    request.directory = dir.tool("game");
    request.launcher = "wine";
    EXPECT_TRUE(platform::openWithDefaultAction(request));
    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(waitForRecord(record), (Lines{realPath(dir.native("game")), "/dev/null", "closed",
                                            "cmd", "/c", "RunMe.bat"}));
    ::close(open);
#endif
}

TEST(ShellOpen, WithoutALauncherTheDesktopHandlerOpensTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << "the desktop handler is for other systems; on Windows the shell opens the file";
#else
    TempDir dir;
    dir.write("game/RunMe.bat", "@echo off\r\n");
    dir.write("game/readme.txt", "text");
    dir.write("game/Run Me & more.bat", "@echo off\r\n");
    const std::string record = dir.native("opener.txt");
    writeRecorder(dir, "bin/xdg-open", record);
    // Found, but not for names that cmd would split or read as more than a file name.
    writeRecorder(dir, "other/wine", dir.native("launcher.txt"));
    const ScopedEnv path("PATH", dir.native("bin"));
    struct Case {
        const char* name;
        std::string file;
        std::string launcher;
        std::string opened;
    };
    const Case cases[] = {
        {"no launcher configured", ".\\RunMe.bat", "", "game/RunMe.bat"},
        {"launcher not installed", ".\\RunMe.bat", "wine", "game/RunMe.bat"},
        {"launcher path missing", "RunMe.bat", dir.tool("bin/nothing"), "game/RunMe.bat"},
        {"not a batch file", "readme.txt", "wine", "game/readme.txt"},
        {"name cmd would split", "Run Me & more.bat", dir.tool("other/wine"),
         "game/Run Me & more.bat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(record.c_str());
        platform::ShellOpen request;
        request.file = c.file;
        request.directory = dir.tool("game");
        request.launcher = c.launcher;
        EXPECT_TRUE(platform::openWithDefaultAction(request));
        EXPECT_TRUE(noChildLeft());
        const Lines recorded = waitForRecord(record);
        ASSERT_EQ(recorded.size(), 4u);
        EXPECT_EQ(recorded[0], realPath(dir.native("game")));
        EXPECT_EQ(recorded[3], dir.native(c.opened));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.native("launcher.txt")));
#endif
}

TEST(ShellOpen, TheCurrentDirectoryServesWhenNoneIsGiven) {
#ifdef _WIN32
    GTEST_SKIP() << "the launcher is for other systems; Windows has a test of its own";
#else
    TempDir dir;
    dir.write("game/RunMe.bat", "@echo off\r\n");
    const std::string record = dir.native("launcher.txt");
    writeRecorder(dir, "bin/wine", record);
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.native("game"));
    platform::ShellOpen request;
    request.file = ".\\RunMe.bat";
    request.launcher = dir.tool("bin/wine");
    EXPECT_TRUE(platform::openWithDefaultAction(request));
    std::filesystem::current_path(saved);
    EXPECT_EQ(waitForRecord(record), (Lines{realPath(dir.native("game")), "/dev/null", "closed",
                                            "cmd", "/c", "RunMe.bat"}));
#endif
}

TEST(ShellOpen, NothingToStartWithReportsFailureAndLeavesNoChild) {
#ifdef _WIN32
    GTEST_SKIP() << "the launcher is for other systems; Windows has a test of its own";
#else
    TempDir dir;
    dir.write("game/RunMe.bat", "@echo off\r\n");
    ::chmod(dir.write("bin/broken", "#!/nonexistent/interpreter\n").c_str(), 0755);
    const ScopedEnv path("PATH", dir.native("empty"));
    platform::ShellOpen request;
    request.file = "RunMe.bat";
    request.directory = dir.tool("game");
    request.launcher = "wine";
    EXPECT_FALSE(platform::openWithDefaultAction(request)); // neither wine nor xdg-open
    request.launcher = dir.tool("bin/broken");
    EXPECT_FALSE(platform::openWithDefaultAction(request)); // found, but exec fails
    request.launcher = dir.tool("bin/broken");
    request.directory = dir.tool("missing");
    EXPECT_FALSE(platform::openWithDefaultAction(request)); // no such directory
    EXPECT_TRUE(noChildLeft());
#endif
}

#ifdef _WIN32

/// A batch file that records the directory it runs in, once it has run.
std::string writeBatchRecorder(const TempDir& dir, const std::string& relative) {
    return dir.write(relative, "@echo off\r\ncd > ran.part\r\nmove ran.part ran.txt > nul\r\n");
}

/// The recorded lines once the batch file has written them.
Lines waitForRun(const std::string& record) {
    // Not a timing: a generous bound that only ends a test whose batch file never ran. The
    // command prompt may move a file by copying it, so the record counts once its line ends.
    std::string text;
    for (int i = 0; i < 3000 && (text.empty() || text.back() != '\n'); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = readBytes(record);
    }
    std::istringstream in(text);
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(ShellOpenOnWindows, ABatchFileRunsInItsDirectory) {
    TempDir dir;
    writeBatchRecorder(dir, "game/RunMe.bat");
    dir.mkdir("elsewhere");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.native("elsewhere"));
    // Named relative to its directory, while the tool's current directory is another one.
    platform::ShellOpen request;
    request.file = ".\\RunMe.bat";
    request.directory = dir.tool("game");
    request.launcher = "quorrel-no-such-launcher"; // not used on Windows
    const bool opened = platform::openWithDefaultAction(request);
    std::filesystem::current_path(saved);
    EXPECT_TRUE(opened);
    EXPECT_EQ(waitForRun(dir.native("game/ran.txt")), (Lines{dir.tool("game")}));
}

TEST(ShellOpenOnWindows, TheCurrentDirectoryServesWhenNoneIsGiven) {
    TempDir dir;
    writeBatchRecorder(dir, "game/RunMe.bat");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.native("game"));
    platform::ShellOpen request;
    request.file = "RunMe.bat";
    const bool opened = platform::openWithDefaultAction(request);
    std::filesystem::current_path(saved);
    EXPECT_TRUE(opened);
    EXPECT_EQ(waitForRun(dir.native("game/ran.txt")), (Lines{dir.tool("game")}));
}

TEST(ShellOpenOnWindows, AMissingFileOpensNothing) {
    TempDir dir;
    dir.mkdir("game");
    platform::ShellOpen request;
    request.file = "RunMe.bat";
    request.directory = dir.tool("game");
    EXPECT_FALSE(platform::openWithDefaultAction(request));
    request.directory = dir.tool("missing");
    EXPECT_FALSE(platform::openWithDefaultAction(request));
}

#endif

} // namespace
