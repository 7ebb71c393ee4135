/*
 * Drives the form's repair and undo actions on a damaged game folder and checks what the player is
 * asked, what changes on disk, and what the report and the protocol say afterwards. The fixture
 * builds the damage and the zip to repair from; a test then queues its dialog answers, executes
 * the action and reads the folder back. The answers have to be queued first, because the questions
 * come up while execute runs. The last test puts an audit before the repair, since the offer on
 * the report page depends on what the audit found.
 */
#include "hashes/FileChecksum.h"
#include "repair/Archives.h"
#include "support/DemoGame.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

Lines reportLines(const FormHarness& h) {
    Lines lines;
    for (const auto line : h.form->m4Report.lines()) {
        lines.emplace_back(line);
    }
    return lines;
}

// Looks for the text anywhere within a line, so a test can name the counts and leave out the words
// around them.
bool contains(const Lines& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The demo game, the build's zip of it, and the game damaged as a player would: a script
// changed, one deleted, the settings changed.
class RepairForm : public ::testing::Test {
protected:
    // The zip takes its texts from the literals here and not from the folder, so the damage done
    // at the end never reaches it.
    RepairForm() {
        startOnDemoGame(h);
        h.dir.write("game/program/ships/ships.c", "the build's ships");
        h.dir.write("game/program/quests/quests.c", "the build's quests");
        zip = h.dir.native("demo.zip");
        // The zip keeps the game below a top folder, demo-game, which the paths in the game lack:
        // demo-game/program/ships/ships.c has to land on program/ships/ships.c. A gtest ASSERT
        // cannot stand in a constructor, hence EXPECT_TRUE.
        EXPECT_TRUE(
            writeArchive(zip, ArchiveFormat::Zip,
                         {file("demo-game/engine.exe", "MZ"),
                          file("demo-game/program/BuildSettings.h", demoHeader),
                          file("demo-game/program/ships/ships.c", "the build's ships"),
                          file("demo-game/program/quests/quests.c", "the build's quests")}));
        h.dir.write("game/program/ships/ships.c", "changed by the player");
        fs::remove(h.dir.path() / "game/program/quests/quests.c");
        // One line more than the zip's copy, so a repair that wrote over the settings would show
        // by its loss.
        h.dir.write("game/program/BuildSettings.h", demoHeader + "int mine;\r\n");
    }

    std::string game(const std::string& relative) const {
        return readBytes(h.dir.native("game/" + relative));
    }

    FormHarness h;
    std::string zip;
};

TEST_F(RepairForm, ShowsWhatWillChangeRepairsReportsAndUndoes) {
    ASSERT_TRUE(h.form->a4RepairGameFiles.enabled());
    ASSERT_TRUE(h.form->a4UndoLastRepair.enabled());
    // Yes asks for an archive, No for a folder, and Cancel ends the action. openAs then supplies
    // the source, and answer replies to the confirmation.
    h.dialogs.choose(Dialogs::Button::Yes);
    h.dialogs.openAs(zip);
    h.dialogs.answer(true);
    h.form->a4RepairGameFiles.execute();

    // The box lists every change and names the protected settings.
    ASSERT_EQ(h.dialogs.questions().size(), 1u);
    const std::string question = h.dialogs.questions()[0];
    EXPECT_NE(question.find("1 restored, 1 added, 1 kept"), std::string::npos) << question;
    EXPECT_NE(question.find(shown("kept program\\buildsettings.h")), std::string::npos) << question;
    EXPECT_NE(question.find(shown("added program\\quests\\quests.c")), std::string::npos)
        << question;
    EXPECT_NE(question.find(shown("restored program\\ships\\ships.c")), std::string::npos)
        << question;

    EXPECT_EQ(game("program/ships/ships.c"), "the build's ships");
    EXPECT_EQ(game("program/quests/quests.c"), "the build's quests");
    EXPECT_EQ(game("program/BuildSettings.h"), demoHeader + "int mine;\r\n");
    EXPECT_TRUE(h.dialogs.errors().empty());

    const Lines report = reportLines(h);
    // The counts add up to the three files the zip has below program; its engine.exe is in none of
    // them.
    EXPECT_TRUE(contains(report, "1 restored, 1 added, 1 kept, 0 unchanged, 0 bad in source"))
        << ::testing::PrintToString(report);
    EXPECT_TRUE(contains(report, "restored\tprogram\\ships\\ships.c"));
    EXPECT_EQ(h.form->PageControl.activeIndex(), h.form->PageControl.indexOf("ts4Report"));
    std::vector<std::string> saved;
    for (const auto& e : fs::directory_iterator(h.dir.path() / "game/reports")) {
        saved.push_back(e.path().filename().string());
    }
    ASSERT_EQ(saved.size(), 1u);
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(saved[0].rfind("repair-", 0), 0u);
    const Lines log = h.log();
    EXPECT_TRUE(contains(log, "       restored\tprogram\\ships\\ships.c"));
    EXPECT_TRUE(contains(log, "       added\tprogram\\quests\\quests.c"));
    EXPECT_TRUE(contains(log, "    repair: 1 restored, 1 added"));

    // Undo asks one question. It puts ships.c back as the player had it and removes quests.c,
    // which was not there before the repair; the kept settings are in no count.
    h.dialogs.answer(true);
    h.form->a4UndoLastRepair.execute();
    EXPECT_EQ(game("program/ships/ships.c"), "changed by the player");
    EXPECT_FALSE(fs::exists(h.dir.path() / "game/program/quests/quests.c"));
    EXPECT_TRUE(contains(reportLines(h), "1 put back, 1 removed, 0 left as they are"));
    EXPECT_TRUE(contains(h.log(), "    undo: 1 put back, 1 removed"));
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST_F(RepairForm, AnsweringNoOrCancellingChangesNothing) {
    const auto before = fs::last_write_time(h.dir.path() / "game/program/ships/ships.c");
    // Cancel at the first question, no source chosen, then No at the confirmation.
    h.dialogs.choose(Dialogs::Button::Cancel);
    h.form->a4RepairGameFiles.execute();
    h.dialogs.choose(Dialogs::Button::No);
    h.form->a4RepairGameFiles.execute();
    h.dialogs.choose(Dialogs::Button::Yes);
    h.dialogs.openAs(zip);
    h.dialogs.answer(false);
    h.form->a4RepairGameFiles.execute();
    // Only the third run gets as far as the confirmation; the first two end without a source.
    EXPECT_EQ(h.dialogs.questions().size(), 1u);
    EXPECT_EQ(game("program/ships/ships.c"), "changed by the player");
    // The text alone would not show a file rewritten with the same bytes, so the write time is
    // compared too.
    EXPECT_EQ(fs::last_write_time(h.dir.path() / "game/program/ships/ships.c"), before);
    EXPECT_FALSE(fs::exists(h.dir.path() / "game/backups"));
    EXPECT_FALSE(fs::exists(h.dir.path() / "game/reports"));
}

// The source is opened before anything is confirmed, so no answer is queued and no question may
// appear. Undo is enabled even without a repair and then gives an information, not an error.
TEST_F(RepairForm, ASourceThatCannotBeUsedIsAnErrorAndUndoWithoutARepairSaysSo) {
    h.dir.write("notes.txt", "no archive");
    h.dialogs.choose(Dialogs::Button::Yes);
    h.dialogs.openAs(h.dir.native("notes.txt"));
    h.form->a4RepairGameFiles.execute();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_NE(h.dialogs.errors()[0].find("not a readable archive"), std::string::npos);
    EXPECT_TRUE(h.dialogs.questions().empty());

    h.form->a4UndoLastRepair.execute();
    ASSERT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_NE(h.dialogs.informations()[0].find("no repair to undo"), std::string::npos);
}

// Here program lies directly in the chosen folder, with no top folder around it as in the zip.
TEST_F(RepairForm, AFolderCopyOfTheBuildServesAsWell) {
    h.dir.write("copy/program/ships/ships.c", "the build's ships");
    h.dialogs.choose(Dialogs::Button::No);
    h.dialogs.openAs(h.dir.native("copy"));
    h.dialogs.answer(true);
    h.form->a4RepairGameFiles.execute();
    EXPECT_EQ(game("program/ships/ships.c"), "the build's ships");
}

} // namespace

namespace {

// The checksum is worked out from the bytes, so the row agrees with a file that holds exactly
// these bytes.
std::string line(const std::string& path, const std::string& bytes) {
    return path + "\t" + hashes::checksumText(bytes) + "\t1\t1980.01.01 00:00:00\r\n";
}

// The table lists the settings with the player's extra line. The repair keeps that file, so only a
// table that agrees with it lets the last audit come out clean.
TEST_F(RepairForm, TheReportPageOffersARepairOnlyAfterAnAuditFoundFilesNotTheBuilds) {
    EXPECT_FALSE(h.form->a4RepairFromReport.enabled());
    // The table the player's game is audited against: the build's files.
    const std::string table = line("program\\buildsettings.h", demoHeader + "int mine;\r\n") +
                              line("program\\ships\\ships.c", "the build's ships") +
                              line("program\\quests\\quests.c", "the build's quests");
    h.form->m4Hashes.setText(table);
    h.form->a4AuditGameFiles.execute();
    EXPECT_TRUE(h.form->a4RepairFromReport.enabled());
    // The offer is the repair itself.
    h.dialogs.choose(Dialogs::Button::Yes);
    h.dialogs.openAs(zip);
    h.dialogs.answer(true);
    h.form->a4RepairFromReport.execute();
    EXPECT_EQ(game("program/ships/ships.c"), "the build's ships");
    // No audit has run since the repair: the repair itself withdraws the offer.
    EXPECT_FALSE(h.form->a4RepairFromReport.enabled());
    // A clean audit offers nothing.
    h.form->a4AuditGameFiles.execute();
    EXPECT_FALSE(h.form->a4RepairFromReport.enabled());
}

} // namespace
