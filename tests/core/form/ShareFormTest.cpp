/*
 * Builds one game with a saved error report, then drives the main form's sharing actions against
 * it and inspects what reaches the clipboard, the disk, the dialogs and the log. The fixture sets
 * the home variables first, makes the game inside that home, fills the error-log pane and analyses
 * it, so each test starts with a report in the report pane. The copy and export tests work from
 * what that pane holds at the moment of the action, while the last test adds a second report and
 * works on the saved files.
 */
#include "platform/Paths.h"
#include "support/FormHarness.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A game with an error log whose entries name one file, its report made, and the user's
// home the folder that holds the game, as a player's home holds their games.
class ShareForm : public ::testing::Test {
protected:
    void SetUp() override {
        game = harness.makeGame();
        harness.dir.write("game/program/a.c", "changed by the player");
        ASSERT_TRUE(platform::setCurrentDirectory(game));
        // The same entry stands twice on purpose: it becomes one error with a count of 2, which is
        // what the table row and the later "2x" in the comparison rest on.
        form().m4ErrorLog.setText("T - x: a.c; y: 12\r\nbad thing\r\n"
                                  "T - x: a.c; y: 12\r\nbad thing\r\n");
        analyse();
    }

    TMainForm& form() { return *harness.form; }
    void analyse() {
        form().guard([this] { form().a4AnalyseExecute(); });
    }

    // Must stay the first member: the two variables below take their value from its folder, and
    // members are initialised in the order of declaration.
    FormHarness harness;
    // Where the system keeps the user's home: the profile folder on Windows.
    ScopedEnv home{"HOME", harness.dir.native()};
    // Both variables are set on every platform, so the fixture needs no platform switch; the
    // expected text alone differs.
    ScopedEnv profile{"USERPROFILE", harness.dir.native()};
    std::string game;
};

TEST_F(ShareForm, CopyForAForumPutsTheReportOnTheClipboardWithTheHomeFolderLeftOut) {
    harness.dialogs.forget();
    form().guard([this] { form().a4CopyReportMarkdownExecute(); });
    form().guard([this] { form().a4CopyReportBBCodeExecute(); });
    ASSERT_EQ(harness.clipboard.texts.size(), 2U);
    const std::string& bbcode = harness.clipboard.texts[0];
    const std::string& markdown = harness.clipboard.texts[1];
    EXPECT_TRUE(harness.dialogs.shown().empty());
    EXPECT_NE(markdown.find("- **Date:** 2004-12-13 14:05:09\r\n"), std::string::npos);
#ifdef _WIN32
    // Markdown reads a backslash as an escape, so the path separator is doubled in the copied
    // text, and elsewhere the tilde gets a backslash before it. BBCode needs neither, hence the
    // two spellings of one folder.
    const std::string markdownFolder = "%USERPROFILE%\\\\game";
    const std::string folder = "%USERPROFILE%\\game";
#else
    const std::string markdownFolder = "\\~/game";
    const std::string folder = "~/game";
#endif
    EXPECT_NE(markdown.find("- **Game folder:** " + markdownFolder + "\r\n"), std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("| 2 | **NEWER**"), std::string::npos) << markdown;
    EXPECT_NE(bbcode.find("Game folder : " + folder + "\r\n"), std::string::npos) << bbcode;
    // The shortened folder could appear next to a full path somewhere else in the text, so the
    // home path is looked for in the whole of both copies.
    EXPECT_EQ(markdown.find(harness.dir.native()), std::string::npos);
    EXPECT_EQ(bbcode.find(harness.dir.native()), std::string::npos);
    EXPECT_EQ(harness.log().back(),
              harness.stamp() + "    Report copied for a forum post (BBCode)");
}

TEST_F(ShareForm, ThePageIsSharedAsItStandsWhenItShowsAnAudit) {
    // The text ends with a line break, so the closing fence can follow it directly in the expected
    // block.
    const std::string audit = "changed\tprogram\\a.c\r\n0 unchanged, 1 changed, 0 new\r\n";
    form().m4Report.setText(audit);
    form().guard([this] { form().a4CopyReportMarkdownExecute(); });
    ASSERT_EQ(harness.clipboard.texts.size(), 1U);
    EXPECT_NE(harness.clipboard.texts[0].find("```text\r\n" + audit + "```"), std::string::npos)
        << harness.clipboard.texts[0];
    // An audit has no error entries; had it been taken for a report, the copy could claim that the
    // game has no errors.
    EXPECT_EQ(harness.clipboard.texts[0].find("No errors"), std::string::npos);
}

TEST_F(ShareForm, WithoutAReportNothingIsCopiedAndThePlayerIsTold) {
    // The report made in the set-up still lies on disk, so the emptied pane is what decides that
    // there is nothing to share.
    form().m4Report.setText("");
    harness.dialogs.forget();
    form().guard([this] { form().a4CopyReportMarkdownExecute(); });
    form().guard([this] { form().a4ExportReportHtmlExecute(); });
    EXPECT_TRUE(harness.clipboard.texts.empty());
    // One message for each of the two actions; the export gives its own before it asks for a file
    // name.
    EXPECT_EQ(harness.dialogs.informations().size(), 2U);
    EXPECT_TRUE(harness.dialogs.texts(ScriptedDialogs::Shown::Kind::SaveFile).empty());
}

TEST_F(ShareForm, ExportWritesOneHtmlFileWhereThePlayerChooses) {
    const std::string target = harness.dir.tool("shared.html");
    harness.dialogs.saveAs(target);
    harness.dialogs.forget();
    form().guard([this] { form().a4ExportReportHtmlExecute(); });
    const auto suggested = harness.dialogs.texts(ScriptedDialogs::Shown::Kind::SaveFile);
    ASSERT_EQ(suggested.size(), 1U);
    // The suggestion follows the report's own time and folder, while the file goes to the chosen
    // target.
    EXPECT_EQ(suggested[0], game + "\\reports\\2004-12-13-14-05-09.html");
    const std::string page = platform::readFile(target);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
    EXPECT_NE(page.find("<tr class=\"newer\">"), std::string::npos);
    EXPECT_EQ(harness.log().back(), harness.stamp() + "    Report exported as " + target);
    EXPECT_TRUE(harness.dialogs.errors().empty());
}

TEST_F(ShareForm, SavedReportsAreListedOpenedComparedAndDeleted) {
    // A second report of the same second, after the error log changed.
    form().m4ErrorLog.setText("T - x: b.c; y: 1\r\nother thing\r\n");
    analyse();
    const std::vector<report::SavedReport> reports = form().savedReports();
    ASSERT_EQ(reports.size(), 2U);
    // Both reports carry the same time, so the sequence number tells them apart, and the newer one
    // is listed first.
    EXPECT_EQ(reports[0].sequence, 2);
    EXPECT_EQ(reports[0].errors, 1U);
    // Counts occurrences, not different errors: the first log holds one error twice.
    EXPECT_EQ(reports[1].errors, 2U);

    // The two reports share no error, so one is new, one is gone, and no count can have changed.
    EXPECT_EQ(form().compareWithEarlierReport(reports[0].path),
              "Compared with the report of 2004-12-13 14:05:09:\r\n"
              "New errors: 1\r\n"
              "  + program\\b.c (1): other thing - 1x\r\n"
              "Gone errors: 1\r\n"
              "  - program\\a.c (12): bad thing - 2x\r\n"
              "Changed counts: 0\r\n");
    EXPECT_EQ(form().compareWithEarlierReport(reports[1].path),
              "There is no earlier report of this game to compare with.\r\n");

    ASSERT_TRUE(form().openSavedReport(reports[1].path));
    EXPECT_EQ(form().m4Report.text(), platform::readFile(reports[1].path));
    EXPECT_EQ(form().lastReportPath(), reports[1].path);

    // Deleting asks first. With No the call returns false and the file stays; the same call with
    // Yes removes it, which leaves one of the two reports.
    harness.dialogs.answer(false);
    EXPECT_FALSE(form().deleteSavedReport(reports[0].path));
    EXPECT_TRUE(platform::fileExists(reports[0].path));
    harness.dialogs.answer(true);
    EXPECT_TRUE(form().deleteSavedReport(reports[0].path));
    EXPECT_FALSE(platform::fileExists(reports[0].path));
    EXPECT_EQ(form().savedReports().size(), 1U);
}

} // namespace
