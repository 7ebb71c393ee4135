/*
 * Tests how a directory is judged to hold a game and what the form does with the verdict. The rule
 * itself is tried on sets of names, without a disk; the form tests write files into the harness's
 * temporary directory, run CheckGameDirectory and compare the protocol lines, fields and action
 * states it leaves. The check makes its directory the current one and, when it succeeds, records
 * it as checked, and a save goes ahead only while the two agree. The log tests call LoadLogFiles
 * directly, which reads from the current directory, so that has to be set first.
 */
#include "game/GameDirectoryCheck.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include "support/DemoGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Lines = std::vector<std::string>;

// Both iterators come from the one local copy, since two calls of log() might return different
// vectors. The start is clamped: with 5 lines and first = 7, min gives 5 and the result is empty
// instead of starting beyond the end.
Lines linesFrom(const FormHarness& h, std::size_t first) {
    const Lines all = h.log();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
}

/// A file that exists but fails to read while this lives; unreadable() is false when that
/// could not be arranged.
class UnreadableFile {
public:
    /// Root reads files whatever their mode, so there a link to /proc/self/mem stands in: it
    /// is a file, and reading it from offset 0 fails. On Windows another program holds the
    /// file with its bytes locked.
    UnreadableFile(const TempDir& dir, const std::string& relative) {
        const std::string native = dir.native(relative);
        // A symlink cannot be created over an existing name, so a file already there goes first;
        // removing a missing one is no error.
        std::filesystem::remove(pathOf(native));
#ifdef _WIN32
        dir.write(relative, "x");
        // Kept in a member so that the lock lasts as long as this object, not just to the end of
        // the constructor.
        held_ = std::make_unique<HeldFile>(native);
#else
        if (::geteuid() != 0) {
            // Written before the mode is cleared, because mode 0 would stop the owner from opening
            // the file for writing.
            dir.write(relative, "x");
            ::chmod(native.c_str(), 0);
        } else {
            std::filesystem::create_symlink("/proc/self/mem", native);
        }
#endif
        // A missing file fails to read as well and would pass for an unreadable one, so the flag
        // stays false unless the file is seen to exist.
        if (!platform::fileExists(dir.tool(relative))) {
            return;
        }
        try {
            platform::readFile(dir.tool(relative));
        } catch (const std::exception&) {
            unreadable_ = true;
        }
    }
    bool unreadable() const {
        return unreadable_;
    }

private:
#ifdef _WIN32
    std::unique_ptr<HeldFile> held_;
#endif
    bool unreadable_ = false;
};

// The files are looked for in a fixed order, engine.exe, engine.ini, then the header, and the
// first one missing decides. With engine.ini and the header but no engine.exe the answer is
// NoEngine; what is present further on does not count.
TEST(GameFiles, TheFirstMissingFileEndsTheCheck) {
    struct Case {
        std::set<std::string_view> present;
        game::GameCheck expected;
    };
    const Case cases[] = {
        {{}, game::GameCheck::NoEngine},
        {{"engine.ini", "program\\BuildSettings.h"}, game::GameCheck::NoEngine},
        {{"engine.exe"}, game::GameCheck::NoEngineIni},
        {{"engine.exe", "program\\BuildSettings.h"}, game::GameCheck::NoEngineIni},
        {{"engine.exe", "engine.ini"}, game::GameCheck::NoBuildSettings},
        {{"engine.exe", "engine.ini", "program\\BuildSettings.h"}, game::GameCheck::Complete},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            game::firstMissingGameFile([&](std::string_view p) { return c.present.contains(p); }),
            c.expected);
    }
}

class GameDirectoryCheck : public ::testing::Test {
protected:
    /// Runs a check of the directory on a form that has not started up and returns the
    /// protocol lines it added.
    Lines check(const std::string& directory) {
        h.form->GameDirectory = directory;
        const std::size_t before = h.log().size();
        h.form->CheckGameDirectory();
        Lines added = h.log();
        added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(before));
        return added;
    }

    FormHarness h;
};

// The directory becomes current even though the check fails at its first file, while the tree gets
// no selection. The printed path keeps the trailing backslash it was given; currentDirectory()
// returns none, hence the one appended for the comparison.
TEST_F(GameDirectoryCheck, WithoutEngineGivesSevenLines) {
    h.dir.write("empty/engine.ini", "");
    const std::string dir = h.dir.tool("empty") + "\\";
    EXPECT_EQ(check(dir), (Lines{" Set current working directory to :", "    " + dir,
                                 "    Error: Zorv engine (engine.exe) not found", "",
                                 "    Please select the Zorv directory manually",
                                 "       Menue: File -> Select Zorv directory", ""}));
    EXPECT_EQ(platform::currentDirectory() + "\\", dir);
    EXPECT_FALSE(h.form->GameFound());
    EXPECT_TRUE(h.form->stv4ZorvDirectory.selectedPath().empty());
}

TEST_F(GameDirectoryCheck, WithoutEngineIniGivesThreeLinesAndLeavesTheTree) {
    h.dir.write("g/engine.exe", "MZ");
    // A directory of that name is no file.
    h.dir.mkdir("g/engine.ini");
    const std::string dir = h.dir.tool("g") + "\\";
    EXPECT_EQ(check(dir), (Lines{" Set current working directory to :", "    " + dir,
                                 "    Error: Zorv congiguration (engine.ini) not found"}));
    EXPECT_TRUE(h.form->stv4ZorvDirectory.selectedPath().empty());
}

// From this point on the directory is selected in the tree, yet no setting or log is read until
// the header is found too. A directory in the header's place counts as missing, just as none at
// all.
TEST_F(GameDirectoryCheck, WithoutHeaderGivesFourLinesAndReadsNothing) {
    for (const bool headerIsDirectory : {false, true}) {
        SCOPED_TRACE(headerIsDirectory);
        // A directory of its own for each case: the check makes the game directory the
        // current one, which Windows does not let anyone remove.
        const std::string g = headerIsDirectory ? "g2" : "g1";
        h.dir.write(g + "/engine.exe", "MZ");
        h.dir.write(g + "/engine.ini", "tracefilesoff = 1\r\n");
        h.dir.write(g + "/error.log", "error\r\n");
        if (headerIsDirectory) {
            h.dir.mkdir(g + "/program/BuildSettings.h");
        } else {
            h.dir.mkdir(g + "/program");
        }
        // Reading a header would replace this name, as the test of the complete directory shows,
        // so finding it unchanged proves that none was read.
        h.form->e4Firstname.setText("Design");
        const std::string dir = h.dir.tool(g) + "\\";
        EXPECT_EQ(check(dir),
                  (Lines{" Set current working directory to :", "    " + dir,
                         "    OK: Zorv main configuration file (engine.ini) found",
                         "    Error: Build settings file (BuildSettings.h) not found"}));
        EXPECT_EQ(h.form->stv4ZorvDirectory.selectedPath(), dir);
        EXPECT_EQ(h.form->e4Firstname.text(), "Design");
        EXPECT_TRUE(h.form->cb4Debug.checked());
        EXPECT_EQ(h.form->m4EngineIni.text(), "");
        EXPECT_EQ(h.form->m4ErrorLog.text(), "");
        EXPECT_FALSE(h.form->GameFound());
    }
}

TEST_F(GameDirectoryCheck, CompleteDirectoryReadsSettingsLoadsLogsAndEnablesActions) {
    // Settles the actions for a form without a game first, so that those enabled at the end were
    // enabled by the check.
    h.form->UpdateActionStates();
    h.makeGame("g", demoHeader);
    h.dir.write("g/system.log", "started\r\n");
    const std::string dir = h.dir.tool("g") + "\\";
    EXPECT_EQ(check(dir), (Lines{" Set current working directory to :", "    " + dir,
                                 "    OK: Zorv main configuration file (engine.ini) found",
                                 "    OK: Build settings file (BuildSettings.h) found",
                                 " Loading log files ...", "    Log file system.log loaded."}));
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_EQ(h.form->e4Firstname.text(), "Nathaniel");
    EXPECT_FALSE(h.form->cb4Debug.checked());
    EXPECT_EQ(h.form->m4SystemLog.text(), "started\r\n");
    EXPECT_EQ(h.form->checkedGameDirectory(), platform::currentDirectory());
    EXPECT_TRUE(h.form->inCheckedGameDirectory());
    for (Action* action : h.form->actions()) {
        SCOPED_TRACE(action->name());
        // The audit needs a table as well, and none is loaded here; the Report page offers
        // a repair only after an audit.
        EXPECT_EQ(action->enabled(), action->name() != "a4Disabled" &&
                                         action != &h.form->a4AuditGameFiles &&
                                         action != &h.form->a4RepairFromReport);
    }
}

// The path is taken relative to the current directory, so that is set before the check. The five
// lines are the heading, the path, two OK lines and the log heading; with no log present nothing
// follows it.
TEST_F(GameDirectoryCheck, RelativeDefaultChecksTheCurrentDirectory) {
    h.makeGame("g", demoHeader);
    ASSERT_TRUE(platform::setCurrentDirectory(h.dir.tool("g")));
    EXPECT_EQ(check(".\\").size(), 5u);
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_EQ(h.form->e4Lastname.text(), "Hawk");
}

TEST_F(GameDirectoryCheck, TagOneActionsKeepTheirStateWhateverTheGame) {
    h.form->UpdateActionStates();
    EXPECT_FALSE(h.form->a4Disabled.enabled());
    EXPECT_TRUE(h.form->a4SearchZorvDirectory.enabled());
    EXPECT_TRUE(h.form->a4Exit.enabled());
    EXPECT_FALSE(h.form->a4ReadSetting.enabled());
    check(h.makeGame() + "\\");
    ASSERT_TRUE(h.form->GameFound());
    h.form->UpdateActionStates();
    EXPECT_FALSE(h.form->a4Disabled.enabled());
    EXPECT_TRUE(h.form->a4SearchZorvDirectory.enabled());
    EXPECT_TRUE(h.form->a4ReadSetting.enabled());
}

// The game counts as found only once the logs are loaded: a read that fails here leaves by
// exception, so neither the found state nor the checked directory is set, though all three game
// files are there.
TEST_F(GameDirectoryCheck, UnreadableLogEndsTheCheckWithTheGameNotFound) {
    h.form->UpdateActionStates();
    h.makeGame("g", demoHeader);
    const UnreadableFile log(h.dir, "g/compile.log");
#ifdef _WIN32
    // A held file can always be made there: a read that gets through it is the tool's fault.
    ASSERT_TRUE(log.unreadable());
#endif
    if (!log.unreadable()) {
        GTEST_SKIP() << "no way to make an existing file unreadable here";
    }
    h.form->GameDirectory = h.dir.tool("g") + "\\";
    h.form->guard([&] { h.form->CheckGameDirectory(); });
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot open file compile.log"});
    EXPECT_FALSE(h.form->GameFound());
    EXPECT_FALSE(h.form->a4ReadSetting.enabled());
    EXPECT_FALSE(h.form->inCheckedGameDirectory());
    EXPECT_EQ(h.log().back(), " Loading log files ...");
}

// GameFound stays true from the first check, so the actions stay on; what stops the save is that
// the current directory is no longer the checked one. The refusal writes in neither directory and
// keeps the changes pending.
TEST(GameDirectoryAfterSuccess, FailedCheckOfAnotherDirectoryKeepsActionsButBlocksTheSave) {
    FormHarness h;
    const std::string game = startOnDemoGame(h);
    ASSERT_TRUE(h.form->GameFound());
    // Another directory with the engine and its own configuration, but no header.
    h.dir.write("other/engine.exe", "MZ");
    h.dir.write("other/engine.ini", "tracefilesoff=0\n");
    h.dir.mkdir("other/program");
    const std::string other = h.dir.tool("other") + "\\";
    h.form->GameDirectory = other;
    h.form->CheckGameDirectory();
    EXPECT_EQ(platform::currentDirectory() + "\\", other);
    EXPECT_TRUE(h.form->GameFound());
    for (Action* action : h.form->actions()) {
        SCOPED_TRACE(action->name());
        // The audit needs a table as well, and none is loaded here; the Report page offers
        // a repair only after an audit.
        EXPECT_EQ(action->enabled(), action->name() != "a4Disabled" &&
                                         action != &h.form->a4AuditGameFiles &&
                                         action != &h.form->a4RepairFromReport);
    }

    const std::size_t before = h.log().size();
    h.form->e4Firstname.setText("Other");
    h.form->a4SaveSettings.execute();
    EXPECT_EQ(linesFrom(h, before),
              (Lines{"    Configuration changed ...",
                     "    Error: Settings not saved, the current directory is not a checked Zorv "
                     "directory :",
                     "    " + h.dir.tool("other")}));
    EXPECT_EQ(h.dialogs.informations(),
              Lines{"The settings were not saved.\rThe last check of the Zorv directory failed. "
                    "Please select the Zorv directory."});
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(readBytes(h.dir.native("other/engine.ini")), "tracefilesoff=0\n");
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("other/program/BuildSettings.h")));
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), demoHeader);
    EXPECT_TRUE(h.form->ConfigChanged());

    // Checking the game again makes it the place to save to.
    h.form->GameDirectory = game;
    h.form->CheckGameDirectory();
    // A complete check reads the settings into the fields again, so the name has to be typed anew
    // before the save.
    h.form->e4Firstname.setText("Other");
    h.form->a4SaveSettings.execute();
    EXPECT_NE(readBytes(h.dir.native("game/program/BuildSettings.h")).find("\"Other\""),
              std::string::npos);
}

// The panes start with old text, which tells a pane that was left alone from one that was loaded
// with an empty file.
class LogLoading : public ::testing::Test {
protected:
    void SetUp() override {
        h.dir.mkdir("g");
        ASSERT_TRUE(platform::setCurrentDirectory(h.dir.tool("g")));
        h.form->m4ErrorLog.setText("old error\r\n");
        h.form->m4CompileLog.setText("old compile\r\n");
        h.form->m4SystemLog.setText("old system\r\n");
    }
    FormHarness h;
};

TEST_F(LogLoading, NoLogsKeepThePanes) {
    h.dir.mkdir("g/error.log"); // a directory is no log
    h.form->LoadLogFiles();
    EXPECT_EQ(h.log(), Lines{" Loading log files ..."});
    EXPECT_EQ(h.form->m4ErrorLog.text(), "old error\r\n");
    EXPECT_EQ(h.form->m4CompileLog.text(), "old compile\r\n");
    EXPECT_EQ(h.form->m4SystemLog.text(), "old system\r\n");
}

// A lone CR or LF becomes CRLF and an existing CRLF is not doubled, which gives three lines here.
TEST_F(LogLoading, OnlyThePresentLogIsLoaded) {
    h.dir.write("g/compile.log", "one\rtwo\nthree\r\n");
    h.form->LoadLogFiles();
    EXPECT_EQ(h.log(), (Lines{" Loading log files ...", "    Log file compile.log loaded."}));
    EXPECT_EQ(h.form->m4CompileLog.text(), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(h.form->m4CompileLog.lineCount(), 3u);
    EXPECT_EQ(h.form->m4ErrorLog.text(), "old error\r\n");
    EXPECT_EQ(h.form->m4SystemLog.text(), "old system\r\n");
}

// The order is fixed, whatever order the files were written in. An empty log still counts as
// loaded and clears its pane, unlike a missing one.
TEST_F(LogLoading, AllThreeInOrderBytesKept) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte: all 5 bytes are stored, where a plain C string would end
    // after the a.
    const std::string binary = "a\0b\xff\xe9"s;
    h.dir.write("g/system.log", binary);
    h.dir.write("g/error.log", "e");
    h.dir.write("g/compile.log", "");
    h.form->LoadLogFiles();
    EXPECT_EQ(h.log(),
              (Lines{" Loading log files ...", "    Log file error.log loaded.",
                     "    Log file compile.log loaded.", "    Log file system.log loaded."}));
    EXPECT_EQ(h.form->m4SystemLog.text(), binary);
    EXPECT_EQ(h.form->m4CompileLog.text(), "");
    EXPECT_EQ(h.form->m4ErrorLog.lineCount(), 1u);
}

} // namespace
