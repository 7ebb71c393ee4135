/*
 * Checks how the game is launched, first the plain rules for paths and command lines, then whole
 * starts through the form's start action. The fixture brings up a form on a demo game whose
 * engine.exe is a small test program that really runs; tests that call standIn() use a fake
 * starter instead, which records requests and waits. A start first offers to save changed
 * settings, then runs the program, handles events between waits, loads the logs and makes the
 * report. The protocol lines added since a mark show that order.
 */
#include "game/GameLaunch.h"
#include "platform/Paths.h"

#include "support/DemoGame.h"
#include "support/FakeProcessStarter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

TEST(GameLaunchRules, TheProgramIsTheWorkingDirectorysOwnFile) {
    struct Case {
        const char* program;
        const char* workingDirectory;
        const char* current;
        const char* expected;
    };
    const Case cases[] = {
        {"engine.exe", ".\\", "C:\\Games\\Zorv", "C:\\Games\\Zorv\\engine.exe"},
        {"engine.exe", ".", "C:\\Games\\Zorv", "C:\\Games\\Zorv\\engine.exe"},
        {"engine.exe", "", "C:\\Games\\Zorv", "C:\\Games\\Zorv\\engine.exe"},
        {"engine.exe", ".\\", "C:\\", "C:\\engine.exe"},
        {"engine.exe", ".\\", "\\home\\jan\\zorv", "\\home\\jan\\zorv\\engine.exe"},
        {"engine.exe", "bin", "C:\\Games", "C:\\Games\\bin\\engine.exe"},
        {"engine.exe", ".\\bin\\", "C:\\Games", "C:\\Games\\bin\\engine.exe"},
        {"engine.exe", "D:\\Zorv\\", "C:\\Games", "D:\\Zorv\\engine.exe"},
        {"engine.exe", "\\opt\\zorv", "\\tmp", "\\opt\\zorv\\engine.exe"},
        {"D:\\Tools\\x.exe", ".\\", "C:\\Games", "D:\\Tools\\x.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " in " + c.workingDirectory + " from " + c.current);
        EXPECT_EQ(game::programPath(c.program, c.workingDirectory, c.current), c.expected);
    }
}

TEST(GameLaunchRules, CommandLineKeepsItsBlank) {
    // The blank after the program name stays even without arguments, so the line then ends in a
    // space.
    EXPECT_EQ(game::commandLine("engine.exe", ""), "engine.exe ");
    EXPECT_EQ(game::commandLine("engine.exe", "-w"), "engine.exe -w");
}

TEST(GameLaunchRules, OnlyAFolderWithAPathCanHoldTheEngine) {
    EXPECT_EQ(game::engineInFolder(""), "");
    EXPECT_EQ(game::engineInFolder("C:\\Games\\Zorv"), "C:\\Games\\Zorv\\engine.exe");
    EXPECT_EQ(game::engineInFolder("C:\\"), "C:\\engine.exe");
    EXPECT_EQ(game::engineInFolder("\\"), "\\engine.exe");
}

/// A form on the demo game, started up, whose game is the stand-in built for the tests.
class GameLaunch : public ::testing::Test {
protected:
    // The order matters. The form must have found the game before its engine is exchanged, and the
    // old file must go first because copy_file fails when the target exists. The log's size is
    // taken last, so that the start-up lines stay out of added().
    void SetUp() override {
        game = startOnDemoGame(h);
        // A fatal failure in SetUp keeps the test body from running on a form without a game.
        ASSERT_TRUE(h.form->GameFound());
        std::filesystem::remove(h.dir.native("game/engine.exe"));
        std::filesystem::copy_file(QUORREL_FAKE_GAME, h.dir.native("game/engine.exe"));
        before = h.log().size();
    }

    // Gives the log lines since the mark. A test that makes edits first sets the mark again, to
    // leave out what the edits logged. The log must not have become shorter than the mark, or the
    // range would be invalid.
    Lines added() const {
        const Lines all = h.log();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // The file name is a literal, so these lines count on the harness's clock standing at
    // 2004-12-13 14:05:09.
    Lines reportLines() const {
        return {h.stamp() + " Generating report now ...", h.stamp() + "    Saving report ...",
                "       reports\\2004-12-13-14-05-09.txt",
                h.stamp() + " Report generated and saved"};
    }
    /// What a start adds from "loading logs" on, when the game wrote all three logs.
    Lines afterTheGame() const {
        Lines lines{"    loading logs ...", " Loading log files ...",
                    "    Log file error.log loaded.", "    Log file compile.log loaded.",
                    "    Log file system.log loaded."};
        for (const std::string& l : reportLines()) {
            lines.push_back(l);
        }
        lines.push_back(h.stamp() + "    game stopped");
        return lines;
    }
    /// Uses the stand-in instead of the system's processes.
    void standIn() { h.processes.standIn = &fake; }

    FormHarness h;
    FakeProcessStarter fake;
    std::string game;
    std::size_t before = 0;
};

TEST_F(GameLaunch, AWholeStartInOrder) {
    h.form->a4StartGame.execute();
    Lines expected{h.stamp() + "    Starting game ..."};
    for (const std::string& l : afterTheGame()) {
        expected.push_back(l);
    }
    EXPECT_EQ(added(), expected);
    // With unchanged settings there is no question, and a run that succeeds shows no message
    // either.
    EXPECT_TRUE(h.dialogs.shown().empty());
    // The game ran in its directory, told nothing but its own name.
    EXPECT_EQ(readBytes(h.dir.native("game/launch.txt")), h.dir.native("game") + "\nengine.exe\n");
    // This text comes from the error.log that the test program wrote, so finding it in the pane
    // shows that the logs were read after the run.
    EXPECT_EQ(h.form->m4ErrorLog.text(),
              "RUNTIME error - file: quests\\quests.c; line: 7\r\nno such quest\r\n");
    EXPECT_EQ(h.form->PageControl.activeIndex(), h.form->PageControl.indexOf("ts4Report"));
    EXPECT_TRUE(std::filesystem::exists(h.dir.native("game/reports/2004-12-13-14-05-09.txt")));
    EXPECT_FALSE(h.form->ConfigChanged());
}

TEST_F(GameLaunch, TheGameDirectorysOwnEngineRunsNotOneBesideTheTool) {
    standIn();
    // A program of that name beside the tool is what a search by name would find first.
    h.dir.write("app/engine.exe", "MZ");
    h.form->a4StartGame.execute();
    ASSERT_EQ(fake.requests.size(), 1u);
    const platform::ProcessStart& r = fake.requests.front();
    EXPECT_EQ(r.program, h.dir.tool("game") + "\\engine.exe");
    EXPECT_EQ(r.commandLine, "engine.exe ");
    EXPECT_EQ(r.workingDirectory, ".\\");
    EXPECT_TRUE(r.showWindow);
    EXPECT_EQ(r.launcher, "wine");
}

TEST_F(GameLaunch, NoStartsWithoutSavingAndAsksAgain) {
    standIn();
    // The header's bytes are kept, to show later that answering No left the file as it was.
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    h.form->e4Firstname.setText("Jack");
    ASSERT_TRUE(h.form->ConfigChanged());
    const std::string question = "The configuration was changed.\rDo you want to start the game "
                                 "with the changed configuration?";

    h.dialogs.answer(false);
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.dialogs.questions(), Lines{question});
    // No declines the save, not the start: the game runs with the settings as they are on disk,
    // and the edits stay marked as unsaved.
    EXPECT_EQ(fake.requests.size(), 1u);
    EXPECT_TRUE(h.form->ConfigChanged());
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), header);
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.loc")));

    h.dialogs.answer(true);
    // Moves the mark, so that added() gives just the lines of the second start.
    before = h.log().size();
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.dialogs.questions(), (Lines{question, question}));
    EXPECT_EQ(fake.requests.size(), 2u);
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_NE(readBytes(h.dir.native("game/program/BuildSettings.h")).find("\"Jack\""),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(h.dir.native("app/quorrel.loc")));
    const Lines lines = added();
    ASSERT_GE(lines.size(), 3u);
    // The save comes before the launch: its heading is the first new line, and the start line
    // follows somewhere after it.
    EXPECT_EQ(lines[0], "       Write configuration files ...");
    EXPECT_NE(std::find(lines.begin(), lines.end(), h.stamp() + "    Starting game ..."),
              lines.end());

    // Saved: the next start asks nothing.
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.dialogs.questions().size(), 2u);
}

TEST_F(GameLaunch, AFailedSaveStartsNothing) {
    standIn();
    h.form->e4Firstname.setText("Jack");
    // The file has to exist before it can be made read-only; the save then fails when it tries to
    // write it.
    h.dir.write("app/quorrel.loc", "");
    h.dir.makeReadOnly("app/quorrel.loc");
    h.dialogs.answer(true);
    before = h.log().size();
    h.form->a4StartGame.execute();
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot create file " + h.toolFile("quorrel.loc")});
    // The protocol ends after quorrel.ini because quorrel.loc is the next file in the save's
    // order. No start line follows, so a failed save stops the launch before it is announced.
    EXPECT_EQ(added(),
              (Lines{"       Write configuration files ...", "    " + h.toolFile("quorrel.ini")}));
    EXPECT_TRUE(h.form->ConfigChanged());
}

TEST_F(GameLaunch, SettingsThatCannotBeSavedHereStartNothing) {
    standIn();
    h.form->e4Firstname.setText("Jack");
    // The current directory is no longer the checked game directory.
    ASSERT_TRUE(platform::setCurrentDirectory(h.dir.tool("app")));
    h.dialogs.answer(true);
    h.form->a4StartGame.execute();
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_EQ(h.dialogs.informations().size(), 1u);
    // The last protocol line names the directory that was current when the save was declined, here
    // the tool's and not the game's.
    EXPECT_EQ(h.log().back(), "    " + h.dir.tool("app"));
    // The tool's files were written, the settings were not: the edits are still unsaved.
    EXPECT_TRUE(h.form->ConfigChanged());
}

TEST_F(GameLaunch, RefusedSettingsStartNothing) {
    standIn();
    // The start gold has to be a number, so the save refuses this text with one information box,
    // leaves the header alone, and the launch is given up with it.
    h.form->e4StartGold.setText("lots");
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    h.dialogs.answer(true);
    h.form->a4StartGame.execute();
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), header);
    EXPECT_TRUE(h.form->ConfigChanged());
}

TEST_F(GameLaunch, AGameThatCannotBeStartedStillLoadsLogsAndReports) {
    // Without the file the real process starter has nothing to run, and the start fails.
    std::filesystem::remove(h.dir.native("game/engine.exe"));
    h.dir.write("game/error.log", "COMPILE error - file: a.c; line: 1\r\nbad\r\n");
    h.form->a4StartGame.execute();
    // Only error.log exists here, so the lines for compile.log and system.log that afterTheGame()
    // lists are absent. The failed start itself adds neither a protocol line nor a dialog; the
    // sequence looks like that of a game that ended at once.
    Lines expected{h.stamp() + "    Starting game ...", "    loading logs ...",
                   " Loading log files ...", "    Log file error.log loaded."};
    for (const std::string& l : reportLines()) {
        expected.push_back(l);
    }
    expected.push_back(h.stamp() + "    game stopped");
    EXPECT_EQ(added(), expected);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.form->m4ErrorLog.text(), "COMPILE error - file: a.c; line: 1\r\nbad\r\n");
}

TEST_F(GameLaunch, WindowsGameRunsThroughTheConfiguredLauncher) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows runs its own programs; the launcher serves other systems";
#endif
    // The stand-in game is the launcher; the engine is a Windows program.
    h.dir.mkdir("bin");
    std::filesystem::copy_file(QUORREL_FAKE_GAME, h.dir.native("bin/wine-stand-in"));
    // MZ is the mark at the start of a Windows executable, which this system can't run by itself.
    h.dir.write("game/engine.exe", "MZ\x90");
    const std::string launcher = h.dir.tool("bin") + "\\wine-stand-in";
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n[Main]\r\nLauncher=" + launcher +
                  "\r\n");
    // Nothing reloads the form between writing the configuration and this call, so the new value
    // has to be seen at once.
    EXPECT_EQ(h.form->launcherProgram(), launcher);
    h.form->a4StartGame.execute();
    // The launcher was configured in the tool's spelling, with backslashes, but was run under the
    // system's own path. It gets the engine's bare name as its argument and runs in the game
    // directory.
    EXPECT_EQ(readBytes(h.dir.native("game/launch.txt")),
              h.dir.native("game") + "\n" + h.dir.native("bin/wine-stand-in") + "\nengine.exe\n");
    Lines expected{h.stamp() + "    Starting game ..."};
    for (const std::string& l : afterTheGame()) {
        expected.push_back(l);
    }
    EXPECT_EQ(added(), expected);
}

TEST_F(GameLaunch, AMissingLauncherIsNamedAndTheLogsStillFollow) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows runs its own programs; the launcher serves other systems";
#endif
    h.dir.write("game/engine.exe", "MZ\x90");
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game +
                  "\r\n[Main]\r\nLauncher=quorrel-no-launcher\r\n");
    h.form->a4StartGame.execute();
    const Lines lines = added();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], h.stamp() + "    Starting game ...");
    // A missing launcher costs one protocol line and no dialog, and the launch then goes on to the
    // logs and the report as after a normal run. The absence of launch.txt below shows that no
    // program was run.
    EXPECT_EQ(lines[1], "    Error: Launcher for Windows programs not found : quorrel-no-launcher");
    EXPECT_EQ(lines[2], "    loading logs ...");
    EXPECT_EQ(lines.back(), h.stamp() + "    game stopped");
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("game/launch.txt")));
}

TEST_F(GameLaunch, LauncherDefaultsToWine) {
    // An empty configuration, an empty value and an explicit wine all give wine.
    for (const char* config : {"", "[Main]\r\nLauncher=\r\n", "[main]\r\nlauncher = wine\r\n"}) {
        SCOPED_TRACE(config);
        h.writeConfig(config);
        EXPECT_EQ(h.form->launcherProgram(), "wine");
    }
    // A launcher given as a path comes back exactly as written, with its forward slashes.
    h.writeConfig("[Main]\r\nLauncher=/opt/wine-staging/bin/wine\r\n");
    EXPECT_EQ(h.form->launcherProgram(), "/opt/wine-staging/bin/wine");
}

TEST_F(GameLaunch, WaitsInSlicesOfAtMost100msHandlingEventsBetween) {
    standIn();
    // The fake process ends in its fourth wait. Events are handled after a wait that did not see
    // the end, so four waits leave three turns between them.
    fake.queueEndingAtWait(4);
    int turnsWhileRunning = 0;
    // Adds the number of running processes at each turn: a sum of 3 over 3 turns means the one
    // game was still running each time.
    h.onEvents = [&] { turnsWhileRunning += fake.running; };
    h.form->a4StartGame.execute();
    EXPECT_EQ(fake.waits, (std::vector<std::chrono::milliseconds>{100ms, 100ms, 100ms, 100ms}));
    EXPECT_EQ(h.eventTurns, 3);
    EXPECT_EQ(turnsWhileRunning, 3);
    EXPECT_EQ(fake.running, 0);
}

TEST_F(GameLaunch, AGameThatEndsInTheFirstWaitHandlesNoEvents) {
    standIn();
    // The first wait already sees the end, so the loop leaves before it would handle events.
    fake.queueEndingAtWait(1);
    h.form->a4StartGame.execute();
    EXPECT_EQ(fake.waits.size(), 1u);
    EXPECT_EQ(h.eventTurns, 0);
}

TEST_F(GameLaunch, AStartDuringTheWaitRunsAnInnerWaitThatEndsFirst) {
    standIn();
    // The entries are used in the order of the starts: the outer game ends in its third wait, the
    // inner one in its second.
    fake.queueEndingAtWait(3);
    fake.queueEndingAtWait(2);
    bool nested = false;
    // The flag is set before the inner start, because the inner wait handles events too and would
    // otherwise start a further game from here.
    h.onEvents = [&] {
        if (!nested) {
            nested = true;
            h.form->a4StartGame.execute();
        }
    };
    h.form->a4StartGame.execute();
    ASSERT_EQ(fake.requests.size(), 2u);
    // The two start lines stand together because the inner start happens after the outer game's
    // first wait, before any logs are loaded.
    Lines expected{h.stamp() + "    Starting game ...", h.stamp() + "    Starting game ..."};
    // No line names a loaded log file, as the fake starter runs nothing that would write one.
    const Lines after = {"    loading logs ...",
                         " Loading log files ...",
                         h.stamp() + " Generating report now ...",
                         h.stamp() + "    Saving report ...",
                         "       reports\\2004-12-13-14-05-09.txt",
                         h.stamp() + " Report generated and saved",
                         h.stamp() + "    game stopped"};
    // The inner start's seven lines come first, then the outer one's. With the two start lines
    // that makes 16, and the outer report's name is the third from the end, at index 13 = 2 + 7 +
    // 4.
    for (int game = 0; game < 2; ++game) {
        expected.insert(expected.end(), after.begin(), after.end());
    }
    // Both reports are kept: the second, in the same second, takes the next free name.
    expected[expected.size() - 3] = "       reports\\2004-12-13-14-05-09 (2).txt";
    EXPECT_EQ(added(), expected);
    // The outer wait goes on after the inner one: 1 + the inner 2 + 2 more.
    EXPECT_EQ(fake.waits.size(), 5u);
    EXPECT_EQ(fake.running, 0);
}

} // namespace
