// What the window tells the player when an action could not do its job, while the game runs,
// and where the report went.
#include "support/ShownPath.h"
#include "ui/FolderTreeView.h"
#include "ui/PaneView.h"
#include "ui/WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using Lines = std::vector<std::string>;
using Failure = platform::Process::Failure;

// Starts with a game already found. A failed ASSERT in SetUp keeps the test body from running, so
// the tests may use the game's folder and actions without checking again.
class GameWindowTest : public WindowFixture {
protected:
    GameWindowTest() : WindowFixture(Start::WithGame) {}

    void SetUp() override { ASSERT_TRUE(form.GameFound()); }

    // Returns the protocol lines written after a test noted the log's size, which keeps the lines
    // of the start out of the comparison. With 7 lines noted and 9 there now, it gives the last
    // two. The log must not have become shorter in between, since the iterator would then start
    // past the end.
    Lines addedSince(std::size_t before) const {
        const Lines all = harness.log();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
};

// --- A game that did not start --------------------------------------------------------------

TEST_F(GameWindowTest, AGameThatDidNotStartShowsWhyAndLeavesThePanesAsTheyWere) {
    // Runs three ways of failing through one window. The order of the cases matters: the last one
    // removes engine.exe and nothing puts it back, so a case that needs the file has to stand
    // before it.
    struct Case {
        const char* name;
        Failure failure;
        bool engineThere;
        const char* line;
        const char* box;
    };
    // The line and box texts are beginnings only, compared with rfind(text, 0) == 0, because a
    // path or a reason may follow them. The last two cases share Failure::NotStarted and differ in
    // whether engine.exe is there, which alone decides between "could not be started" and "not
    // found".
    const Case cases[] = {
        {"launcher missing", Failure::LauncherMissing, true,
         "    Error: Launcher for Windows programs not found : wine",
         "The game was not started: engine.exe is a Windows program"},
        {"refused", Failure::NotStarted, true, "    Error: Game could not be started : ",
         "The game was not started: the system could not run"},
        {"engine.exe missing", Failure::NotStarted, false,
         "    Error: Game not found : ", "The game was not started: there is no"},
    };
    // A log left by an earlier run is the trap here: a game that did not start must not have these
    // old errors loaded or reported as its own.
    harness.dir.write("game/error.log", "E - f: old.c; l: 1\r\nfrom an earlier run\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.engineThere) {
            std::filesystem::remove(harness.dir.native("game/engine.exe"));
        }
        FakeProcessStarter::Script script;
        script.failure = c.failure;
        fake.queue(script);
        // The boxes of the round before are dropped so that exactly one can be expected below. The
        // protocol is not cleared, so its size is noted instead.
        harness.dialogs.forget();
        const std::size_t before = harness.log().size();
        const std::string errorLog = form.m4ErrorLog.text();
        qaction(form.a4StartGame)->trigger();
        settleWindow();

        ASSERT_EQ(harness.dialogs.informations().size(), 1u);
        const std::string box = harness.dialogs.informations()[0];
        EXPECT_EQ(box.rfind(c.box, 0), 0u) << box;
        const Lines added = addedSince(before);
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0], harness.stamp() + "    Starting game ...");
        EXPECT_EQ(added[1].rfind(c.line, 0), 0u) << added[1];
        // A missing launcher is answered with a hint to install Wine and the path of quorrel.ini;
        // the other failures name the path of engine.exe. Both paths are expected in the form that
        // shown gives them.
        if (c.failure == Failure::LauncherMissing) {
            EXPECT_NE(box.find("Install Wine"), std::string::npos);
            EXPECT_NE(box.find(shown(harness.toolFile("quorrel.ini"))), std::string::npos);
        } else {
            EXPECT_NE(box.find(shown(game + "\\engine.exe")), std::string::npos) << box;
        }
        // No log loading, no report, no report file; the player stays where he was.
        EXPECT_EQ(form.m4ErrorLog.text(), errorLog);
        EXPECT_TRUE(window->paneView(form.m4Report)->bytes().empty());
        EXPECT_EQ(window->pageControl()->currentIndex(), 0);
        EXPECT_FALSE(std::filesystem::exists(harness.dir.native("game/reports")));
        // The action enabled again and the plain title show that no trace of a running game is
        // left after the failed start.
        EXPECT_TRUE(qaction(form.a4StartGame)->isEnabled());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
    }
}

// The counterpart to the failed start: the process did start and ends at the first wait, so the
// protocol says that it stopped, the report page comes to the front and the reports folder is
// made.
TEST_F(GameWindowTest, AGameThatEndsAtOnceIsStillReported) {
    fake.queueEndingAtWait(1);
    qaction(form.a4StartGame)->trigger();
    settleWindow();
    EXPECT_TRUE(harness.dialogs.informations().empty());
    EXPECT_EQ(harness.log().back(), harness.stamp() + "    game stopped");
    EXPECT_EQ(window->pageControl()->currentIndex(), 3);
    EXPECT_TRUE(std::filesystem::exists(harness.dir.native("game/reports")));
}

// --- Copy localized files ---------------------------------------------------------------------

TEST_F(GameWindowTest, ACopyThatCouldNotRunLeavesTheCopiedBoxUnticked) {
    struct Case {
        const char* name;
        bool batchFile;
        bool shellOpens;
        const char* box;
        bool ticked;
    };
    // RunMe.bat stays in the folder once a round has written it, so the case without it has to
    // come first.
    const Case cases[] = {
        {"no RunMe.bat", false, true, "Nothing was copied: the game folder holds no RunMe.bat.",
         false},
        {"nothing to run it", true, false, "Nothing was copied: RunMe.bat could not be run.",
         false},
        {"started", true, true, nullptr, true},
    };
    auto* euro = window->findChild<QCheckBox*>("cb4Euro");
    auto* copied = window->findChild<QCheckBox*>("cb4EuroFiles");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.batchFile) {
            harness.dir.write("game/RunMe.bat", "@echo off\r\n");
        }
        harness.shell.opens = c.shellOpens;
        harness.dialogs.forget();
        // A box still ticked from the round before is cleared first, since the click under test
        // has to be the one that ticks it. The answer is scripted after this, directly before the
        // click it is meant for.
        if (euro->isChecked()) {
            euro->click();
        }
        harness.dialogs.answer(true);
        euro->click(); // the player ticks the localized edition
        settleWindow();
        EXPECT_EQ(copied->isChecked(), c.ticked);
        // A null box marks the case that succeeds and says nothing. Leaving the round here also
        // keeps the null pointer away from rfind, which needs a real string.
        if (c.box == nullptr) {
            EXPECT_TRUE(harness.dialogs.informations().empty());
            continue;
        }
        ASSERT_EQ(harness.dialogs.informations().size(), 1u);
        EXPECT_EQ(harness.dialogs.informations()[0].rfind(c.box, 0), 0u);
        EXPECT_EQ(harness.log().back().rfind("    Error: Localized files not copied", 0), 0u);
    }
}

// --- Actions that cannot do their job -------------------------------------------------------

TEST_F(GameWindowTest, RestoreWithoutASavedTableSaysSo) {
    // Neither the saved table nor a hash table exists, so the one information box has to name the
    // missing file and add that there is nothing else to fall back on.
    qaction(form.a4RestoreBuildHashTable)->trigger();
    settleWindow();
    EXPECT_TRUE(harness.dialogs.errors().empty()) << "no raw file error";
    ASSERT_EQ(harness.dialogs.informations().size(), 1u);
    EXPECT_NE(harness.dialogs.informations()[0].find(shown(harness.toolFile("quorrel.crc_org"))),
              std::string::npos);
    EXPECT_NE(harness.dialogs.informations()[0].find("There is no hash table either"),
              std::string::npos);
}

TEST_F(GameWindowTest, AReportOnAnEmptyTableSaysSoAboveItsEntries) {
    form.m4ErrorLog.setText("E - f: a.c; l: 1\r\nm\r\n");
    form.m4Hashes.setText("");
    qaction(form.a4Analyse)->trigger();
    settleWindow();
    ASSERT_EQ(window->pageControl()->currentIndex(), 3);
    // This local name hides the shown function for the rest of the test.
    const std::string shown = window->paneView(form.m4Report)->bytes();
    // The heading is 59 dashes, a line end, the 13 letters and space of "Error summary" and
    // another line end: 59 + 2 + 13 + 2 = 76 bytes. The note must therefore begin at offset 76,
    // ahead of the report's entries, and its first 45 characters are compared.
    const std::string head = std::string(59, '-') + "\r\nError summary\r\n";
    EXPECT_EQ(shown.substr(0, head.size()), head);
    EXPECT_EQ(shown.substr(head.size(), 45), "Note: the hash table is empty, so no file is ");
    const Lines log = harness.log();
    // Counted instead of searched for, so that a warning written twice fails as well.
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "    Warning: the hash table is empty; no file of the report is compared "
                         "with the build"),
              1);
}

TEST_F(GameWindowTest, ACancelledScanSaysSoInTheProtocol) {
    // The scan is cancelled at its first progress update, after the question before it has been
    // scripted with a yes.
    harness.progress.cancelAtUpdate(1);
    harness.dialogs.answer(true);
    const std::size_t before = harness.log().size();
    qaction(form.a4GenerateLocalHashtable)->trigger();
    settleWindow();
    // The whole list of new lines is compared, so a further line about the scan would fail the
    // test too.
    EXPECT_EQ(addedSince(before),
              Lines{harness.stamp() + "    hash scan cancelled; the hash table is unchanged"});
}

// --- The wait for the game ----------------------------------------------------------------------

TEST_F(GameWindowTest, WhileTheGameRunsTheWindowSaysSoAndKeepsItsFilesAlone) {
    fake.queueEndingAtWait(3);
    // The handler runs inside the trigger call below, while the form waits for the game. The flag
    // limits the checks to the first turn; later turns only process events, so that the window
    // stays alive until the third wait ends the game.
    bool looked = false;
    harness.onEvents = [&] {
        QCoreApplication::processEvents();
        if (looked) {
            return;
        }
        looked = true;
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("game running")));
        EXPECT_EQ(status(), "The game is running. The report follows when it ends.");
        for (const Action* off : {&form.a4StartGame, &form.a4SaveSettings, &form.a4DeLocalizeBat,
                                  &form.a4SearchZorvDirectory, &form.a4Analyse}) {
            EXPECT_FALSE(qaction(*off)->isEnabled()) << off->name();
        }
        for (const Action* on : {&form.a4ReadSetting, &form.a4Exit}) {
            EXPECT_TRUE(qaction(*on)->isEnabled()) << on->name();
        }
        // Tool bar items are widgets with an enabled state of their own and are checked apart from
        // the actions. They are found by position, so moving a button means changing these
        // numbers.
        EXPECT_FALSE(window->toolBarItems()[0]->isEnabled()) << "the Start game button";
        EXPECT_FALSE(window->toolBarItems()[3]->isEnabled()) << "the Save settings button";
    };
    qaction(form.a4StartGame)->trigger();
    settleWindow();
    // Without this check the test would pass even if the handler had not been called and nothing
    // in it had been looked at.
    EXPECT_TRUE(looked);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
    EXPECT_EQ(status().rfind("Report saved: ", 0), 0u);
    EXPECT_TRUE(qaction(form.a4StartGame)->isEnabled());
    EXPECT_TRUE(window->toolBarItems()[0]->isEnabled());
}

TEST_F(GameWindowTest, WhileTheGameRunsItsErrorLogAndTheCountOfItsErrorsAreShown) {
    const std::string entry = "RUNTIME error - file: a.c; line: 1\r\nbad\r\n";
    const std::string other = "COMPILE error - file: b.c; line: 2\r\nworse\r\n";
    harness.dir.write("game/error.log", "E - f: old.c; l: 1\r\nfrom an earlier run\r\n");
    FakeProcessStarter::Script script;
    // The game has to outlast both stages below. With 20 ms slept in a turn, and one turn to a
    // wait, 200 waits leave about 4 seconds for the window's timer to pick up two changes.
    script.endsAtWait = 200;
    // Writes the new log as the game starts, in place of the old one. The pane must then show
    // these two entries alone, without the error of the earlier run.
    script.onStart = [&] { harness.dir.write("game/error.log", entry + entry); };
    fake.queue(script);
    // The error log's page in view, as a player watching it has it.
    qaction(form.a4AdvancedMode)->trigger();
    form.PageControl.setActiveIndex(form.PageControl.indexOf("ts4System"));
    form.pc4System.setActiveIndex(form.pc4System.indexOf("TabSheet11"));
    settleWindow();
    // Stage 0 waits for the first two errors, stage 1 for the third, and stage 2 is the end. A
    // turn that does not match yet is no failure, only a reason to look again; the check after the
    // run tells whether both stages were passed.
    int stage = 0;
    harness.onEvents = [&] {
        if (stage == 2) {
            return;
        }
        // The game writes on while the window waits; its timer is due after a while.
        QThread::msleep(20);
        QCoreApplication::processEvents();
        const std::string shown = window->paneView(form.m4ErrorLog)->bytes();
        // The same entry twice counts as 2 errors but 1 distinct. Pane and status have to agree in
        // the same turn before the test goes on; the other entry then makes it 3 and 2.
        if (stage == 0 && shown == entry + entry &&
            status() == "game running: 2 errors so far, 1 distinct") {
            stage = 1;
            // Appends as a running game would. The temporary stream closes at the end of the
            // statement, so the bytes are in the file before the next turn, and binary mode keeps
            // each line end as written.
            std::ofstream(harness.dir.native("game/error.log"), std::ios::binary | std::ios::app)
                << other;
        } else if (stage == 1 && shown == entry + entry + other &&
                   status() == "game running: 3 errors so far, 2 distinct") {
            stage = 2;
        }
    };
    qaction(form.a4StartGame)->trigger();
    settleWindow();
    EXPECT_EQ(stage, 2) << "error.log shows: " << window->paneView(form.m4ErrorLog)->bytes()
                        << "\nstatus: " << status();
    EXPECT_EQ(status().rfind("Report saved: ", 0), 0u);
}

TEST_F(GameWindowTest, ClosingDuringTheWaitAsksAndNoKeepsWaiting) {
    // The game would run on for 1000 waits, so an end after two turns can only come from the
    // second, confirmed close.
    fake.queueEndingAtWait(1000);
    int turns = 0;
    std::vector<bool> closed;
    harness.onEvents = [&] {
        QCoreApplication::processEvents();
        ++turns;
        if (turns == 1) {
            harness.dialogs.answer(false);
            // Closing happens inside the wait, within the trigger call. close returns false when
            // the window refuses, which is what the player's no has to lead to.
            closed.push_back(window->close());
            EXPECT_TRUE(window->isVisible());
        } else if (turns == 2) {
            harness.dialogs.answer(true);
            closed.push_back(window->close());
        }
    };
    const std::size_t before = harness.log().size();
    qaction(form.a4StartGame)->trigger();
    EXPECT_EQ(closed, (std::vector<bool>{false, true}));
    ASSERT_EQ(harness.dialogs.questions().size(), 2u);
    // No is the default, so a hasty Enter keeps the wait going.
    EXPECT_EQ(harness.dialogs.shown()[0].defaultButton, Dialogs::Button::No);
    EXPECT_EQ(harness.dialogs.questions()[0].rfind("The game is still running.", 0), 0u);
    EXPECT_TRUE(form.quitRequested());
    // These two lines are all that may be added: the game was left running, so there is no line
    // that it stopped and no report.
    EXPECT_EQ(addedSince(before),
              (Lines{harness.stamp() + "    Starting game ...",
                     harness.stamp() +
                         "    stopped waiting for the game; it runs on, no report is made"}));
    EXPECT_FALSE(std::filesystem::exists(harness.dir.native("game/reports")));
    EXPECT_EQ(turns, 2);
}

// --- The report a player can keep -------------------------------------------------------------

TEST_F(GameWindowTest, TheReportSaysWhereItWasWrittenAndCanBeKeptElsewhere) {
    form.m4ErrorLog.setText("E - f: a.c; l: 1\r\nm\r\n");
    qaction(form.a4Analyse)->trigger();
    settleWindow();
    // The report's file name is a date and time to the second. It can be written out here because
    // the harness gives the same time in each run.
    const std::string saved = game + "\\reports\\2004-12-13-14-05-09.txt";
    EXPECT_EQ(status(), "Report saved: " + shown(saved));
    EXPECT_EQ(form.lastReportPath(), saved);

    // The File menu's additions come before Exit, which ends it.
    const auto entries = window->menus()[0]->actions();
    // Asserted before the entries are indexed, since the fixed positions below go up to 9.
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries[4], qaction(form.a4Reports));
    EXPECT_EQ(entries[5], qaction(form.a4OpenReportsFolder));
    EXPECT_EQ(latin1(entries[5]->text()), "Open reports folder");
    EXPECT_EQ(entries[6], qaction(form.a4SaveReportAs));
    EXPECT_EQ(latin1(entries[6]->text()), "Save report as...");
    EXPECT_EQ(entries[7], qaction(form.a4ExportReportHtml));
    EXPECT_TRUE(entries[8]->isSeparator());
    EXPECT_EQ(entries[9], qaction(form.a4Exit));

    qaction(form.a4OpenReportsFolder)->trigger();
    ASSERT_EQ(harness.shell.requests.size(), 1u);
    EXPECT_EQ(harness.shell.requests[0].file, game + "\\reports");
    EXPECT_TRUE(harness.dialogs.informations().empty());

    // From here on the shell refuses to open anything, so the same action has to explain itself in
    // a box.
    harness.shell.opens = false;
    qaction(form.a4OpenReportsFolder)->trigger();
    ASSERT_EQ(harness.dialogs.informations().size(), 1u);
    EXPECT_EQ(harness.dialogs.informations()[0].rfind("The reports folder could not be opened", 0),
              0u);
    // The carriage return in front means that the path begins a line of its own in the box.
    EXPECT_NE(harness.dialogs.informations()[0].find("\r" + shown(game + "\\reports")),
              std::string::npos)
        << harness.dialogs.informations()[0];

    const std::string copy = harness.dir.tool("kept.txt");
    harness.dialogs.saveAs(copy);
    qaction(form.a4SaveReportAs)->trigger();
    settleWindow();
    // The dialog was offered the path of the report already saved, while the copy goes to the path
    // the player chose.
    EXPECT_EQ(harness.dialogs.texts(ScriptedDialogs::Shown::Kind::SaveFile), Lines{saved});
    EXPECT_EQ(readBytes(harness.dir.native("kept.txt")), form.m4Report.text());
    EXPECT_EQ(status(), "Report saved: " + shown(copy));
    EXPECT_EQ(harness.log().back(), harness.stamp() + "    Report saved as " + copy);

    // Cancelled: nothing written, nothing said.
    const std::size_t lines = harness.log().size();
    // The one scripted answer was used up by the first save, so this dialog comes back without a
    // file name.
    qaction(form.a4SaveReportAs)->trigger();
    EXPECT_EQ(harness.log().size(), lines);
}

TEST_F(GameWindowTest, WithoutAReportThereIsNothingToOpenOrSave) {
    // Both actions stay usable without a report, and each answers with a box of its own, in the
    // order triggered. Neither the shell nor the save dialog may be reached.
    qaction(form.a4OpenReportsFolder)->trigger();
    qaction(form.a4SaveReportAs)->trigger();
    EXPECT_TRUE(harness.shell.requests.empty());
    EXPECT_TRUE(harness.dialogs.texts(ScriptedDialogs::Shown::Kind::SaveFile).empty());
    const Lines boxes = harness.dialogs.informations();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("No report has been saved yet", 0), 0u);
    EXPECT_NE(boxes[0].find("\r" + shown(game + "\\reports") + "\r"), std::string::npos)
        << boxes[0];
    EXPECT_EQ(boxes[1].rfind("There is no report to save yet", 0), 0u);
}

// --- The Gold box --------------------------------------------------------------------------------

TEST_F(GameWindowTest, ARefusedCharacterInTheGoldBoxSaysWhatIsAllowed) {
    // Keyboard focus takes effect only in an active window, so the test waits for that before it
    // goes to the box's page and types.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->pageControl()->setCurrentIndex(1);
    settleWindow();
    auto* box = window->findChild<QLineEdit*>("e4StartGold");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("12"));
    settleWindow();
    // The digits are taken without comment; the hint must appear only with the refused letter,
    // which also must not reach the form's text.
    EXPECT_NE(status().rfind("Gold takes", 0), 0u) << "accepted keys say nothing";
    QTest::keyClicks(box, QStringLiteral("x"));
    settleWindow();
    EXPECT_EQ(form.e4StartGold.text(), "12");
    const std::string allowed =
        "Gold takes a whole number only: digits, with a minus sign in front for a debt.";
    EXPECT_EQ(status(), allowed);
}

} // namespace
