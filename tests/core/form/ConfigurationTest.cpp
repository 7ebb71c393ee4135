/*
 * Checks how the form tracks unsaved edits and what saving, loading and leaving do with them. An
 * edit to a tracked control sets a mark and adds one protocol line; a complete save or a reload of
 * the configuration clears the mark. Leaving asks when the mark is set: Yes saves and quits if the
 * save succeeds, No quits without saving, and Cancel stays. The tests drive the form's actions,
 * script the dialog answers beforehand and then compare files, protocol and quit signals.
 */
#include "support/DemoGame.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Lines = std::vector<std::string>;

const std::string exitQuestion = "The configuration was changed.\rSave changed configuration?";

Lines linesFrom(const FormHarness& h, std::size_t first) {
    const Lines all = h.log();
    // The start is limited to the log's size, so a log that has become shorter gives no lines
    // instead of an invalid range.
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
}

// Counts a form's quit signals. The connected lambda holds the counter's address, so a counter
// must stay where it was made for as long as the form may emit the signal.
struct QuitCounter {
    explicit QuitCounter(TMainForm& form) {
        QObject::connect(&form, &TMainForm::quit, [this] { ++count; });
    }
    int count = 0;
};

TEST(ChangeTracking, BeforeTheGameIsFoundNothingIsTracked) {
    FormHarness h;
    // The configured directory does not exist, so start-up finds no game.
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("missing") + "\r\n");
    h.form->FormCreate();
    QuitCounter quit(*h.form);
    const std::size_t before = h.log().size();
    h.form->e4Firstname.setText("Jack");
    EXPECT_FALSE(h.form->ConfigChanged());
    // Nothing was marked, so leaving asks no question although a field was edited.
    h.form->a4Exit.execute();
    EXPECT_TRUE(h.dialogs.questions().empty());
    EXPECT_EQ(quit.count, 1);
    EXPECT_TRUE(h.form->quitRequested());
    // Neither the edit nor the exit may add a protocol line.
    EXPECT_EQ(h.log().size(), before);
}

TEST(ChangeTracking, EveryTrackedElementMarksOnceAndUntrackedOnesDoNot) {
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> change;
        bool tracked;
    };
    const Case cases[] = {
        {"m4Locations", [](TMainForm& f) { f.m4Locations.addLine("Port"); }, true},
        {"m4Hashes", [](TMainForm& f) { f.m4Hashes.setText("x"); }, true},
        {"m4BuildSettings", [](TMainForm& f) { f.m4BuildSettings.addLine("//"); }, true},
        {"m4EngineIni", [](TMainForm& f) { f.m4EngineIni.clear(); }, true},
        {"e4Firstname", [](TMainForm& f) { f.e4Firstname.setText("Jack"); }, true},
        {"e4Lastname", [](TMainForm& f) { f.e4Lastname.setText("Sparrow"); }, true},
        {"e4StartGold", [](TMainForm& f) { f.e4StartGold.setText("1"); }, true},
        {"cb4Debug", [](TMainForm& f) { f.cb4Debug.setChecked(true); }, true},
        // A choice made by the program counts as the user's does (which also runs the
        // selection handler, see the location tests); filling the list is no choice.
        {"cb4StartLocation",
         [](TMainForm& f) {
             f.cb4StartLocation.setItems({"a", "b"});
             f.cb4StartLocation.setItemIndex(1);
         },
         true},
        {"cb4StartLocation filled",
         [](TMainForm& f) {
             // The index comes along with the items here, so it belongs to the filling; in the
             // case above it is set by a call of its own, and that call is what marks.
             f.cb4StartLocation.setItems({"a", "b"}, 1);
         },
         false},
        {"cb4Euro", [](TMainForm& f) { f.cb4Euro.setChecked(true); }, true},
        {"e4StartLocation", [](TMainForm& f) { f.e4StartLocation.setText("x"); }, false},
        {"e4StartHarbour", [](TMainForm& f) { f.e4StartHarbour.setText("x"); }, false},
        {"cb4EuroFiles", [](TMainForm& f) { f.cb4EuroFiles.setChecked(true); }, false},
        {"cb4changeStartlocation", [](TMainForm& f) { f.cb4changeStartlocation.setChecked(false); },
         false},
        // Set to what they hold: no change.
        {"same name", [](TMainForm& f) { f.e4Firstname.setText("Nathaniel"); }, false},
        {"same header", [](TMainForm& f) { f.m4BuildSettings.setText(demoHeader); }, false},
        {"same debug", [](TMainForm& f) { f.cb4Debug.setChecked(false); }, false},
    };
    // Each case gets a form of its own, because a mark left by one control would hide whether the
    // next one is tracked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startOnDemoGame(h);
        ASSERT_FALSE(h.form->ConfigChanged());
        const std::size_t before = h.log().size();
        // The change is made twice, to show that a form already marked adds no second protocol
        // line.
        c.change(*h.form);
        c.change(*h.form);
        h.form->e4StartHarbour.setText("again"); // untracked, in any case
        EXPECT_EQ(h.form->ConfigChanged(), c.tracked);
        EXPECT_EQ(linesFrom(h, before),
                  c.tracked ? Lines{"    Configuration changed ..."} : Lines{});
    }
}

TEST(ChangeTracking, ThreeEditsAddOneLineAndEachSaveRearmsIt) {
    FormHarness h;
    startOnDemoGame(h);
    const std::size_t before = h.log().size();
    h.form->e4Firstname.setText("A");
    h.form->e4Lastname.setText("B");
    h.form->e4StartGold.setText("3");
    // The line is added when the mark goes from clear to set, not for each edit.
    EXPECT_EQ(linesFrom(h, before), Lines{"    Configuration changed ..."});
    // Saving clears the mark, so the next edit counts as a first one again and adds its line.
    h.form->a4SaveSettings.execute();
    EXPECT_FALSE(h.form->ConfigChanged());
    const std::size_t afterSave = h.log().size();
    h.form->e4StartGold.setText("4");
    EXPECT_EQ(linesFrom(h, afterSave), Lines{"    Configuration changed ..."});
}

TEST(Configuration, WriteAndReadGiveTheirLinesAndClearTheMark) {
    FormHarness h;
    startOnDemoGame(h);
    // The text uses a lone CR and a lone LF on purpose: the saved file must have CR LF after both
    // names.
    h.form->m4Locations.setText("Tortuga\rNevis\n");
    const std::size_t before = h.log().size();
    h.form->a4SaveConfig.execute();
    const std::string ini = h.toolFile("quorrel.ini");
    // Each file is named: the hash pane was neither read from a file nor changed, so no
    // empty table is made.
    EXPECT_EQ(linesFrom(h, before),
              (Lines{"       Write configuration files ...", "    " + ini,
                     "    " + h.toolFile("quorrel.loc") + " written",
                     "    " + h.toolFile("quorrel.crc") + " unchanged, not written"}));
    EXPECT_FALSE(h.form->ConfigChanged());
    // The pane's two lines reach the file with the same break, whatever they were entered with.
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.loc")), "Tortuga\r\nNevis\r\n");
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.crc")));

    // Marks the form again, so that the reload has something to clear.
    h.form->e4Firstname.setText("X");
    const std::size_t beforeRead = h.log().size();
    h.form->a4LoadConfig.execute();
    EXPECT_EQ(linesFrom(h, beforeRead), (Lines{" Read configuration file ...", "    " + ini}));
    EXPECT_FALSE(h.form->ConfigChanged());
    // The reload concerns the tool's own files. The name belongs to the game's header, so the edit
    // stays in its field although the mark is gone.
    EXPECT_EQ(h.form->e4Firstname.text(), "X");
}

TEST(Exit, UnchangedEndsAtOnce) {
    FormHarness h;
    startOnDemoGame(h);
    QuitCounter quit(*h.form);
    h.form->a4Exit.execute();
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(quit.count, 1);
}

TEST(Exit, YesWritesToolFilesAndBothGameFilesInOrderThenEnds) {
    FormHarness h;
    // The demo game: the start-up protocol holds exactly the check's and the logs' lines.
    h.dir.write("game/error.log", "e\r\n");
    // An existing location file with content, so that the save of an emptied pane can be told from
    // no save at all.
    h.dir.write("app/quorrel.loc", "Old\r\n");
    const std::string game = startOnDemoGame(h);
    // Compared as a whole, so an extra or missing start-up line fails here and not in the exit
    // checks below.
    Lines expected = h.startupLines();
    expected.insert(expected.end(), {" Set current working directory to :", "    " + game,
                                     "    OK: Zorv main configuration file (engine.ini) found",
                                     "    OK: Build settings file (BuildSettings.h) found",
                                     " Loading log files ...", "    Log file error.log loaded.",
                                     " Initialisation finished", ""});
    EXPECT_EQ(h.log(), expected);

    QuitCounter quit(*h.form);
    // Emptying the pane is an edit too: the file must be written with no bytes and not be left
    // with its old line.
    h.form->m4Locations.clear();
    // The hash pane had no file at start-up but now has changed text, so quorrel.crc is created,
    // unlike in a save where the pane is untouched.
    h.form->m4Hashes.setText("program\\a.c;1;2;3\r\n");
    h.form->e4Lastname.setText("Kidd");
    h.form->cb4Debug.setChecked(true);
    const std::size_t before = h.log().size();
    // The answer has to be scripted before the exit action, which asks while it runs.
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.choices(), Lines{exitQuestion});
    EXPECT_TRUE(h.dialogs.errors().empty());
    // Reloading the header pane after writing it is no new change: the edits are still
    // marked until the save has written everything.
    EXPECT_EQ(linesFrom(h, before),
              (Lines{"       Write configuration files ...", "    " + h.toolFile("quorrel.ini"),
                     "    " + h.toolFile("quorrel.loc") + " written",
                     "    " + h.toolFile("quorrel.crc") + " written",
                     "    " + h.dir.tool("game") + "\\program\\BuildSettings.h written",
                     "    " + h.dir.tool("game") + "\\engine.ini written"}));
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.loc")), "");
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc")), "program\\a.c;1;2;3\r\n");
    std::string header = demoHeader;
    // Just the last name is replaced in the expected header, so any other byte the save changed
    // would show.
    header.replace(header.find("Hawk"), 4, "Kidd");
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), header);
    // With the debug box checked, the saved file has the trace files switched on, that is
    // tracefilesoff = 0.
    EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")),
              "[engine]\r\ntracefilesoff = 0\r\nfont = 12\r\n");
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_EQ(quit.count, 1);
    // The whole protocol also reached the log file, line by line.
    EXPECT_EQ(readBytes(h.dir.native("app/Quorrel.log")), h.form->m4Log.text());
}

TEST(Exit, NoSavesNothingAndEnds) {
    FormHarness h;
    h.dir.write("app/quorrel.loc", "Old\r\n");
    startOnDemoGame(h);
    QuitCounter quit(*h.form);
    h.form->m4Locations.clear();
    h.form->e4Lastname.setText("Kidd");
    h.dialogs.choose(Dialogs::Button::No);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.choices(), Lines{exitQuestion});
    // Both tool files and both game files are looked at: the old location line stays, no hash file
    // is made, and the header and engine.ini keep their bytes.
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.loc")), "Old\r\n");
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.crc")));
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), demoHeader);
    EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), demoEngineIni);
    EXPECT_EQ(quit.count, 1);
}

TEST(Exit, ARefusedValueKeepsTheProgramRunningAndAsksAgain) {
    FormHarness h;
    startOnDemoGame(h);
    QuitCounter quit(*h.form);
    // Not a number, so the settings are refused with an information box before the header or
    // engine.ini is written.
    h.form->e4StartGold.setText("lots");
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), demoHeader);
    EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), demoEngineIni);
    // Yes alone does not end the program; it goes on running because the save did not go through,
    // and the mark stays.
    EXPECT_EQ(quit.count, 0);
    EXPECT_TRUE(h.form->ConfigChanged());

    // A valid value does not clear the mark, so the second exit asks the same question again, and
    // this time it saves and ends.
    h.form->e4StartGold.setText("100");
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.choices(), Lines(2, exitQuestion));
    EXPECT_NE(readBytes(h.dir.native("game/program/BuildSettings.h")).find("START_MONEY 100\r\n"),
              std::string::npos);
    EXPECT_EQ(quit.count, 1);
}

TEST(Exit, AFailingSaveKeepsTheProgramRunningAndAsksAgain) {
    struct Case {
        const char* name;
        const char* readOnly;
        std::string error;
        bool locationWritten;
    };
    const Case cases[] = {
        {"read-only hash file", "app/quorrel.crc", "", true},
        {"read-only header", "game/program/BuildSettings.h",
         "Cannot create file program\\BuildSettings.h", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        // The hash file must exist before the form starts and before it can be made read-only.
        h.dir.write("app/quorrel.crc", "hash\r\n");
        startOnDemoGame(h);
        h.dir.makeReadOnly(c.readOnly);
        QuitCounter quit(*h.form);
        // Both panes are changed, so the save has to write quorrel.loc and then quorrel.crc.
        h.form->m4Locations.setText("New\r\n");
        h.form->m4Hashes.setText("new hash\r\n");
        h.dialogs.choose(Dialogs::Button::Yes);
        h.form->a4Exit.execute();
        // The hash file's message contains a path of this case's own harness, so it is put
        // together here and not in the table above.
        const std::string expectedError =
            c.error.empty() ? "Cannot create file " + h.toolFile("quorrel.crc") : c.error;
        EXPECT_EQ(h.dialogs.errors(), Lines{shown(expectedError)});
        // quorrel.loc comes before the failing file in both cases, so it is already written: a
        // failed save does not undo earlier files.
        EXPECT_EQ(readBytes(h.dir.native("app/quorrel.loc")), "New\r\n");
        EXPECT_EQ(quit.count, 0);
        EXPECT_FALSE(h.form->quitRequested());
        // Whichever write failed, the edits are still unsaved and the next Exit asks again.
        EXPECT_TRUE(h.form->ConfigChanged());
        // No is still a way out when saving keeps failing.
        h.dialogs.choose(Dialogs::Button::No);
        h.form->a4Exit.execute();
        EXPECT_EQ(h.dialogs.choices(), (Lines{exitQuestion, exitQuestion}));
        EXPECT_EQ(quit.count, 1);
    }
}

TEST(Exit, ASaveDeclinedForAnUncheckedDirectoryKeepsTheProgramRunning) {
    FormHarness h;
    startOnDemoGame(h);
    // This directory has an engine but neither BuildSettings.h nor engine.ini.
    h.dir.write("other/engine.exe", "MZ");
    h.form->GameDirectory = h.dir.tool("other") + "\\";
    // The form now points at the other directory, while the edited settings came from the demo
    // game. Saving them must touch neither place.
    h.form->CheckGameDirectory();
    QuitCounter quit(*h.form);
    h.form->e4Lastname.setText("Kidd");
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
    // Declining is told with an information box, not as an error, since no write was tried that
    // failed.
    EXPECT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(quit.count, 0);
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), demoHeader);
    // The save must not create the missing folder to have a place for the header.
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("other/program")));
    // The tool's files were written, the settings were not: the edits are still unsaved.
    EXPECT_TRUE(h.form->ConfigChanged());
    h.dialogs.choose(Dialogs::Button::No);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.choices(), Lines(2, exitQuestion));
    EXPECT_EQ(quit.count, 1);
}

TEST(Exit, CancelOrAClosedBoxKeepsTheProgramAndItsEdits) {
    struct Case {
        const char* name;
        bool scripted; // false: the box was closed, which the service reports as Cancel
    };
    // Both ways of not answering must come out the same, with one question asked and nothing
    // written.
    for (const Case c : {Case{"Cancel", true}, Case{"box closed", false}}) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startOnDemoGame(h);
        QuitCounter quit(*h.form);
        h.form->e4Lastname.setText("Kidd");
        // With no choice scripted the box counts as closed.
        if (c.scripted) {
            h.dialogs.choose(Dialogs::Button::Cancel);
        }
        h.form->a4Exit.execute();
        EXPECT_EQ(h.dialogs.choices(), Lines{exitQuestion});
        EXPECT_TRUE(h.dialogs.questions().empty());
        EXPECT_EQ(quit.count, 0);
        // Besides the missing signal, the form's own request flag must be clear, or the program
        // could still end later.
        EXPECT_FALSE(h.form->quitRequested());
        EXPECT_TRUE(h.form->ConfigChanged());
        EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), demoHeader);
    }
}

TEST(Exit, AReadOnlyEngineIniShowsTheErrorAndTheNextExitAsksAgain) {
    FormHarness h;
    startOnDemoGame(h);
    // engine.ini is the last file of the save, so the other files are already written when it
    // fails. The save still counts as failed as a whole.
    h.dir.makeReadOnly("game/engine.ini");
    QuitCounter quit(*h.form);
    h.form->e4Lastname.setText("Kidd");
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot create file engine.ini"});
    EXPECT_EQ(quit.count, 0);
    // The mark goes only after the last file is written, so a failure at the very end keeps the
    // edits marked.
    EXPECT_TRUE(h.form->ConfigChanged());
    // The file is still read-only, so a second Yes asks, fails again and leaves the program
    // running.
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
    EXPECT_EQ(h.dialogs.choices(), Lines(2, exitQuestion));
    EXPECT_EQ(quit.count, 0);
}

} // namespace
