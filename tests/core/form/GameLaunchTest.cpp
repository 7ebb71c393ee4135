/*
 * Tests the start of the game, from the rules for its path and command line up to the whole
 * session: save changed settings, start the engine, wait, load the logs, write the report. The
 * fixture starts the form on the demo game and puts a test program in the engine's place. Tests
 * run it as a real process, or call standIn() first so that a fake records the requests and waits.
 * Between waits the harness calls onEvents, which is where tests act while the game runs. A failed
 * step ends the session without a report.
 */
#include "game/GameLaunch.h"
#include "platform/Paths.h"

#include "core/work/GameSession.h"
#include "support/DemoGame.h"
#include "support/FakeProcessStarter.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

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

// The name and the parameters are joined by one blank that stays even when there are no
// parameters; the test of the recorded request expects it too.
TEST(GameLaunchRules, CommandLineKeepsItsBlank) {
    EXPECT_EQ(game::commandLine("engine.exe", ""), "engine.exe ");
    EXPECT_EQ(game::commandLine("engine.exe", "-w"), "engine.exe -w");
}

// An empty folder must give an empty path, since joining it would name \engine.exe, the engine of
// the root directory.
TEST(GameLaunchRules, OnlyAFolderWithAPathCanHoldTheEngine) {
    EXPECT_EQ(game::engineInFolder(""), "");
    EXPECT_EQ(game::engineInFolder("C:\\Games\\Zorv"), "C:\\Games\\Zorv\\engine.exe");
    EXPECT_EQ(game::engineInFolder("C:\\"), "C:\\engine.exe");
    EXPECT_EQ(game::engineInFolder("\\"), "\\engine.exe");
}

/// A form on the demo game, started up, whose game is the stand-in built for the tests.
class GameLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        game = startOnDemoGame(h);
        ASSERT_TRUE(h.form->GameFound());
        // copy_file fails when the target exists, so the demo game's own engine.exe is removed
        // first.
        std::filesystem::remove(h.dir.native("game/engine.exe"));
        std::filesystem::copy_file(QUORREL_FAKE_GAME, h.dir.native("game/engine.exe"));
        before = h.log().size();
    }

    Lines added() const {
        const Lines all = h.log();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // These lines match only because the harness's time stands still: stamp() is asked again after
    // the run, and the report's file name is a fixed time.
    Lines reportLines() const {
        // The demo game comes without a hash table, and its error log names a file.
        return {h.stamp() + " Generating report now ...",
                "    Warning: the hash table is empty; no file of the report is compared with "
                "the build",
                h.stamp() + "    Saving report ...", "       reports\\2004-12-13-14-05-09.txt",
                h.stamp() + " Report generated and saved"};
    }
    /// What a start adds once the game has ended, when it wrote all three logs.
    Lines afterTheGame() const {
        // The order matters to the tests that compare it whole: 6 lines up to the logs, 5 of the
        // report, and the stop line last, 12 in all. The session calls the game stopped only after
        // the report is saved.
        Lines lines{h.stamp() + "    game ended with exit code 0",
                    "    loading logs ...",
                    " Loading log files ...",
                    "    Log file error.log loaded.",
                    "    Log file compile.log loaded.",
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
    EXPECT_TRUE(h.dialogs.shown().empty());
    // The game ran in its directory, told nothing but its own name.
    EXPECT_EQ(readBytes(h.dir.native("game/launch.txt")), h.dir.native("game") + "\nengine.exe\n");
    EXPECT_EQ(h.form->m4ErrorLog.text(),
              "RUNTIME error - file: quests\\quests.c; line: 7\r\nno such quest\r\n");
    EXPECT_EQ(h.form->PageControl.activeIndex(), h.form->PageControl.indexOf("ts4Report"));
    EXPECT_TRUE(std::filesystem::exists(h.dir.native("game/reports/2004-12-13-14-05-09.txt")));
    EXPECT_FALSE(h.form->ConfigChanged());
}

// The request carries the full path, so the engine beside the tool cannot be picked up, while the
// command line has the bare name. The working directory stays relative, so the game's directory
// has to be the current one at the start.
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

// Answering No starts the game with the edits unsaved and leaves the changed flag on, so the next
// start asks again. Yes saves first and clears the flag, which is why the third start adds no
// question.
TEST_F(GameLaunch, NoStartsWithoutSavingAndAsksAgain) {
    standIn();
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    h.form->e4Firstname.setText("Jack");
    ASSERT_TRUE(h.form->ConfigChanged());
    const std::string question = "The configuration was changed.\rDo you want to start the game "
                                 "with the changed configuration?";

    h.dialogs.answer(false);
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.dialogs.questions(), Lines{question});
    EXPECT_EQ(fake.requests.size(), 1u);
    EXPECT_TRUE(h.form->ConfigChanged());
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), header);
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.loc")));

    h.dialogs.answer(true);
    before = h.log().size();
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.dialogs.questions(), (Lines{question, question}));
    EXPECT_EQ(fake.requests.size(), 2u);
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_NE(readBytes(h.dir.native("game/program/BuildSettings.h")).find("\"Jack\""),
              std::string::npos);
    // A location list that was neither read nor changed is not made.
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.loc")));
    const Lines lines = added();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "       Write configuration files ...");
    EXPECT_NE(std::find(lines.begin(), lines.end(), h.stamp() + "    Starting game ..."),
              lines.end());

    // Saved: the next start asks nothing.
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.dialogs.questions().size(), 2u);
}

// The save writes quorrel.ini, then fails at the read-only location list. That failure ends the
// session before any start, and the changes stay marked as unsaved although one file is already
// written.
TEST_F(GameLaunch, AFailedSaveStartsNothing) {
    standIn();
    h.form->e4Firstname.setText("Jack");
    // The list has to be edited, because an untouched one is not written at all and the save would
    // not reach the read-only file.
    h.form->m4Locations.setText("Tortuga\r\n");
    h.dir.write("app/quorrel.loc", "");
    h.dir.makeReadOnly("app/quorrel.loc");
    // Two questions come in a row and take the queued answers in order: save the changed
    // configuration, then replace the list.
    h.dialogs.answer(true);
    h.dialogs.answer(true); // replace the list that appeared since start-up
    before = h.log().size();
    h.form->a4StartGame.execute();
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot create file " + shown(h.toolFile("quorrel.loc"))});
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
    EXPECT_EQ(h.log().back(), "    " + h.dir.tool("app"));
    // The tool's files were written, the settings were not: the edits are still unsaved.
    EXPECT_TRUE(h.form->ConfigChanged());
}

// The text "lots" is refused for this field, one box reports it, and the header keeps its bytes.
// The answer is queued because the edit first brings the question about saving.
TEST_F(GameLaunch, RefusedSettingsStartNothing) {
    standIn();
    h.form->e4StartGold.setText("lots");
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    h.dialogs.answer(true);
    h.form->a4StartGame.execute();
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), header);
    EXPECT_TRUE(h.form->ConfigChanged());
}

// Real processes are used here, because the second case needs the system itself to refuse the
// file. Each case must leave the panes, the report and the page as they were, and the start action
// ready for another try.
TEST_F(GameLaunch, AGameThatCannotBeStartedSaysWhyAndMakesNoReport) {
    struct Case {
        const char* name;
        /// What stands in the game folder as engine.exe; nullptr: nothing.
        const char* engine;
        const char* line;
        const char* box;
    };
    const Case cases[] = {
        {"no engine.exe", nullptr,
         "    Error: Game not found : ", "The game was not started: there is no"},
        {"not a program", "plain text, no program", "    Error: Game could not be started : ",
         "The game was not started: the system could not run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(h.dir.native("game/engine.exe"));
        if (c.engine != nullptr) {
            h.dir.write("game/engine.exe", c.engine);
        }
        // Written after the form loaded its logs, so a load after the failed start would put this
        // text in the pane.
        h.dir.write("game/error.log", "COMPILE error - file: a.c; line: 1\r\nbad\r\n");
        const std::string errorLogBefore = h.form->m4ErrorLog.text();
        const std::string reportBefore = h.form->m4Report.text();
        const int pageBefore = h.form->PageControl.activeIndex();
        h.dialogs.forget();
        before = h.log().size();
        h.form->a4StartGame.execute();
        const std::string engine = h.dir.tool("game") + "\\engine.exe";
        EXPECT_EQ(added(), (Lines{h.stamp() + "    Starting game ...", c.line + engine}));
        ASSERT_EQ(h.dialogs.informations().size(), 1u);
        const std::string box = h.dialogs.informations()[0];
        // rfind with position 0 can match only at the start, so this tests that the box begins
        // with the given text.
        EXPECT_EQ(box.rfind(c.box, 0), 0u) << box;
        EXPECT_NE(box.find(shown(engine)), std::string::npos) << box;
        // The old logs are not taken for this run's: no loading, no report, no report file.
        EXPECT_EQ(h.form->m4ErrorLog.text(), errorLogBefore);
        EXPECT_EQ(h.form->m4Report.text(), reportBefore);
        EXPECT_EQ(h.form->PageControl.activeIndex(), pageBefore);
        EXPECT_FALSE(std::filesystem::exists(h.dir.native("game/reports")));
        EXPECT_FALSE(h.form->gameRunning());
        EXPECT_TRUE(h.form->a4StartGame.enabled());
    }
}

// A file beginning with MZ is handed to the launcher, here a second copy of the test program under
// another name. Its launch.txt has the game's directory, then its own path, then engine.exe, so
// the launcher runs inside the game folder and gets the bare name as its one argument.
TEST_F(GameLaunch, WindowsGameRunsThroughTheConfiguredLauncher) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows runs its own programs; the launcher serves other systems";
#endif
    // The stand-in game is the launcher; the engine is a Windows program.
    h.dir.mkdir("bin");
    std::filesystem::copy_file(QUORREL_FAKE_GAME, h.dir.native("bin/wine-stand-in"));
    h.dir.write("game/engine.exe", "MZ\x90");
    const std::string launcher = h.dir.tool("bin") + "\\wine-stand-in";
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n[Main]\r\nLauncher=" + launcher +
                  "\r\n");
    EXPECT_EQ(h.form->launcherProgram(), launcher);
    h.form->a4StartGame.execute();
    EXPECT_EQ(readBytes(h.dir.native("game/launch.txt")),
              h.dir.native("game") + "\n" + h.dir.native("bin/wine-stand-in") + "\nengine.exe\n");
    Lines expected{h.stamp() + "    Starting game ..."};
    for (const std::string& l : afterTheGame()) {
        expected.push_back(l);
    }
    EXPECT_EQ(added(), expected);
}

TEST_F(GameLaunch, AMissingLauncherIsNamedWithItsRemedyAndNoReportFollows) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows runs its own programs; the launcher serves other systems";
#endif
    h.dir.write("game/engine.exe", "MZ\x90");
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game +
                  "\r\n[Main]\r\nLauncher=quorrel-no-launcher\r\n");
    h.form->a4StartGame.execute();
    EXPECT_EQ(added(),
              (Lines{h.stamp() + "    Starting game ...",
                     "    Error: Launcher for Windows programs not found : quorrel-no-launcher"}));
    ASSERT_EQ(h.dialogs.informations().size(), 1u);
    const std::string box = h.dialogs.informations()[0];
    // What is missing, and both remedies: Wine, or the setting in this very file.
    EXPECT_NE(box.find("\"quorrel-no-launcher\", was not found"), std::string::npos) << box;
    EXPECT_NE(box.find("Install Wine"), std::string::npos) << box;
    EXPECT_NE(box.find(shown(h.toolFile("quorrel.ini"))), std::string::npos) << box;
    EXPECT_NE(box.find("[Main] as Launcher="), std::string::npos) << box;
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("game/launch.txt")));
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("game/reports")));
    EXPECT_TRUE(h.form->m4Report.text().empty());
}

TEST_F(GameLaunch, LauncherDefaultsToWine) {
    for (const char* config : {"", "[Main]\r\nLauncher=\r\n", "[main]\r\nlauncher = wine\r\n"}) {
        SCOPED_TRACE(config);
        h.writeConfig(config);
        EXPECT_EQ(h.form->launcherProgram(), "wine");
    }
    h.writeConfig("[Main]\r\nLauncher=/opt/wine-staging/bin/wine\r\n");
    EXPECT_EQ(h.form->launcherProgram(), "/opt/wine-staging/bin/wine");
}

// The fake ends the game in the 4th wait. The first three waits run out and are each followed by
// one turn of events, so there are 4 waits but 3 turns.
TEST_F(GameLaunch, WaitsInSlicesOfAtMost100msHandlingEventsBetween) {
    standIn();
    fake.queueEndingAtWait(4);
    int turnsWhileRunning = 0;
    h.onEvents = [&] { turnsWhileRunning += fake.running; };
    h.form->a4StartGame.execute();
    EXPECT_EQ(fake.waits, (std::vector<std::chrono::milliseconds>{100ms, 100ms, 100ms, 100ms}));
    EXPECT_EQ(h.eventTurns, 3);
    EXPECT_EQ(turnsWhileRunning, 3);
    EXPECT_EQ(fake.running, 0);
}

TEST_F(GameLaunch, AGameThatEndsInTheFirstWaitHandlesNoEvents) {
    standIn();
    fake.queueEndingAtWait(1);
    h.form->a4StartGame.execute();
    EXPECT_EQ(fake.waits.size(), 1u);
    EXPECT_EQ(h.eventTurns, 0);
}

TEST_F(GameLaunch, DuringTheWaitNothingStartsOrChangesTheGamesFiles) {
    standIn();
    h.dir.write("game/RunMe.bat", "@echo off\r\n");
    fake.queueEndingAtWait(3);
    // The states are noted inside the wait and compared afterwards, because by the time execute()
    // returns the actions are on again.
    std::vector<std::pair<std::string, bool>> states;
    // The game ends in the 3rd wait, which gives two turns; the flag limits the trial to the
    // first. It is set before the actions are chosen, so a turn of events inside one of them could
    // not start the trial again.
    bool tried = false;
    h.onEvents = [&] {
        if (tried) {
            return;
        }
        tried = true;
        EXPECT_TRUE(h.form->gameRunning());
        for (Action* a : h.form->actions()) {
            states.emplace_back(a->name(), a->enabled());
        }
        // Chosen anyway (a shortcut, a button that had not caught up yet): nothing happens.
        h.form->a4StartGame.execute();
        h.form->a4SaveSettings.execute();
        h.form->a4DeLocalizeBat.execute();
        h.form->a4SearchZorvDirectory.execute();
    };
    h.form->a4StartGame.execute();
    EXPECT_EQ(fake.requests.size(), 1u);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_TRUE(h.shell.requests.empty());
    // The audit also needs a hash table, which this game has not; a report would be made of
    // half-written logs, and the game's own follows when it ends.
    const std::set<std::string> off = {
        "a4StartGame",      "a4SaveSettings",    "a4DeLocalizeBat",  "a4SearchZorvDirectory",
        "a4AuditGameFiles", "a4RepairGameFiles", "a4UndoLastRepair", "a4RepairFromReport",
        "a4Disabled",       "a4Analyse"};
    // Also fails when the hook never ran, since states would then be empty and the loop below
    // would check nothing.
    ASSERT_EQ(states.size(), h.form->actions().size());
    for (const auto& [name, enabled] : states) {
        // An action has to be on exactly when its name is not in the list, so a new action must be
        // added there if it is to be off during the game.
        EXPECT_EQ(enabled, off.count(name) == 0) << name;
    }
    // Once the game has ended, the report follows and every action is back.
    EXPECT_EQ(h.log().back(), h.stamp() + "    game stopped");
    EXPECT_FALSE(h.form->gameRunning());
    for (Action* a : h.form->actions()) {
        EXPECT_EQ(a->enabled(), a->name() != "a4Disabled" && a->name() != "a4AuditGameFiles" &&
                                    a->name() != "a4RepairFromReport")
            << a->name();
    }
    EXPECT_EQ(fake.running, 0);
}

TEST_F(GameLaunch, QuittingDuringTheWaitAsksAndThenEndsWithoutAReport) {
    standIn();
    fake.queueEndingAtWait(1000);
    const std::string stopQuestion = "The game is still running.\rStop waiting for it and quit? "
                                     "The game runs on, and no report is made of this run.";
    int turns = 0;
    // The first turn answers No and the session waits on, which brings a second turn; that one
    // answers Yes and the wait ends there, so turns stops at 2.
    h.onEvents = [&] {
        ++turns;
        if (turns == 1) {
            h.dialogs.answer(false); // No: the wait goes on
            h.form->a4Exit.execute();
            EXPECT_FALSE(h.form->quitRequested());
        } else if (turns == 2) {
            h.dialogs.answer(true);
            h.form->a4Exit.execute();
            EXPECT_TRUE(h.form->quitRequested());
        }
    };
    h.form->a4StartGame.execute();
    EXPECT_EQ(turns, 2);
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    for (const auto& shown : h.dialogs.shown()) {
        EXPECT_EQ(shown.text, stopQuestion);
        EXPECT_EQ(shown.defaultButton, Dialogs::Button::No);
    }
    // No line tells an exit code, as the game has not ended; gameRunning() is false all the same,
    // since the session no longer follows it.
    EXPECT_EQ(added(),
              (Lines{h.stamp() + "    Starting game ...",
                     h.stamp() + "    stopped waiting for the game; it runs on, no report is "
                                 "made"}));
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("game/reports")));
    EXPECT_FALSE(h.form->gameRunning());
}

using SessionState = GameSession::State;

// Each row prepares a form, starts the game and records the states in order. Saving comes first
// even when nothing was changed. The actions that would change the game's files must be off in
// every state but the last, whether that is Done, Failed or Detached.
TEST(GameSessionStates, TheSessionGoesThroughItsStatesAndHoldsTheGamesFilesTillTheEnd) {
    struct Case {
        const char* name;
        std::function<void(FormHarness&, FakeProcessStarter&)> arrange;
        std::vector<SessionState> states;
    };
    const Case cases[] = {
        {"a whole start",
         [](FormHarness&, FakeProcessStarter&) {},
         {SessionState::Saving, SessionState::Starting, SessionState::Running,
          SessionState::LoadingLogs, SessionState::Reporting, SessionState::Done}},
        {"no engine.exe",
         [](FormHarness& h, FakeProcessStarter&) {
             std::filesystem::remove(h.dir.native("game/engine.exe"));
         },
         {SessionState::Saving, SessionState::Starting, SessionState::Failed}},
        {"settings refused",
         [](FormHarness& h, FakeProcessStarter&) {
             h.form->e4StartGold.setText("lots");
             h.dialogs.answer(true);
         },
         {SessionState::Saving, SessionState::Failed}},
        {"the player stops waiting",
         [](FormHarness& h, FakeProcessStarter& fake) {
             h.processes.standIn = &fake;
             fake.queueEndingAtWait(1000);
             h.onEvents = [&h] {
                 h.dialogs.answer(true);
                 h.form->a4Exit.execute();
             };
         },
         {SessionState::Saving, SessionState::Starting, SessionState::Running,
          SessionState::Detached}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        FakeProcessStarter fake;
        startOnDemoGame(h);
        std::filesystem::remove(h.dir.native("game/engine.exe"));
        std::filesystem::copy_file(QUORREL_FAKE_GAME, h.dir.native("game/engine.exe"));
        c.arrange(h, fake);
        std::vector<SessionState> states;
        std::vector<bool> free;
        // Connected after the start-up, so only this start is recorded. A slot without a receiver
        // object is called directly at the emit, so enabled() tells the state of the actions at
        // the change itself.
        QObject::connect(
            &h.form->session(), &GameSession::stateChanged, [&](SessionState, SessionState to) {
                states.push_back(to);
                free.push_back(h.form->a4StartGame.enabled() && h.form->a4SaveSettings.enabled() &&
                               h.form->a4SearchZorvDirectory.enabled());
            });
        h.form->guard([&h] { h.form->a4StartGame.execute(); });
        EXPECT_EQ(states, c.states);
        // Nothing may change the game's files until the session has ended.
        std::vector<bool> expected(c.states.size(), false);
        expected.back() = true;
        EXPECT_EQ(free, expected);
        // Holds for Detached as well: once the session stops waiting it lets go of the files,
        // though the game runs on.
        EXPECT_FALSE(h.form->session().holdsGameFiles());
        EXPECT_EQ(h.form->session().gameFolder(), h.dir.tool("game"));
    }
}

// The hook moves the current directory away during the wait. The logs and the report still have to
// use the folder the session was started in, so the error log planted in app must not appear in
// the pane.
TEST_F(GameLaunch, TheLogsAreTheSessionsFolderWhateverTheWaitDid) {
    standIn();
    fake.queueEndingAtWait(3);
    fake.requests.clear();
    h.dir.write("game/error.log", "RUNTIME error - file: a.c; line: 1\r\nthis run\r\n");
    h.dir.write("app/error.log", "RUNTIME error - file: b.c; line: 2\r\nanother folder\r\n");
    h.onEvents = [this] { platform::setCurrentDirectory(h.dir.tool("app")); };
    h.form->a4StartGame.execute();
    EXPECT_EQ(h.form->m4ErrorLog.text(), "RUNTIME error - file: a.c; line: 1\r\nthis run\r\n");
    EXPECT_TRUE(std::filesystem::exists(h.dir.native("game/reports/2004-12-13-14-05-09.txt")));
    EXPECT_EQ(h.log().back(), h.stamp() + "    game stopped");
}

} // namespace
