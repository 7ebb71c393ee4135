// Two windows of one copy, and the command line beside them, on the same files: what one of
// them wrote is never replaced by what another only still shows. And a first start, which
// shows the tool's files, leaves them as they are.

#include "support/DemoGame.h"
#include "support/FakeProcessStarter.h"
#include "support/ScopedEnv.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include "support/TimeLimit.h"
#endif

namespace {

using Lines = std::vector<std::string>;

// Relative to the root of the harness's folder, so it goes through dir.native() before it is read.
const std::string headerPath = "game/program/BuildSettings.h";

// Compares whole lines, so the caller must give the indentation and, for a stamped event, the
// stamp as well.
bool logHas(const FormHarness& h, const std::string& line) {
    const Lines log = h.log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

/// Counts the form's requests to end the program.
struct QuitCounter {
    // The lambda holds a pointer to this counter, so the counter must stay where it is and still
    // exist whenever the form emits quit.
    explicit QuitCounter(TMainForm& form) {
        QObject::connect(&form, &TMainForm::quit, [this] { ++count; });
    }
    int count = 0;
};

/// Exits the form with Yes to the question about saving.
void exitSaving(FormHarness& h) {
    // The answer is queued before the action runs, because the dialog is answered while execute()
    // is still on its way.
    h.dialogs.choose(Dialogs::Button::Yes);
    h.form->a4Exit.execute();
}

/// A first form on the demo game, and a second one on the same copy, both started.
struct TwoWindows : ::testing::Test {
    // The order matters: the location file must exist before either form starts, so that both
    // panes load "Old", and the second form starts after the first has been set up on the game, so
    // that it finds the same one. Both checks are fatal, since without a game the tests would
    // prove nothing about saving.
    void SetUp() override {
        a.dir.write("app/quorrel.loc", "Old\r\n");
        startOnDemoGame(a);
        b.form->FormCreate();
        ASSERT_TRUE(a.form->GameFound());
        ASSERT_TRUE(b.form->GameFound());
    }
    std::string file(const std::string& name) const { return a.dir.native("app/" + name); }

    // Declared before b, which is built on its folder; b is therefore also destroyed first.
    FormHarness a;
    FormHarness b{FormHarness::SameTreeAs{a}};
};

TEST_F(TwoWindows, AStalePaneIsReadAgainAndNotWrittenOverTheOthersTable) {
    // b was started before a made its table.
    a.dialogs.answer(true);
    // Making a table asks for confirmation, so a Yes is queued. From here the disk holds a table
    // that b's hash pane has not seen.
    a.form->a4GenerateLocalHashtableExecute();
    const std::string table = readBytes(file("quorrel.crc"));
    ASSERT_FALSE(table.empty());

    QuitCounter quit(*b.form);
    // An edit in another field gives Exit something to save while b's hash pane stays untouched,
    // which is the stale state under test.
    b.form->e4Lastname.setText("Kidd");
    exitSaving(b);
    EXPECT_EQ(quit.count, 1);
    // Exit's own dialog is not among questions(); an empty list means that no conflict was put to
    // the user, since an unedited pane has nothing to lose.
    EXPECT_TRUE(b.dialogs.questions().empty());
    EXPECT_TRUE(b.dialogs.errors().empty());
    EXPECT_EQ(readBytes(file("quorrel.crc")), table);
    // The pane has to take over the file's bytes as well. If it went on holding the old text, the
    // next save would meet the same difference again.
    EXPECT_EQ(b.form->m4Hashes.savedBytes(), table);
    EXPECT_EQ(readBytes(file("quorrel.loc")), "Old\r\n");
    // The protocol names every file the save looked at and what it did with it.
    const std::string game = a.dir.tool("game");
    EXPECT_TRUE(logHas(b, "    " + b.toolFile("quorrel.loc") + " unchanged, not written"));
    EXPECT_TRUE(logHas(b, "    " + b.toolFile("quorrel.crc") +
                              " changed on disk, read again, not written"));
    EXPECT_TRUE(logHas(b, "    " + game + "\\program\\BuildSettings.h written"));
    EXPECT_TRUE(logHas(b, "    " + game + "\\engine.ini written"));
    EXPECT_NE(readBytes(a.dir.native(headerPath)).find("\"Kidd\""), std::string::npos);
}

TEST_F(TwoWindows, ATableRestoredElsewhereIsKept) {
    // The restore takes its table from this file. It is written after both windows started, so
    // neither has read it.
    a.dir.write("app/quorrel.crc_org", "build\ttable\t1\t2\r\n");
    a.form->a4RestoreBuildHashTableExecute();
    b.form->e4Lastname.setText("Kidd");
    exitSaving(b);
    EXPECT_EQ(readBytes(file("quorrel.crc")), "build\ttable\t1\t2\r\n");
    EXPECT_EQ(b.form->m4Hashes.text(), "build\ttable\t1\t2\r\n");
}

// Both windows edit the same pane, the second saves, and then the first saves over a file it no
// longer knows. The user decides, and an unanswered question counts as No, so that a mere Enter
// cannot discard the other window's text.
TEST_F(TwoWindows, WhenBothChangedTheFileTheUserChoosesAndNoKeepsTheFileOnDisk) {
    // "Enter" queues no answer at all, so the dialog falls back on its default button. Its
    // expected text must therefore equal that of "No".
    const struct {
        const char* name;
        std::vector<bool> answers;
        std::string expected;
    } cases[] = {
        {"Enter", {}, "from b\r\n"},
        {"No", {false}, "from b\r\n"},
        {"Yes", {true}, "from a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, because the save at its end changes the file the
        // next case would start from.
        FormHarness first;
        first.dir.write("app/quorrel.loc", "Old\r\n");
        startOnDemoGame(first);
        FormHarness second{FormHarness::SameTreeAs{first}};
        second.form->FormCreate();
        // Both panes are edited from the common text "Old". After the second window's exit the
        // file says "from b", which differs both from what the first window read and from what it
        // now shows; that is what makes it a conflict.
        first.form->m4Locations.setText("from a\r\n");
        second.form->m4Locations.setText("from b\r\n");
        exitSaving(second);
        ASSERT_EQ(readBytes(first.dir.native("app/quorrel.loc")), "from b\r\n");

        QuitCounter quit(*first.form);
        for (const bool answer : c.answers) {
            first.dialogs.answer(answer);
        }
        exitSaving(first);
        EXPECT_EQ(quit.count, 1);
        EXPECT_EQ(readBytes(first.dir.native("app/quorrel.loc")), c.expected);
        // Pane and file must agree whichever way the user decided: with Yes the file takes "from
        // a", with No the pane takes "from b".
        EXPECT_EQ(first.form->m4Locations.text(), c.expected);
        ASSERT_EQ(first.dialogs.questions().size(), 1u);
        const std::string loc = first.toolFile("quorrel.loc");
        EXPECT_EQ(first.dialogs.questions()[0],
                  shown(loc) +
                      " was changed on disk since it was read, and its pane was changed here "
                      "too.\rReplace the file with the pane's text? No keeps the file as it is "
                      "on disk and reads it into the pane.");
        EXPECT_EQ(first.dialogs.shown()[1].defaultButton, Dialogs::Button::No); // after Exit's
        // The log tells the two outcomes apart. "Enter" and "No" share one wording, as both keep
        // the file.
        EXPECT_TRUE(logHas(first, c.answers == std::vector<bool>{true}
                                      ? "    " + loc + " written"
                                      : "    " + loc +
                                            " changed on disk, kept and read again, not written"));
    }
}

// Generating a build table replaces a table that the other window wrote, so two questions come up:
// whether to make it, then whether to replace the changed file.
TEST_F(TwoWindows, ABuildTableMadeOverTheOthersAsksAndNoKeepsBothFiles) {
    b.dialogs.answer(true);
    b.form->a4GenerateLocalHashtableExecute();
    const std::string theirs = readBytes(file("quorrel.crc"));
    // Gives the build folder one file to hash; its path below that folder, in lower case, is what
    // the new table has to begin with.
    a.dir.write("Build/Program/Ships/Ships.c", "abc");

    a.form->stv4Codebase.pointAt(a.dir.tool("Build"));
    // Yes to making the table, then No to replacing the file. The answers are used up in the order
    // in which they are queued.
    a.dialogs.answer(true);
    a.dialogs.answer(false);
    a.form->a4GenerateBuildHashTableExecute();
    EXPECT_EQ(a.dialogs.questions().size(), 2u);
    EXPECT_EQ(readBytes(file("quorrel.crc")), theirs);
    EXPECT_EQ(a.form->m4Hashes.savedBytes(), theirs);
    // No covers both files: a copy of the build table beside another window's table would leave a
    // pair that does not belong together.
    EXPECT_FALSE(std::filesystem::exists(file("quorrel.crc_org")));
    EXPECT_EQ(a.log().back(), a.stamp() + "    build hash values generated");

    // One answer is enough this time, because the No above made the pane read the other window's
    // table, so the file is no longer unknown here. The count goes from 2 to 3.
    a.dialogs.answer(true);
    a.form->a4GenerateBuildHashTableExecute();
    const std::string build = readBytes(file("quorrel.crc"));
    EXPECT_NE(build, theirs);
    EXPECT_TRUE(build.starts_with("program\\ships\\ships.c\t"));
    EXPECT_EQ(readBytes(file("quorrel.crc_org")), build);
    // The file was this window's own since its last write: no second question.
    EXPECT_EQ(a.dialogs.questions().size(), 3u);
}

#ifndef _WIN32 // the command line is run as a child process, with its output into the file
TEST_F(TwoWindows, ATableTheCommandLineWroteIsKept) {
    const std::string crc = file("quorrel.crc");
    // The child's standard output goes straight into the table file, as with a shell redirection.
    // Its error output gets a separate file, so that a message cannot end up inside the table and
    // can be shown when the exit code is not 0.
    const ChildOutcome run = runProgramWithTimeLimit(
        QUORREL_CLI, {"hash-table", "--game", a.dir.native("game")}, crc, a.dir.native("cli.err"));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0) << readBytes(a.dir.native("cli.err"));
    const std::string table = readBytes(crc);
    // Makes sure that a real table was written before the window gets its chance to replace it; an
    // empty file would let the later comparison pass for nothing.
    ASSERT_TRUE(table.starts_with("program\\buildsettings.h\t"));

    // The edit is unrelated to the table, so that Exit saves while the hash pane is still as it
    // was at the start.
    a.form->e4Firstname.setText("Jack");
    exitSaving(a);
    EXPECT_EQ(readBytes(crc), table);
    EXPECT_EQ(a.form->m4Hashes.savedBytes(), table);
    EXPECT_TRUE(a.dialogs.questions().empty());
}
#endif

// Settings are merged field by field: a window writes the fields edited in it, and takes the
// others from the file as it is at the time of the save.
TEST_F(TwoWindows, ASaveTakesOnlyTheFieldsChangedInThisWindow) {
    b.form->e4Lastname.setText("Kidd");
    b.form->a4SaveSettings.execute();
    std::string expected = demoHeader;
    // The number is the length of the text taken out, not of the new one. If the old name were not
    // in the header, find() would give npos and replace() would throw, so a changed demo header
    // cannot go unnoticed.
    expected.replace(expected.find("Hawk"), 4, "Kidd");
    ASSERT_EQ(readBytes(a.dir.native(headerPath)), expected);

    // a only made a table: its Exit keeps b's name.
    a.dialogs.answer(true);
    // A table is a change that Exit saves, but it touches no settings field. The old name "Hawk"
    // in this window must not be taken for an edit.
    a.form->a4GenerateLocalHashtableExecute();
    exitSaving(a);
    EXPECT_EQ(readBytes(a.dir.native(headerPath)), expected);
    EXPECT_TRUE(a.dialogs.questions().size() == 1u); // the table's, none about settings
    // Field and header pane both move on to the file's state, so the window does not keep showing
    // a name that is no longer saved.
    EXPECT_EQ(a.form->e4Lastname.text(), "Kidd");
    EXPECT_EQ(a.form->m4BuildSettings.text(), expected);
    EXPECT_TRUE(
        logHas(a, "    program\\BuildSettings.h changed on disk, read again before the save"));

    // From then on the window holds b's name: a later save of its own keeps it.
    a.form->e4Firstname.setText("Jack");
    // The first name is this window's edit, the last name came from the file in the previous save.
    // The header must end up with "Jack" and "Kidd" together.
    a.form->a4SaveSettings.execute();
    expected.replace(expected.find("Nathaniel"), 9, "Jack");
    EXPECT_EQ(readBytes(a.dir.native(headerPath)), expected);
}

TEST_F(TwoWindows, ASaveWhileThisWindowsGameRanIsKeptAfterTheGame) {
    // b saves a name while a waits for its game; a's unedited panes take the files again
    // when the game ends, its Settings page keeps what it showed.
    FakeProcessStarter game;
    FakeProcessStarter::Script script;
    script.onStart = [this] {
        b.form->e4Lastname.setText("Kidd");
        b.form->cb4Debug.setChecked(true);
        b.form->a4SaveSettings.execute();
    };
    game.queue(script);
    a.processes.standIn = &game;
    a.form->a4StartGameExecute();
    ASSERT_EQ(game.requests.size(), 1u);
    // The state the rest depends on: the file already says "Kidd" while this window's page shows
    // "Hawk", a value the user did not type here.
    ASSERT_EQ(a.form->e4Lastname.text(), "Hawk");

    a.form->e4Firstname.setText("Jack");
    exitSaving(a);
    std::string expected = demoHeader;
    expected.replace(expected.find("Nathaniel"), 9, "Jack");
    expected.replace(expected.find("Hawk"), 4, "Kidd");
    EXPECT_EQ(readBytes(a.dir.native(headerPath)), expected);
    // The key is the reverse of the checkbox: ticked means that trace files are wanted, so
    // "tracefilesoff" is 0. The tick was set in b and survives a's save.
    EXPECT_EQ(readBytes(a.dir.native("game/engine.ini")),
              "[engine]\r\ntracefilesoff = 0\r\nfont = 12\r\n");
    EXPECT_EQ(a.form->e4Lastname.text(), "Kidd");
    EXPECT_TRUE(a.form->cb4Debug.checked());
}

// The second window changes last name and gold, the first changes last name, first name and the
// euro switch. Fields edited in one window go in without a question; the last name, edited in
// both, asks.
TEST_F(TwoWindows, EachWindowsFieldsGoIntoTheHeaderBothChangedAndTheSameFieldAsks) {
    const struct {
        const char* name;
        std::vector<bool> answers;
        std::string lastname;
    } cases[] = {
        {"Enter", {}, "Kidd"},
        {"No", {false}, "Kidd"},
        {"Yes", {true}, "Teach"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness first;
        startOnDemoGame(first);
        FormHarness second{FormHarness::SameTreeAs{first}};
        second.form->FormCreate();
        second.form->e4Lastname.setText("Kidd");
        second.form->e4StartGold.setText("7");
        second.form->a4SaveSettings.execute();

        first.form->e4Lastname.setText("Teach");
        first.form->e4Firstname.setText("Edward");
        // Queued before the tick, because ticking the euro box asks its own question at once. Put
        // after it, this No would be used up by the question about the name.
        first.dialogs.answer(false); // no copy of the localized files
        first.form->cb4Euro.setChecked(true);
        for (const bool answer : c.answers) {
            first.dialogs.answer(answer);
        }
        first.form->a4SaveSettings.execute();
        // Starts from the untouched header and applies the edits of both windows. Only the last
        // name depends on the case; the gold comes from the second window, the first name and the
        // euro switch from the first.
        std::string expected = demoHeader;
        expected.replace(expected.find("Nathaniel"), 9, "Edward");
        expected.replace(expected.find("Hawk"), 4, c.lastname);
        expected.replace(expected.find("5000"), 4, "7");
        expected.replace(expected.find("EURO 0"), 6, "EURO 1");
        EXPECT_EQ(readBytes(first.dir.native(headerPath)), expected);
        EXPECT_EQ(first.form->e4Lastname.text(), c.lastname);
        EXPECT_EQ(first.form->e4StartGold.text(), "7");
        EXPECT_TRUE(first.form->cb4Euro.checked());
        // Holds after No as well: the field then shows the file's value, so nothing is left to
        // save.
        EXPECT_FALSE(first.form->ConfigChanged());
        const Lines questions = first.dialogs.questions();
        ASSERT_EQ(questions.size(), 2u); // the copy's, then the name's
        EXPECT_EQ(questions[1],
                  "\"Lastname\" was changed in " + shown("program\\BuildSettings.h") +
                      " on disk "
                      "since it was read, to \"Kidd\", and here too, to \"Teach\"."
                      "\rSave this window's value? No keeps the value in the file and "
                      "shows it here.");
        EXPECT_EQ(first.dialogs.shown()[1].defaultButton, Dialogs::Button::No);
    }
}

TEST_F(TwoWindows, TheTraceSwitchIsSavedOnlyFromTheWindowThatChangedIt) {
    // b wants trace files; a changes a name and engine.ini only where b did not.
    b.form->cb4Debug.setChecked(true);
    b.form->a4SaveSettings.execute();
    // A ticked box in b gives the value 0, and the font line, which no field changed, has to stay
    // as it was.
    const std::string bs = "[engine]\r\ntracefilesoff = 0\r\nfont = 12\r\n";
    ASSERT_EQ(readBytes(a.dir.native("game/engine.ini")), bs);

    a.form->e4Firstname.setText("Jack");
    exitSaving(a);
    EXPECT_EQ(readBytes(a.dir.native("game/engine.ini")), bs);
    // The first window had the box unticked from its start. It takes the tick from the file
    // instead of writing its old state back.
    EXPECT_TRUE(a.form->cb4Debug.checked());
    EXPECT_TRUE(a.dialogs.questions().empty());

    // And the other way round: b's switch, changed back here, goes in with b's other lines.
    FormHarness c{FormHarness::SameTreeAs{a}};
    c.form->FormCreate();
    // This window starts after the save, so it has read the ticked state, and unticking it below
    // is a real edit of its own.
    ASSERT_TRUE(c.form->cb4Debug.checked());
    // Changes another line of the same file behind c's back. The save from c must set its switch
    // in the new text, not bring back the text it read at its start.
    b.form->m4EngineIni.setText(bs + "added = 1\r\n");
    b.form->a4SaveSettings.execute();
    c.form->cb4Debug.setChecked(false);
    c.form->a4SaveSettings.execute();
    EXPECT_EQ(readBytes(a.dir.native("game/engine.ini")),
              "[engine]\r\ntracefilesoff = 1\r\nfont = 12\r\nadded = 1\r\n");
}

/// The tool's example files, as a player finds them before the first start.
const std::string help = "Help\r\n";
// One unindented line and one indented line; both count as entries of the start-location list,
// hence the 2 expected below.
const std::string locations = "Harbour\r\n loc a\r\n";
const std::string table = "program\\a.c\t1\t2\t3\r\n";

TEST(FirstStartFiles, AreShownAndAnExitWithYesLeavesThemAsTheyAre) {
    FormHarness h;
    h.dir.write("app/quorrel.txt", help);
    h.dir.write("app/quorrel.loc", locations);
    h.dir.write("app/quorrel.crc", table);
    h.form->FormCreate();
    // The protocol of a first start is its two lines, the files loaded or not.
    EXPECT_EQ(h.log(),
              (Lines{h.stamp() + " Quorrel started",
                     " Error: Configuration file " + h.toolFile("quorrel.ini") + " not found!"}));
    EXPECT_EQ(h.form->m4Doku.text(), help);
    EXPECT_EQ(h.form->m4Locations.text(), locations);
    EXPECT_EQ(h.form->cb4StartLocation.items().size(), 2u);
    EXPECT_EQ(h.form->m4Hashes.text(), table);

    // The game is made and chosen after the start, as there is no configuration to name it. Once
    // it is found there are settings to edit, and thus a reason to save.
    const std::string game = h.makeGame("game");
    h.form->a4SearchZorvDirectory.execute();
    h.form->stv4ZorvDirectory.userSelect(game);
    ASSERT_TRUE(h.form->GameFound());
    h.form->e4Firstname.setText("Jack");
    QuitCounter quit(*h.form);
    exitSaving(h);
    EXPECT_EQ(quit.count, 1);
    // The panes were filled at a start without configuration. Were that loading not remembered as
    // the files' state, Yes would write all of them again.
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.loc")), locations);
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc")), table);
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.txt")), help);
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")),
              "#define FIRSTNAME \"Jack\"\r\n");
    EXPECT_TRUE(logHas(h, "    " + h.toolFile("quorrel.loc") + " unchanged, not written"));
    EXPECT_TRUE(logHas(h, "    " + h.toolFile("quorrel.crc") + " unchanged, not written"));
}

TEST(FirstStartFiles, ThatAreMissingAreNotMadeEmpty) {
    FormHarness h;
    h.form->FormCreate();
    const std::string game = h.makeGame("game");
    h.form->a4SearchZorvDirectory.execute();
    h.form->stv4ZorvDirectory.userSelect(game);
    ASSERT_TRUE(h.form->GameFound());
    h.form->e4Firstname.setText("Jack");
    // The panes for both files are empty because there was nothing to load. Yes must not turn that
    // into empty files, which a later start would take for real ones.
    exitSaving(h);
    EXPECT_TRUE(h.form->quitRequested());
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.loc")));
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.crc")));
}

#ifndef _WIN32 // a Windows program keeps its files beside itself
TEST(FirstStartFiles, InTheUsersFoldersTheCopiedExamplesStay) {
    // The executable lies in a "bin" folder with the examples under "share", the usual layout of
    // an installed Unix program, where the user's files belong below the home folder.
    FormHarness h({}, "usr/bin/quorrel");
    h.dir.write("usr/bin/quorrel", "");
    h.dir.write("usr/share/quorrel/quorrel.txt", help);
    h.dir.write("usr/share/quorrel/quorrel.loc", locations);
    const ScopedEnv home("HOME", h.dir.native("home"));
    // Without a value here the XDG rule falls back to ".config" below HOME, which the expected
    // paths rely on. The variables are set before FormCreate and stay set to the end of the test,
    // so the second start finds the same folder.
    const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnv state("XDG_STATE_HOME", std::nullopt);
    h.form->FormCreate();
    EXPECT_EQ(h.log().size(), 2u);
    EXPECT_EQ(h.form->m4Doku.text(), help);
    EXPECT_EQ(h.form->cb4StartLocation.items().size(), 2u);

    const std::string game = h.makeGame("game");
    h.form->a4SearchZorvDirectory.execute();
    h.form->stv4ZorvDirectory.userSelect(game);
    ASSERT_TRUE(h.form->GameFound());
    h.form->e4Firstname.setText("Jack");
    exitSaving(h);
    EXPECT_TRUE(h.form->quitRequested());
    EXPECT_EQ(readBytes(h.dir.native("home/.config/quorrel/quorrel.loc")), locations);
    EXPECT_EQ(readBytes(h.dir.native("home/.config/quorrel/quorrel.txt")), help);
    // No example table was installed, so there was none to copy, and the save made none.
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("home/.config/quorrel/quorrel.crc")));

    // The next start shows them too.
    FormHarness again{FormHarness::SameTreeAs{h}, {}, "usr/bin/quorrel"};
    again.form->FormCreate();
    EXPECT_EQ(again.form->m4Doku.text(), help);
    EXPECT_EQ(again.form->m4Locations.text(), locations);
}
#endif

} // namespace

namespace {

// The hash pane after the other window made a table of the game.
void generateTableIn(FormHarness& h) {
    // The Yes has to be waiting before the action runs, since the question comes up inside it.
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtable.execute();
}

} // namespace

TEST_F(TwoWindows, TheReportAndTheAuditTakeTheTableTheOtherWindowWrote) {
    generateTableIn(a);
    ASSERT_FALSE(a.form->m4Hashes.text().empty());
    // Proves that b still shows the old state; otherwise the equality after the analysis would say
    // nothing.
    ASSERT_NE(b.form->m4Hashes.text(), a.form->m4Hashes.text());

    b.form->a4Analyse.execute();
    EXPECT_EQ(b.form->m4Hashes.text(), a.form->m4Hashes.text());
    EXPECT_TRUE(logHas(b, "    " + b.toolFile("quorrel.crc") + " changed on disk, read again"));
    // Reading the file again is not an edit: a window that only caught up must not ask about
    // saving when it is closed.
    EXPECT_FALSE(b.form->ConfigChanged());

    // And the audit, after the table changed once more.
    a.dir.write("game/program/added.c", "new");
    generateTableIn(a);
    ASSERT_NE(b.form->m4Hashes.text(), a.form->m4Hashes.text());
    b.form->a4AuditGameFiles.execute();
    EXPECT_EQ(b.form->m4Hashes.text(), a.form->m4Hashes.text());
    EXPECT_FALSE(b.form->ConfigChanged());
}
