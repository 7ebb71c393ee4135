/*
 * Drives the main form and the safe save against a demo game in a scratch folder, where the files
 * on disk and the form's panes are made to disagree. The tests change a file behind the form's
 * back before a save or while the game runs, occupy a report's name beforehand, or kill a save
 * halfway. They then compare raw bytes on disk, pane text, protocol lines and the dialogs asked.
 * Each form test sets up its own harness, and what a step depends on (a queued answer, a game
 * script, a save hook) has to be in place before the action that uses it.
 */
#include "game/GameLaunch.h"
#include "platform/Files.h"
#include "platform/SafeSave.h"
#include "platform/SaveSteps.h"

#include "support/DemoGame.h"
#include "support/FakeProcessStarter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include "support/TimeLimit.h"

#include <csignal>

#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Matches a whole protocol line, leading blanks included, so a changed indent counts as missing.
// The log is held in a local first, which makes both iterators belong to the same vector.
bool logHas(const FormHarness& h, const std::string& line) {
    const std::vector<std::string> log = h.log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(GameChangesBeforeASave, AnUneditedPaneTakesTheFileAsItIsOnDisk) {
    FormHarness h;
    startOnDemoGame(h);
    // The game adds a line after the tool read the file.
    h.dir.write("game/engine.ini", demoEngineIni + "added by the game = 1\r\n");
    // Debug is stored inverted: ticking it writes tracefilesoff = 0.
    h.form->cb4Debug.setChecked(true);
    ASSERT_TRUE(h.form->saveBuildSettings());
    // Both changes have to survive. The file is read again first and the setting applied to that
    // text, so the game's extra line stays and tracefilesoff goes from 1 to 0. The other order
    // would lose one of the two.
    const std::string expected = "[engine]\r\ntracefilesoff = 0\r\nfont = 12\r\n"
                                 "added by the game = 1\r\n";
    EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), expected);
    EXPECT_EQ(h.form->m4EngineIni.text(), expected);
    EXPECT_TRUE(logHas(h, "    engine.ini changed on disk, read again before the save"));
    EXPECT_TRUE(h.dialogs.questions().empty());
    // Unchanged since: the next save asks nothing and says nothing about it.
    h.form->cb4Debug.setChecked(false);
    ASSERT_TRUE(h.form->saveBuildSettings());
    const std::vector<std::string> log = h.log();
    // The log still holds the first save's line, so a count of 1 means that the second save added
    // none.
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "    engine.ini changed on disk, read again before the save"),
              1);
}

TEST(GameChangesBeforeASave, AnEditedPaneAsksWhichToKeepAndKeepsTheFileByDefault) {
    // No queued answer leaves the question to its default, which must end like an explicit No.
    // Only Yes lets the pane's "mine" line replace "theirs". Debug is not touched here, so
    // tracefilesoff stays 1 in all three rows.
    const struct {
        std::vector<bool> answers;
        std::string expected;
    } cases[] = {
        {{}, "[engine]\r\ntracefilesoff = 1\r\nfont = 12\r\ntheirs = 1\r\n"},
        {{false}, "[engine]\r\ntracefilesoff = 1\r\nfont = 12\r\ntheirs = 1\r\n"},
        {{true}, "[engine]\r\ntracefilesoff = 1\r\nfont = 12\r\nmine = 1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        FormHarness h;
        startOnDemoGame(h);
        h.form->m4EngineIni.setText(demoEngineIni + "mine = 1\r\n");
        h.dir.write("game/engine.ini", demoEngineIni + "theirs = 1\r\n");
        for (const bool answer : c.answers) {
            h.dialogs.answer(answer);
        }
        ASSERT_TRUE(h.form->saveBuildSettings());
        EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), c.expected);
        ASSERT_EQ(h.dialogs.questions().size(), 1u);
        EXPECT_EQ(h.dialogs.questions()[0],
                  "engine.ini was changed on disk since it was read, and its pane was edited "
                  "too.\rReplace the file with the pane's text? No keeps the file as it is on "
                  "disk and applies only the settings.");
        // No is the default because it is the choice that loses nothing the game wrote.
        EXPECT_EQ(h.dialogs.shown()[0].defaultButton, Dialogs::Button::No);
    }
}

TEST(GameChangesWhileItRuns, TheUneditedPanesAreReadAgainAndTheSettingsStay) {
    FormHarness h;
    startOnDemoGame(h);
    FakeProcessStarter game;
    FakeProcessStarter::Script script;
    script.onStart = [&h] {
        h.dir.write("game/engine.ini", demoEngineIni + "added by the game = 1\r\n");
        h.dir.write("game/program/BuildSettings.h", demoHeader + "// the game's\r\n");
    };
    game.queue(script);
    h.processes.standIn = &game;
    // The header's pane is edited: it keeps the player's text; the Settings page too.
    h.form->m4BuildSettings.setText(demoHeader + "// mine\r\n");
    h.form->e4Firstname.setText("Player");
    h.dialogs.answer(false); // start without saving
    h.form->a4StartGameExecute();
    // The two panes part here: engine.ini's was unedited and follows the disk, while the header's
    // was edited and ignores the line the game wrote to its file.
    EXPECT_EQ(h.form->m4EngineIni.text(), demoEngineIni + "added by the game = 1\r\n");
    EXPECT_EQ(h.form->m4BuildSettings.text(), demoHeader + "// mine\r\n");
    EXPECT_EQ(h.form->e4Firstname.text(), "Player");
    EXPECT_TRUE(logHas(h, "    engine.ini changed on disk, read again"));
}

TEST(Reports, AreCreatedNewNeverThroughALinkNorOverAFile) {
    FormHarness h;
    startOnDemoGame(h);
    h.dir.write("outside.txt", "not the report's");
    h.dir.mkdir("game/reports");
#ifndef _WIN32
    // The link sits on the very name the report would get from the harness's clock. A plain open
    // for writing would follow it and overwrite outside.txt, so the report has to step aside to
    // the name with " (2)".
    fs::create_symlink(h.dir.path() / "outside.txt",
                       h.dir.path() / "game/reports/2004-12-13-14-05-09.txt");
#else
    h.dir.write("game/reports/2004-12-13-14-05-09.txt", "not the report's");
#endif
    h.form->a4AnalyseExecute();
    EXPECT_EQ(readBytes(h.dir.native("outside.txt")), "not the report's");
    EXPECT_EQ(readBytes(h.dir.native("game/reports/2004-12-13-14-05-09 (2).txt")),
              h.form->m4Report.savedBytes());
    EXPECT_TRUE(logHas(h, "       reports\\2004-12-13-14-05-09 (2).txt"));
}

TEST(AuditReports, AreCreatedNewNeverThroughALinkNorOverAnEarlierAuditOfTheSameSecond) {
    FormHarness h;
    startOnDemoGame(h);
    // One tab-separated row of the hash table, for a file that the demo game does not have. The
    // second audit below names another file, so that the two reports differ in content.
    h.form->m4Hashes.setText("program\\gone.c\t6b9b9319\t818900399\t2004.06.15 13:45:30\r\n");
    h.dir.write("outside.txt", "not the audit's");
    h.dir.mkdir("game/reports");
#ifndef _WIN32
    fs::create_symlink(h.dir.path() / "outside.txt",
                       h.dir.path() / "game/reports/audit-2004-12-13-14-05-09.txt");
#else
    h.dir.write("game/reports/audit-2004-12-13-14-05-09.txt", "not the audit's");
#endif
    // The clock stands still: both audits fall in the same second.
    h.form->a4AuditGameFilesExecute();
    const std::string first = h.form->m4Report.savedBytes();
    h.form->m4Hashes.setText("program\\gone2.c\t6b9b9319\t818900399\t2004.06.15 13:45:30\r\n");
    h.form->a4AuditGameFilesExecute();
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(readBytes(h.dir.native("outside.txt")), "not the audit's");
    // Read after the second audit, so this also shows that the later one left the earlier report
    // alone. The first name is taken by the link, hence the numbers 2 and 3.
    EXPECT_EQ(readBytes(h.dir.native("game/reports/audit-2004-12-13-14-05-09 (2).txt")), first);
    EXPECT_EQ(readBytes(h.dir.native("game/reports/audit-2004-12-13-14-05-09 (3).txt")),
              h.form->m4Report.savedBytes());
    // Without this difference, a second audit written over the first would go unnoticed in the
    // byte comparison.
    EXPECT_NE(first, h.form->m4Report.savedBytes());
    EXPECT_TRUE(logHas(h, "       reports\\audit-2004-12-13-14-05-09 (2).txt"));
    EXPECT_TRUE(logHas(h, "       reports\\audit-2004-12-13-14-05-09 (3).txt"));
}

// An empty setting falls back to "wine", and a bare name or an absolute path, in either style, is
// passed on untouched. A relative path with a separator of either kind gets the tool's folder put
// in front as plain text: "bin/wine" becomes "C:\Tool\bin/wine", with neither its slash nor a ".."
// tidied up.
TEST(Launcher, ARelativePathIsTakenInTheToolsFolderNeverTheGames) {
    const struct {
        const char* configured;
        const char* expected;
    } cases[] = {
        {"", "wine"},
        {"wine64", "wine64"},
        {"/opt/wine/bin/wine", "/opt/wine/bin/wine"},
        {"C:\\wine\\wine.exe", "C:\\wine\\wine.exe"},
        {"bin/wine", "C:\\Tool\\bin/wine"},
        {"..\\wine\\run", "C:\\Tool\\..\\wine\\run"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::launcherPath(c.configured, "C:\\Tool\\"), c.expected) << c.configured;
    }
}

#ifndef _WIN32

TEST(InterruptedSave, StartUpPutsTheOldBytesBackAndSaysSo) {
    FormHarness h;
    const std::string game = h.makeGame();
    // Much longer than the 7 bytes that replace it, so a target caught halfway cannot pass for the
    // old file.
    const std::string old = std::string(200000, 'o') + "\r\n";
    h.dir.write("game/engine.ini", old);
    // A second name for the same file. Renaming a new file into place would leave second.ini with
    // the old bytes, so keeping the two names together takes a rewrite in place, which is where a
    // file can be caught half written.
    fs::create_hard_link(h.dir.path() / "game/engine.ini", h.dir.path() / "game/second.ini");
    // The save runs in a child process because SIGKILL cannot be caught: no destructor or clean-up
    // gets a chance, just as after a power cut, and the test itself lives on to start the form.
    const ChildOutcome killed = runWithTimeLimit([&] {
        const platform::SafeSave killing({{}, [](platform::SaveStep step) {
                                              if (step == platform::SaveStep::TargetHalfWritten) {
                                                  ::raise(SIGKILL);
                                              }
                                          }});
        killing.write(h.dir.tool("game/engine.ini"), "short\r\n");
        return 0;
    });
    ASSERT_TRUE(killed.ended);
    // The kill must have come after the target's bytes were touched, or the restoring below would
    // prove nothing.
    ASSERT_NE(readBytes(h.dir.native("game/engine.ini")), old);
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n");
    // Start-up learns the game folder from the configuration just written, and it has to restore
    // the file before the pane takes its text: the pane is checked for the old bytes too.
    h.form->FormCreate();
    EXPECT_TRUE(logHas(h, "    Restored " + h.dir.tool("game/engine.ini") +
                              " from the backup of an interrupted save"));
    // Compared inside EXPECT_TRUE so that a failure does not print 200,000 bytes.
    EXPECT_TRUE(readBytes(h.dir.native("game/engine.ini")) == old);
    EXPECT_TRUE(h.form->m4EngineIni.text() == old);
    // The exact listing shows that the backup is gone once it has been used.
    EXPECT_EQ(entriesOf(h.dir.path() / "game"),
              (std::vector<std::string>{"engine.exe", "engine.ini", "program", "second.ini"}));
}

TEST(InterruptedSave, AGameFolderThatTakesNoNewFileHasTheBackupBesideTheTool) {
    FormHarness h;
    startOnDemoGame(h);
    // The header's folder takes no new file (for root as well): the header is rewritten
    // where it is, and its backup goes into the tool's folder.
    ::chmod(h.dir.native("game/program").c_str(), 0555);
    std::vector<std::string> backups;
    // Looks for the backup by both ends of its name, since the part between "BuildSettings.h." and
    // ".bak.tmp" is not fixed here.
    const auto backupsBesideTheTool = [&] {
        std::vector<std::string> found;
        for (const std::string& name : entriesOf(h.dir.path() / "app")) {
            if (name.starts_with("BuildSettings.h.") && name.ends_with(".bak.tmp")) {
                found.push_back(name);
            }
        }
        return found;
    };
    // The backup exists for the length of the rewrite only, so it has to be looked for from inside
    // the save. After the save the same search must find nothing.
    h.onSaveStep = [&](platform::SaveStep step) {
        if (step == platform::SaveStep::TargetHalfWritten) {
            backups = backupsBesideTheTool();
        }
    };
    h.form->e4Firstname.setText("Jack");
    h.form->a4SaveSettings.execute();
    ::chmod(h.dir.native("game/program").c_str(), 0755);
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(backups.size(), 1u)
        << "the backup was not beside the tool while the file was rewritten";
    EXPECT_TRUE(backupsBesideTheTool().empty());
    EXPECT_NE(readBytes(h.dir.native("game/program/BuildSettings.h")).find("Jack"),
              std::string::npos);
}

TEST(GameFolder, AFolderWhoseNameHoldsABackslashCannotBeChosen) {
    FormHarness h({"system"});
    // Two different folders, each with a game: b inside a, and a single folder whose name is a, a
    // backslash and b. Written as a path of the tool's, the second reads like the first, so
    // choosing it could silently open the wrong game.
    h.makeGame("a/b");
    h.makeGame("a\\b");
    h.form->FormCreate();
    const std::string path = h.dir.tool("a\\b");
    h.form->stv4ZorvDirectory.userSelect(path, platform::nameableNative(h.dir.native("a\\b")));
    EXPECT_FALSE(h.form->GameFound());
    EXPECT_FALSE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.dialogs.informations(), std::vector<std::string>{unnameableFolderText(path)});
    EXPECT_EQ(unnameableFolderText(path),
              "This folder cannot be chosen: a name on its path holds a backslash (\\), which "
              "this tool takes for a separator, so that its path would name another folder.\r" +
                  path);
    // The build's folder likewise.
    h.dialogs.forget();
    // The second argument says whether the path can be named. The selection above works it out
    // with nameableNative, here it is given directly as false. The earlier message was forgotten
    // first, so exactly one is expected again.
    h.form->stv4Codebase.userSelect(path, false);
    h.form->a4GenerateBuildHashTableExecute();
    EXPECT_EQ(h.dialogs.informations(), std::vector<std::string>{unnameableFolderText(path)});
}

#endif

} // namespace
