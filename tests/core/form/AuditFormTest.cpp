/*
 * Audits a demo game's script tree against a hash table held in the form's hash pane. The fixture
 * writes files and matching table lines so that each outcome occurs: unchanged, changed, new,
 * missing and moved. The audit action compares the two, fills the report pane, saves the same
 * bytes under the game's reports folder and adds a summary to the protocol. Further tests cover
 * unusable table lines, a cancelled run and when the action is enabled.
 */
#include "hashes/FileChecksum.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "support/DemoGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// The checksum of the three bytes abc: same.c holds them and has to come out as unchanged.
constexpr const char* crcAbc = "73bb8c64";
constexpr const char* crcA = "6b9b9319";

std::string tableLine(const std::string& path, const std::string& checksum,
                      const std::string& date = "818900399") {
    // Four fields parted by tabs and ended by CR LF. The written-out time is fixed, and it is the
    // one the report shows as the date in the table.
    return path + "\t" + checksum + "\t" + date + "\t2004.06.15 13:45:30\r\n";
}

Lines paneLines(const Pane& pane) {
    Lines lines;
    for (const auto line : pane.lines()) {
        lines.emplace_back(line);
    }
    return lines;
}

// The demo game's script tree as the table knows it, then changed on disk.
class AuditForm : public ::testing::Test {
protected:
    AuditForm() {
        // The form is started first and the files are changed afterwards, which works because the
        // audit looks at the disk when it runs. Edited.c no longer matches its table line, added.c
        // has no line at all, and renamed.c is the file that old.c became.
        startOnDemoGame(h);
        h.dir.write("game/program/same.c", "abc");
        h.dir.write("game/program/Edited.c", "a");
        h.dir.write("game/program/added.c", "123456789");
        h.dir.write("game/program/sub/renamed.c", "abc abc");
        // The report prints the file's own local time, so it has to be fixed to a known value.
        setLocalMtime(h.dir.native("game/program/Edited.c"), 2024, 1, 2, 10, 0, 0);
    }

    std::string table() const {
        // Two of these lines match files on disk, edited.c differs and gone.c has no counterpart.
        // old.c is missing too, but its checksum is that of sub\renamed.c, so the missing and the
        // new path are joined into one move and counted neither as missing nor as new.
        return tableLine("program\\buildsettings.h", headerChecksum()) +
               tableLine("program\\same.c", crcAbc) + tableLine("program\\edited.c", crcAbc) +
               tableLine("program\\gone.c", crcA) + tableLine("program\\old.c", "ee00d1fb");
    }
    // The table's line of the header is the header's own: it stays unchanged.
    static std::string headerChecksum() { return hashes::checksumText(demoHeader); }

    FormHarness h;
};

TEST_F(AuditForm, SortsTheTreeShowsAndSavesTheResult) {
    const std::string text = table();
    h.form->m4Hashes.setText(text);
    // Filling the pane is enough to enable the action; the table need not come from a file.
    ASSERT_TRUE(h.form->a4AuditGameFiles.enabled());
    const std::size_t before = h.log().size();
    h.form->a4AuditGameFiles.execute();

    const std::string fileDate =
        "2024.01.02 10:00:00"; // the file's own, beside the table's date of the table line
    const Lines expected = {
        "Audit of the game files against the hash table",
        "2 unchanged, 1 changed, 1 new, 1 missing, 1 moved",
        "",
        "Changed (date in the table / date of the file):",
        "    program\\edited.c    2004.06.15 13:45:30 / " + fileDate,
        "",
        "New:",
        "    program\\added.c",
        "",
        "Missing:",
        "    program\\gone.c",
        "",
        "Moved (from / to):",
        "    program\\old.c -> program\\sub\\renamed.c",
    };
    // The paths are reported in lower case, as the table has them, although the file on disk is
    // Edited.c.
    EXPECT_EQ(paneLines(h.form->m4Report), expected);
    EXPECT_EQ(h.form->PageControl.activeIndex(), h.form->PageControl.indexOf("ts4Report"));
    const std::string saved = "reports\\audit-2004-12-13-14-05-09.txt";
    const Lines log = h.log();
    EXPECT_EQ(Lines(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
              (Lines{h.stamp() + "    audit game files", "       " + saved,
                     h.stamp() + "    audit: 2 unchanged, 1 changed, 1 new, 1 missing, 1 moved"}));
    EXPECT_EQ(readBytes(h.dir.native("game/reports/audit-2004-12-13-14-05-09.txt")),
              h.form->m4Report.savedBytes());
    // The table is only read.
    EXPECT_EQ(h.form->m4Hashes.text(), text);
}

TEST_F(AuditForm, BadTableLinesAreNamedInTheProtocol) {
    h.form->m4Hashes.setText(table() + "broken line\r\n" + tableLine("program\\SAME.c", crcA) +
                             tableLine("program\\same.c", crcA));
    const std::size_t before = h.log().size();
    h.form->a4AuditGameFiles.execute();
    const Lines log = h.log();
    const Lines added(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
    ASSERT_GE(added.size(), 3U);
    EXPECT_EQ(added[1], "    table line 6 is no hash line; left out");
    EXPECT_EQ(added[2], "    table line 7 repeats program\\same.c; the first line counts");
    EXPECT_EQ(added.size(), 5U) << "the repeated path is named once";
    EXPECT_EQ(paneLines(h.form->m4Report)[1], "2 unchanged, 1 changed, 1 new, 1 missing, 1 moved");
}

TEST_F(AuditForm, ACancelledAuditLeavesEverythingAsItWas) {
    h.form->m4Hashes.setText(table());
    h.form->m4Report.setText("the last report\r\n");
    const Lines log = h.log();
    // Stops the audit at its second progress update, after it has begun.
    h.progress.cancelAtUpdate(2);
    h.form->a4AuditGameFiles.execute();
    // The whole log is compared, so even the audit's opening line must be absent after a cancel.
    EXPECT_EQ(h.log(), log);
    EXPECT_EQ(h.form->m4Report.text(), "the last report\r\n");
    EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "game/reports"));
    // The progress display has to be closed on the cancelled path as well.
    EXPECT_EQ(h.progress.open, 0);
    EXPECT_EQ(h.progress.titles.back(), "Auditing the game files");
}

TEST(AuditFormState, EnabledWhenTheGameIsFoundAndATableIsLoaded) {
    FormHarness h;
    h.form->FormCreate();
    EXPECT_FALSE(h.form->a4AuditGameFiles.enabled()) << "no game";
    h.form->m4Hashes.setText(tableLine("program\\a.c", crcAbc));
    EXPECT_FALSE(h.form->a4AuditGameFiles.enabled()) << "a table, but no game";

    // A second, separate form is used because the first one has no game and would keep the action
    // disabled whatever its table.
    FormHarness g;
    startOnDemoGame(g);
    ASSERT_TRUE(g.form->GameFound());
    EXPECT_FALSE(g.form->a4AuditGameFiles.enabled()) << "a game, but no table";
    g.form->m4Hashes.setText(tableLine("program\\a.c", crcAbc));
    EXPECT_TRUE(g.form->a4AuditGameFiles.enabled());
    // Clearing the pane takes the table away again, so the state follows the pane in both
    // directions.
    g.form->m4Hashes.clear();
    EXPECT_FALSE(g.form->a4AuditGameFiles.enabled());
    // A table file beside the tool is loaded at start-up.
    g.dir.write("app/quorrel.crc", tableLine("program\\a.c", crcAbc));
    // Runs the start-up again on the same form, this time with a table file to find.
    g.form->FormCreate();
    EXPECT_TRUE(g.form->a4AuditGameFiles.enabled());
}

} // namespace
