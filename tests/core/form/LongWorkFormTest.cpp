/*
 * Runs the form's long operations, the two hash scans and the error report, and checks the
 * progress they tell and what a cancel leaves behind. The fixture prepares known tables, panes and
 * two small file trees, and Snapshot holds the files and panes so that the state before and after
 * can be compared in one step. A cancelled scan may add one protocol line and nothing else; a
 * cancelled report may add nothing. The point of cancelling has to be set on the harness's
 * progress before the operation starts, and recorded updates are cleared between runs on the same
 * form.
 */
#include "platform/Paths.h"
#include "support/DemoGame.h"
#include "support/FormHarness.h"
#include "util/_4files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Everything a cancelled operation must leave as it was.
struct Snapshot {
    std::string table;
    std::string referenceCopy;
    std::string logFile;
    std::string hashesPane;
    std::string protocolPane;
    std::string reportPane;
    // Compares member by member, so a new field takes part at once, but snapshot() must then fill
    // it at the same position.
    bool operator==(const Snapshot&) const = default;
};

class LongWorkForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are there before start-up, which loads the hash pane from its file.
        h.dir.write("app/quorrel.crc", "old\ttable\r\n");
        h.dir.write("app/quorrel.crc_org", "old\treference\r\n");
        startOnDemoGame(h);
        // With the BuildSettings.h of the demo game, program now holds 4 files in 3 folders; Build
        // holds 2 files. The counts in the tests below rest on these numbers.
        h.dir.write("game/program/Test.txt", "123456789");
        h.dir.write("game/program/Ships/Ships.c", "abc");
        h.dir.write("game/program/Ships/Sails/Sail.c", "sail");
        h.dir.write("Build/Program/Ships/Ships.c", "abc");
        h.dir.write("Build/Readme.txt", "a");
        ASSERT_EQ(h.form->m4Hashes.text(), "old\ttable\r\n");
        // A known text, so that a cancelled report that cleared or replaced the pane would show
        // up.
        h.form->m4Report.setText("earlier report\r\n");
    }

    Snapshot snapshot() const {
        return {readBytes(h.dir.native("app/quorrel.crc")),
                readBytes(h.dir.native("app/quorrel.crc_org")),
                readBytes(h.dir.native("app/Quorrel.log")),
                h.form->m4Hashes.text(),
                h.form->m4Log.text(),
                h.form->m4Report.text()};
    }

    void generateLocal() {
        // The scan asks for confirmation before it starts, so the Yes has to be waiting.
        h.dialogs.answer(true);
        h.form->guard([this] { h.form->a4GenerateLocalHashtableExecute(); });
    }
    void generateBuild() {
        // The build scan takes its folder from this tree, which must point at Build before the
        // scan runs.
        h.form->stv4Codebase.pointAt(h.dir.tool("Build"));
        h.dialogs.answer(true);
        h.form->guard([this] { h.form->a4GenerateBuildHashTableExecute(); });
    }

    // GoogleTest builds a new fixture for each test, so nothing carries over between tests, but
    // the rows of a loop inside one test share this form.
    FormHarness h;
};

TEST_F(LongWorkForm, LocalScanWalksOnceAndReportsEachFileWithItsFolder) {
    generateLocal();
    ASSERT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.progress.titles, std::vector<std::string>{"Generating hash values"});
    EXPECT_EQ(h.progress.open, 0);
    // program holds BuildSettings.h and the three files above: one update for each, as it
    // is hashed, and none before.
    const auto& updates = h.progress.updates;
    // Fatal on purpose: the loop below indexes 4 updates.
    ASSERT_EQ(updates.size(), 4u);
    // A set, so the test does not depend on the order in which the folders are visited.
    std::set<std::string> folders;
    for (std::size_t i = 0; i < 4; ++i) {
        // An update follows the hashing of its file, so done runs 1, 2, 3, 4 and never reports 0.
        EXPECT_EQ(updates[i].done, i + 1);
        folders.insert(updates[i].folder);
    }
    EXPECT_EQ(folders,
              (std::set<std::string>{"program", "program\\Ships", "program\\Ships\\Sails"}));
    EXPECT_EQ(h.form->m4Hashes.lineCount(), 4u);
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc")), h.form->m4Hashes.text());
}

TEST_F(LongWorkForm, ScanEstimatesItsTotalFromWhatItKnowsAndShowsNoneOncePastIt) {
    struct Case {
        const char* name;
        const char* table; // the hash pane before the scan
        bool scannedBefore;
        std::vector<std::size_t> totals; // told with files 1 to 4; 0: not known
    };
    // An estimate holds until more files are done than it foresaw: with a table of 3 lines, files
    // 1 to 3 are told a total of 3 and file 4 gets 0. The count of an earlier scan, 4 here, takes
    // precedence over the single line in the table.
    const Case cases[] = {
        {"no table, no earlier scan: not known", "", false, {0, 0, 0, 0}},
        {"a table of 3 lines, then past it", "a\r\nb\r\nc\r\n", false, {3, 3, 3, 0}},
        {"a table of 6 lines, never reached",
         "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n",
         false,
         {6, 6, 6, 6}},
        {"the earlier scan's count before the table's", "a\r\n", true, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each row, since a scan's count is remembered and would become the
        // estimate of the next row.
        FormHarness fresh;
        startOnDemoGame(fresh);
        fresh.dir.write("game/program/Test.txt", "123456789");
        fresh.dir.write("game/program/Ships/Ships.c", "abc");
        fresh.dir.write("game/program/Ships/Sails/Sail.c", "sail");
        if (c.scannedBefore) {
            fresh.dialogs.answer(true);
            fresh.form->guard([&] { fresh.form->a4GenerateLocalHashtableExecute(); });
        }
        // Set after the earlier scan, which fills this pane with its own result.
        fresh.form->m4Hashes.setText(c.table);
        // Drops the earlier scan's updates, so the totals gathered below come from the second scan
        // alone.
        fresh.progress.updates.clear();
        fresh.dialogs.answer(true);
        fresh.form->guard([&] { fresh.form->a4GenerateLocalHashtableExecute(); });
        ASSERT_TRUE(fresh.dialogs.errors().empty());
        std::vector<std::size_t> totals;
        for (const auto& update : fresh.progress.updates) {
            totals.push_back(update.total);
        }
        EXPECT_EQ(totals, c.totals);
    }
}

TEST_F(LongWorkForm, CancelledScanLeavesEveryFileAndPaneAsBefore) {
    struct Case {
        const char* name;
        bool build;
        std::size_t cancelAt;
    };
    // Local: 4 files, an update as each is hashed. Build: 2 files.
    const Case cases[] = {
        {"local, first file hashed", false, 1}, {"local, third file hashed", false, 3},
        {"local, last file hashed", false, 4},  {"build, first file hashed", true, 1},
        {"build, last file hashed", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.progress.updates.clear();
        h.progress.cancelAtUpdate(c.cancelAt);
        // Taken anew for each row, because the previous row's cancel has already added a line to
        // the protocol.
        const Snapshot before = snapshot();
        const std::size_t questions = h.dialogs.questions().size();
        c.build ? generateBuild() : generateLocal();
        EXPECT_EQ(h.progress.updates.size(), c.cancelAt) << "the work stops at the cancel";
        // Everything as before, but for the one protocol line that says the scan was cancelled.
        const std::string cancelled =
            h.stamp() + "    hash scan cancelled; the hash table is unchanged\r\n";
        Snapshot expected = before;
        expected.logFile += cancelled;
        expected.protocolPane += cancelled;
        EXPECT_TRUE(snapshot() == expected);
        EXPECT_TRUE(h.dialogs.errors().empty());
        // The one added question is the confirmation before the scan.
        EXPECT_EQ(h.dialogs.questions().size(), questions + 1) << "no box after the cancel";
        EXPECT_EQ(h.progress.open, 0);
    }
}

TEST_F(LongWorkForm, ScanThatIsNotCancelledWritesBothTables) {
    // Zero stands for no cancel, as updates are counted from 1.
    h.progress.cancelAtUpdate(0);
    generateBuild();
    ASSERT_TRUE(h.dialogs.errors().empty());
    const std::string table = readBytes(h.dir.native("app/quorrel.crc"));
    EXPECT_EQ(h.form->m4Hashes.lineCount(), 2u);
    EXPECT_EQ(table, h.form->m4Hashes.text());
    // A build scan also replaces the reference copy, with the same bytes as the table.
    EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc_org")), table);
    EXPECT_EQ(h.progress.titles, std::vector<std::string>{"Generating build hash values"});
}

class LongReportForm : public LongWorkForm {
protected:
    void SetUp() override {
        // Has to come first: it creates the game folder that the next line makes current.
        LongWorkForm::SetUp();
        ASSERT_TRUE(platform::setCurrentDirectory(h.dir.tool("game")));
        // Two errors, each a heading that names its file and a line of text, which is why the
        // report gives two updates.
        h.form->m4ErrorLog.setText("T - x: Ships\\Ships.c; y: 1\r\nfirst\r\n"
                                   "T - x: Test.txt; y: 2\r\nsecond\r\n");
    }
    void analyse() {
        h.form->guard([this] { h.form->a4AnalyseExecute(); });
    }
    bool reportSaved() const {
        // Both paths are relative, so they depend on the current directory chosen in SetUp.
        return platform::directoryExists("reports") &&
               platform::fileExists("reports\\2004-12-13-14-05-09.txt");
    }
};

TEST_F(LongReportForm, ReportTellsEachErrorsFile) {
    analyse();
    ASSERT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.progress.titles, std::vector<std::string>{"Generating report"});
    ASSERT_EQ(h.progress.updates.size(), 2u);
    // Here done counts the errors finished before the update, so it runs 0, 1, unlike the scans,
    // which start at 1.
    EXPECT_EQ(h.progress.updates[0].done, 0u);
    EXPECT_EQ(h.progress.updates[1].done, 1u);
    EXPECT_EQ(h.progress.updates[1].total, 2u);
    EXPECT_TRUE(reportSaved());
    EXPECT_NE(h.form->m4Report.text(), "earlier report\r\n");
}

TEST_F(LongReportForm, CancelledReportLeavesPanesAndFilesAsBefore) {
    for (const std::size_t cancelAt : {1u, 2u}) {
        SCOPED_TRACE(cancelAt);
        h.progress.updates.clear();
        h.progress.cancelAtUpdate(cancelAt);
        const Snapshot before = snapshot();
        analyse();
        EXPECT_EQ(h.progress.updates.size(), cancelAt);
        // Stricter than for the scans: not even a protocol line may be added.
        EXPECT_TRUE(snapshot() == before);
        EXPECT_FALSE(reportSaved());
        EXPECT_TRUE(h.dialogs.errors().empty());
        EXPECT_EQ(h.progress.open, 0);
    }
}

} // namespace
