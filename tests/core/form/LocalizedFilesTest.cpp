/*
 * Drives the main form through a test harness to check when the copy of localized files is
 * offered, how the batch file is started and what is remembered afterwards. Two routes lead to the
 * same question: ticking cb4Euro, which asks while cb4EuroFiles is clear, and the a4DeLocalizeBat
 * action, which asks either way. A Yes leads to a request to the harness's shell, and cb4EuroFiles
 * is ticked once that request succeeds. Answers have to be queued on the dialogs before the step
 * that asks, and the log size is noted just before it so that later lines can be told apart.
 */
#include "support/DemoGame.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Compared as a whole with the text the form asks, so the wording and the blanks at the joins of
// the pieces must match exactly.
const std::string copyQuestion =
    "Localized versions of Zorv have some files like pictures or sounds in different "
    "directories as it is necessary for this build. Shall I copy all localized files to the "
    "proper directories?";
const std::string changedLine = "    Configuration changed ...";
/// The localized edition's batch file, in the demo game's folder.
const char* const runMeBat = "game/RunMe.bat";

// Takes a log size noted earlier and returns what was added since: with 5 lines now and first 3,
// the lines at index 3 and 4. Clamping first keeps the iterator within the log if it has become
// shorter.
Lines linesFrom(const FormHarness& h, std::size_t first) {
    const Lines all = h.log();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
}

DesktopShell::Request runMe(const std::string& gameDirectory,
                            const std::string& launcher = "wine") {
    // The game directory comes with a trailing backslash, as the later game + "RunMe.bat" relies
    // on, but the request is expected without it: "X:\game\" becomes "X:\game".
    std::string directory = gameDirectory;
    if (directory.ends_with('\\')) {
        directory.pop_back();
    }
    return {".\\RunMe.bat", directory, launcher};
}

TEST(LocalizedFiles, TickingTheBoxMarksTheChangeAndOffersTheCopyOnlyWhileNotYetCopied) {
    struct Case {
        const char* name;
        bool copied; // cb4EuroFiles before the click
        bool tick;   // the new state of cb4Euro
        // One entry for each question the row expects, true for Yes; empty where no question is
        // due.
        std::vector<bool> answers;
        std::size_t questions;
        bool opened;
        bool copiedAfter;
    };
    const Case cases[] = {
        {"already copied: nothing asked", true, true, {}, 0, false, true},
        {"answer No: nothing copied", false, true, {false}, 1, false, false},
        {"answer Yes: the batch file runs", false, true, {true}, 1, true, true},
        {"unticking only marks the change", false, false, {}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        // The starting header gives cb4Euro the opposite of c.tick: the demo header leaves it
        // clear, EURO 1 ticks it. The click below is therefore a real change in both directions.
        const std::string game =
            startOnDemoGame(h, c.tick ? demoHeader : "#define EURO 1\r\n#define FIRSTNAME \"N\"");
        h.dir.write(runMeBat, "@echo off\r\n");
        TMainForm& f = *h.form;
        f.cb4EuroFiles.setChecked(c.copied); // no handler: no change
        ASSERT_FALSE(f.ConfigChanged());
        ASSERT_NE(f.cb4Euro.checked(), c.tick);
        for (const bool yes : c.answers) {
            h.dialogs.answer(yes);
        }
        // Noted after start-up and the setup above, so that their log lines don't count.
        const std::size_t before = h.log().size();
        f.cb4Euro.setChecked(c.tick);
        EXPECT_EQ(f.cb4Euro.checked(), c.tick);
        // The mark comes before the question, whatever the answer.
        EXPECT_TRUE(f.ConfigChanged());
        EXPECT_EQ(linesFrom(h, before), Lines{changedLine});
        // The count constructor: 0 questions gives an empty list, 1 gives a single copy of the
        // text.
        EXPECT_EQ(h.dialogs.questions(), Lines(c.questions, copyQuestion));
        EXPECT_EQ(h.shell.requests, c.opened ? std::vector<DesktopShell::Request>{runMe(game)}
                                             : std::vector<DesktopShell::Request>{});
        EXPECT_EQ(f.cb4EuroFiles.checked(), c.copiedAfter);
        EXPECT_TRUE(h.dialogs.errors().empty());
    }
}

TEST(LocalizedFiles, BeforeTheGameIsFoundTheBoxOnlyChanges) {
    FormHarness h;
    // Has to be written before FormCreate runs. It names a folder that was not created, so the
    // form starts without a game and the tick finds nothing to mark or copy.
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("missing") + "\r\n");
    h.form->FormCreate();
    const std::size_t before = h.log().size();
    h.form->cb4Euro.setChecked(true);
    EXPECT_TRUE(h.form->cb4Euro.checked());
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_TRUE(h.shell.requests.empty());
    EXPECT_EQ(h.log().size(), before);
}

TEST(LocalizedFiles, TheMenuEntryAsksEvenWhenCopiedAndTouchesNothingElse) {
    FormHarness h;
    // Must exist before start-up, which then ticks cb4EuroFiles, as asserted below.
    h.dir.write("game/euro.!", "");
    h.dir.write(runMeBat, "@echo off\r\n");
    const std::string game = startOnDemoGame(h);
    TMainForm& f = *h.form;
    ASSERT_TRUE(f.cb4EuroFiles.checked());
    const std::size_t before = h.log().size();
    h.dialogs.answer(false);
    f.a4DeLocalizeBat.execute();
    // Checked between the two runs, so the single request expected further down can only come from
    // the Yes.
    EXPECT_TRUE(h.shell.requests.empty());
    h.dialogs.answer(true);
    f.a4DeLocalizeBat.execute();
    EXPECT_EQ(h.dialogs.questions(), Lines(2, copyQuestion));
    EXPECT_EQ(h.shell.requests, std::vector<DesktopShell::Request>{runMe(game)});
    EXPECT_TRUE(f.cb4EuroFiles.checked());
    EXPECT_FALSE(f.cb4Euro.checked());
    // No protocol line, no change: the box it checks has no handler.
    EXPECT_EQ(h.log().size(), before);
    EXPECT_FALSE(f.ConfigChanged());
}

TEST(LocalizedFiles, TheCopyIsRecordedInTheHeaderAndNotOfferedAgain) {
    FormHarness h;
    h.dir.write(runMeBat, "@echo off\r\n");
    startOnDemoGame(h);
    h.dialogs.answer(true);
    h.form->cb4Euro.setChecked(true);
    h.form->a4SaveSettings.execute();
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    // The line end is part of the search text, so a value such as 10 would not match.
    EXPECT_NE(header.find("#define EURO 1\r\n"), std::string::npos);
    EXPECT_NE(header.find("#define QUORREL_EUROFILES 1\r\n"), std::string::npos);

    // The next run knows the files were copied.
    FormHarness next;
    startOnDemoGame(next, header);
    EXPECT_TRUE(next.form->cb4EuroFiles.checked());
    // The saved header starts this form with cb4Euro ticked, so it has to be cleared first for the
    // second call to be a fresh tick. With cb4EuroFiles already ticked, that tick must not ask.
    next.form->cb4Euro.setChecked(false);
    next.form->cb4Euro.setChecked(true);
    EXPECT_TRUE(next.dialogs.questions().empty());
}

TEST(LocalizedFiles, TheBatchFileRunsThroughTheConfiguredLauncher) {
    FormHarness h;
    // The game is made by hand instead of through startOnDemoGame because the configuration has to
    // carry a Launcher entry as well before FormCreate reads it.
    const std::string game = h.makeGame("game", demoHeader);
    h.dir.write(runMeBat, "@echo off\r\n");
    h.writeConfig("[Main]\r\nLauncher=/opt/wine-stable/bin/wine64\r\n[Zorv]\r\nZorvDirectory=" +
                  game + "\r\n");
    h.form->FormCreate();
    EXPECT_EQ(h.form->launcherProgram(), "/opt/wine-stable/bin/wine64");
    h.dialogs.answer(true);
    h.form->a4DeLocalizeBat.execute();
    EXPECT_EQ(h.shell.requests,
              std::vector<DesktopShell::Request>{runMe(game, "/opt/wine-stable/bin/wine64")});
}

TEST(LocalizedFiles, ReadingAHeaderThatFlipsTheBoxNeitherMarksNorAsks) {
    FormHarness h;
    startOnDemoGame(h);
    // The file on disk now says EURO 1 while the box is still clear, so the read below has to flip
    // it.
    h.dir.write("game/program/BuildSettings.h", "#define EURO 1\r\n");
    h.dir.write("game/engine.ini", demoEngineIni);
    h.form->m4BuildSettings.setText("#define EURO 1\r\n"); // the pane already shows it
    h.form->a4LoadConfig.execute(); // the configuration as read: nothing unsaved
    ASSERT_FALSE(h.form->ConfigChanged());
    // Flips the box from code. A user's tick in the same state would mark the change and offer the
    // copy; here neither may happen.
    h.form->a4ReadSetting.execute();
    EXPECT_TRUE(h.form->cb4Euro.checked());
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_TRUE(h.dialogs.shown().empty());
    // Attached again afterwards: the user's next click is handled.
    h.form->cb4Euro.setChecked(false);
    EXPECT_TRUE(h.form->ConfigChanged());
}

TEST(LocalizedFiles, ACopyThatCannotRunSaysWhyAndStaysUnmarked) {
    struct Case {
        const char* name;
        bool batchFile; // RunMe.bat in the game folder
        bool shellOpens;
        // Requests that reach the shell: none without the batch file, but one when the shell is
        // asked and fails.
        std::size_t opened;
        // Null, like box, in the row that succeeds, where neither a log line nor a message is due.
        const char* line;
        const char* box;
        bool copiedAfter;
    };
    const Case cases[] = {
        {"no batch file", false, true, 0,
         "    Error: Localized files not copied, batch file not found : ",
         "Nothing was copied: the game folder holds no RunMe.bat.", false},
        {"nothing to run it", true, false, 1,
         "    Error: Localized files not copied, batch file could not be run : ",
         "Nothing was copied: RunMe.bat could not be run.", false},
        {"started", true, true, 1, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        if (c.batchFile) {
            h.dir.write(runMeBat, "@echo off\r\n");
        }
        const std::string game = startOnDemoGame(h);
        h.shell.opens = c.shellOpens;
        TMainForm& f = *h.form;
        ASSERT_FALSE(f.cb4EuroFiles.checked());
        const std::size_t before = h.log().size();
        h.dialogs.answer(true);
        f.a4DeLocalizeBat.execute();
        EXPECT_EQ(h.shell.requests.size(), c.opened);
        EXPECT_EQ(f.cb4EuroFiles.checked(), c.copiedAfter);
        // Success is silent. The continue also keeps the null line and box away from the checks
        // below.
        if (c.line == nullptr) {
            EXPECT_EQ(h.log().size(), before);
            EXPECT_TRUE(h.dialogs.informations().empty());
            continue;
        }
        // The path is appended directly to the message, since game already ends with a backslash.
        EXPECT_EQ(linesFrom(h, before), Lines{c.line + game + "RunMe.bat"});
        ASSERT_EQ(h.dialogs.informations().size(), 1u);
        const std::string box = h.dialogs.informations()[0];
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with c.box.
        EXPECT_EQ(box.rfind(c.box, 0), 0u) << box;
        EXPECT_NE(box.find(shown(game + "RunMe.bat")), std::string::npos) << box;
        if (!c.shellOpens) {
            // The way to mend it: the launcher setting in the configuration in use.
            EXPECT_NE(box.find(shown(h.toolFile("quorrel.ini"))), std::string::npos) << box;
            EXPECT_NE(box.find("Launcher="), std::string::npos) << box;
        }
    }
}

} // namespace
