#include "platform/Process.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

/// Lets the file be run as a program (Windows runs any file in a program's format).
void makeExecutable(const std::string& nativePath, bool executable = true) {
#ifdef _WIN32
    (void)nativePath;
    (void)executable;
#else
    ::chmod(nativePath.c_str(), executable ? 0755 : 0644);
#endif
}

/// The lines of a text file, "\n" ended.
Lines linesOf(const std::string& nativePath) {
    Lines lines;
    std::string text = readBytes(nativePath);
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        lines.push_back(text.substr(begin, end - begin));
    }
    return lines;
}

class ProcessTest : public ::testing::Test {
protected:
    /// A game directory whose engine.exe is the stand-in game (or the given bytes).
    std::string makeGame(const std::string& name = "game") {
        dir.mkdir(name);
        std::filesystem::copy_file(QUORREL_FAKE_GAME, dir.native(name + "/engine.exe"));
        return dir.tool(name);
    }
    platform::ProcessStart request(const std::string& game) const {
        platform::ProcessStart r;
        r.program = game + "\\engine.exe";
        r.commandLine = "engine.exe ";
        r.workingDirectory = game;
        return r;
    }

    TempDir dir;
};

TEST_F(ProcessTest, RunsTheProgramInItsWorkingDirectoryWithItsCommandLine) {
    const std::string game = makeGame();
    platform::Process process = platform::Process::start(request(game));
    ASSERT_TRUE(process.started());
    EXPECT_EQ(process.failure(), platform::Process::Failure::None);
    EXPECT_TRUE(process.waitForEnd(30s));
    EXPECT_TRUE(process.hasEnded());
    EXPECT_EQ(linesOf(dir.native("game/launch.txt")), (Lines{dir.native("game"), "engine.exe"}));
    EXPECT_TRUE(std::filesystem::exists(dir.native("game/error.log")));
}

TEST_F(ProcessTest, WaitTimesOutWhileTheProgramRunsAndSeesItsEnd) {
    const std::string game = makeGame();
    const ScopedEnv until("QUORREL_FAKE_GAME_UNTIL", dir.native("go"));
    platform::Process process = platform::Process::start(request(game));
    ASSERT_TRUE(process.started());
    EXPECT_FALSE(process.waitForEnd(20ms));
    EXPECT_FALSE(process.hasEnded());
    dir.write("go", "");
    EXPECT_TRUE(process.waitForEnd(30s));
    EXPECT_TRUE(process.hasEnded());
    // Asking again after the end is harmless.
    EXPECT_TRUE(process.waitForEnd(0ms));
}

TEST_F(ProcessTest, ReleasingARunningProgramLeavesItRunning) {
    const std::string game = makeGame();
    const ScopedEnv until("QUORREL_FAKE_GAME_UNTIL", dir.native("go"));
    {
        platform::Process process = platform::Process::start(request(game));
        ASSERT_TRUE(process.started());
        platform::Process moved = std::move(process);
        EXPECT_FALSE(moved.hasEnded());
        moved.release();
        EXPECT_TRUE(moved.hasEnded());
    }
    dir.write("go", "");
    // The released game still finishes its work.
    for (int i = 0; i < 3000 && !std::filesystem::exists(dir.native("game/system.log")); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.native("game/system.log")));
}

TEST_F(ProcessTest, WhatCannotBeStartedIsReportedAsNotStarted) {
    struct Case {
        const char* name;
        std::string engine; // bytes of engine.exe; empty: no file
        bool executable;
    };
    const Case cases[] = {
        {"missing", "", false},
#ifndef _WIN32 // Windows has no permission to run a file, only the program format
        {"not executable", "#!/bin/sh\nexit 0\n", false},
#endif
        {"no program format", "just text\n", true},
        {"half a Windows program", "MZ\x90", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string game = dir.tool(c.name);
        dir.mkdir(c.name);
        if (!c.engine.empty()) {
            const std::string native = dir.write(std::string(c.name) + "/engine.exe", c.engine);
            makeExecutable(native, c.executable);
        }
        platform::Process process = platform::Process::start(request(game));
        EXPECT_FALSE(process.started());
        EXPECT_EQ(process.failure(), platform::Process::Failure::NotStarted);
        EXPECT_TRUE(process.hasEnded());
    }
}

TEST_F(ProcessTest, WindowsProgramsRunThroughTheLauncher) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows runs Windows programs itself; the launcher is for other systems";
#endif
    dir.write("game/engine.exe", "MZ\x90");
    const std::string launcher = dir.native("bin/launcher");
    dir.mkdir("bin");
    std::filesystem::copy_file(QUORREL_FAKE_GAME, launcher);
    platform::ProcessStart r = request(dir.tool("game"));
    r.launcher = platform::fromNative(launcher);
    platform::Process process = platform::Process::start(r);
    ASSERT_TRUE(process.started());
    EXPECT_TRUE(process.waitForEnd(30s));
    EXPECT_EQ(linesOf(dir.native("game/launch.txt")),
              (Lines{dir.native("game"), launcher, "engine.exe"}));

    // A launcher that is not there starts nothing, and says so.
    r.launcher = "quorrel-no-such-launcher";
    platform::Process missing = platform::Process::start(r);
    EXPECT_FALSE(missing.started());
    EXPECT_EQ(missing.failure(), platform::Process::Failure::LauncherMissing);
}

TEST_F(ProcessTest, OtherProgramsRunDirectlyWhateverTheLauncher) {
    // A native program, and a script as the demo game is.
    makeGame();
#ifdef _WIN32
    // Batch files run through the shell, never as a program of their own.
    const auto names = {"game"};
#else
    const std::string script =
        dir.write("script/engine.exe", "#!/bin/sh\n"
                                       "{ pwd; echo \"$0\"; } > launch.txt\n");
    makeExecutable(script);
    const auto names = {"game", "script"};
#endif
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        platform::ProcessStart r = request(dir.tool(name));
        r.launcher = "quorrel-no-such-launcher";
        platform::Process process = platform::Process::start(r);
        ASSERT_TRUE(process.started());
        EXPECT_TRUE(process.waitForEnd(30s));
        const Lines launch = linesOf(dir.native(name + "/launch.txt"));
        ASSERT_GE(launch.size(), 2u);
        EXPECT_EQ(launch[0], dir.native(name));
        // The script's $0 is the file the system ran, the game's argv[0] its own name.
        EXPECT_EQ(launch[1], name == "game" ? "engine.exe" : dir.native(name + "/engine.exe"));
    }
}

TEST_F(ProcessTest, WindowsProgramIsTheFileThatBeginsWithMZ) {
    struct Case {
        const char* name;
        std::string bytes;
        bool windows;
    };
    const Case cases[] = {
        {"pe", "MZ\x90\0", true},
        {"exact", "MZ", true},
        {"short", "M", false},
        {"lower", "mz", false},
        {"script", "#!/bin/sh\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        EXPECT_EQ(platform::isWindowsProgram(dir.tool(c.name)), c.windows);
    }
    EXPECT_FALSE(platform::isWindowsProgram(dir.tool("missing")));
    dir.mkdir("folder");
    EXPECT_FALSE(platform::isWindowsProgram(dir.tool("folder")));
}

#ifdef _WIN32

TEST_F(ProcessTest, FindOnPathTakesOnlyProgramsInAbsoluteFoldersAndAddsTheExtension) {
    const std::string program = dir.write("bin/launcher.exe", "MZ");
    dir.write("other/launcher", ""); // no extension: not the program "launcher"
    dir.mkdir("other/folder.exe");
    // A relative folder on the path would let the current directory supply the program.
    dir.write("cwd/decoy.exe", "MZ");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.native("cwd"));
    const ScopedEnv path("PATH",
                         dir.native("other") + ";;.;cwd;" + dir.native("bin") + ";C:\\nonexistent");
    const ScopedEnv extensions("PATHEXT", ".COM;.EXE");
    // File names match whatever their case, so the extension may be spelt either way.
    const auto found = [](std::string_view name) {
        return platform::lowerCase(platform::findOnPath(name));
    };
    const std::string expected = platform::lowerCase(dir.tool("bin\\launcher.exe"));

    EXPECT_EQ(found("launcher"), expected);
    EXPECT_EQ(found("LAUNCHER.EXE"), expected);
    EXPECT_EQ(found("folder"), "");
    EXPECT_EQ(found("decoy"), "");
    EXPECT_EQ(found("missing"), "");
    EXPECT_EQ(found(""), "");
    // A name with a folder part is that file, with or without its extension.
    EXPECT_EQ(found(dir.tool("bin\\launcher")), expected);
    EXPECT_EQ(found(dir.tool("bin\\launcher.exe")), expected);
    EXPECT_EQ(found(dir.tool("other\\launcher")), "");
    EXPECT_EQ(found(dir.tool("other\\folder")), "");
    std::filesystem::current_path(saved);
}

#else

TEST_F(ProcessTest, FindOnPathTakesOnlyProgramsInAbsoluteFolders) {
    dir.mkdir("bin");
    dir.mkdir("other");
    const std::string program = dir.write("bin/launcher", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    const std::string plain = dir.write("other/launcher", "#!/bin/sh\n");
    ::chmod(plain.c_str(), 0644);
    dir.mkdir("other/folder");
    // A relative folder on the path would let the current directory supply the program.
    dir.mkdir("cwd");
    const std::string decoy = dir.write("cwd/decoy", "#!/bin/sh\n");
    ::chmod(decoy.c_str(), 0755);
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.native("cwd"));
    const ScopedEnv path("PATH",
                         dir.native("other") + "::.:cwd:" + dir.native("bin") + ":/nonexistent");

    EXPECT_EQ(platform::findOnPath("launcher"), platform::fromNative(program));
    EXPECT_EQ(platform::findOnPath("folder"), "");
    EXPECT_EQ(platform::findOnPath("decoy"), "");
    EXPECT_EQ(platform::findOnPath("missing"), "");
    EXPECT_EQ(platform::findOnPath(""), "");
    // A name with a folder part is that file.
    EXPECT_EQ(platform::findOnPath(platform::fromNative(program)), platform::fromNative(program));
    EXPECT_EQ(platform::findOnPath(platform::fromNative(plain)), "");
    std::filesystem::current_path(saved);
}

#endif

} // namespace
