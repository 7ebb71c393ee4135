/*
 * Runs the form's error report on a small game folder and compares the pane, the saved file and
 * the protocol with texts written out in full. A test fills the hash table and the log panes,
 * calls analyse, and then reads the results. The report counts equal entries of the error log,
 * compares the file each one names with its row in the hash table, and appends the three logs. The
 * helpers at the top build table rows and expected report texts with the same line ends the report
 * uses. Further tests cover reports that fail half-way, names already taken, and the command line,
 * which has to give the same bytes as the window.
 */
#include "cli/ReportCommand.h"
#include "platform/Paths.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "support/FormHarness.h"
#include "support/PackedDate.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The rule of 59 dashes that opens a heading or an error block in the expected reports.
const std::string sep = std::string(59, '-');

// One row of the hash table, its fields parted by tabs. The date is the packed number in decimal;
// the report prints its dates from this number, so tests may put any word, such as "t", in the
// text field.
std::string tableLine(const std::string& path, const std::string& checksum, std::int32_t date,
                      const std::string& text) {
    return path + "\t" + checksum + "\t" + std::to_string(date) + "\t" + text + "\r\n";
}

// Ends every text with a line break, the last one too, so results can be joined with + and no
// break goes missing between them. An empty list gives an empty string.
std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t + "\r\n";
    }
    return out;
}

// The tail of a finished report. Each log is put in as it is and gets one more line break, so a
// log that already ends in one leaves a blank line: "c1\r\nc2\r\n" gives c1, c2 and an empty line,
// and an empty log gives just the empty line.
std::string logSections(const std::string& error, const std::string& compile,
                        const std::string& system) {
    return lines({sep, "Error.log", sep}) + error + "\r\n" + lines({sep, "Compile.log", sep}) +
           compile + "\r\n" + lines({sep, "System.log", sep}) + system + "\r\n";
}

// A game directory that is the current directory, with the form's panes ready for a report.
class ReportForm : public ::testing::Test {
protected:
    // The report looks for program and reports relative to the current directory, so this has to
    // happen before analyse. The current directory belongs to the whole process, not to this
    // fixture.
    void SetUp() override {
        game = harness.makeGame();
        ASSERT_TRUE(platform::setCurrentDirectory(game));
    }

    TMainForm& form() { return *harness.form; }
    // Forgets earlier boxes first, so that errors() afterwards holds only what this run raised. A
    // report that fails shows up there as a box, and the test goes on to look at what was left
    // behind.
    void analyse() {
        harness.dialogs.forget();
        form().guard([this] { form().a4AnalyseExecute(); });
    }
    // The name is the report's time to the second, which under the harness is 2004-12-13 14:05:09.
    // A second report in the same test gets another name.
    std::string reportFile() const {
        return harness.dir.native("game/reports/2004-12-13-14-05-09.txt");
    }

    FormHarness harness;
    std::string game;
};

// The local file is from January 2005 and the table's row from June 2004, so the status is newer
// and both dates and both checksums are listed.
TEST_F(ReportForm, NewerLocalFileGetsDatesAndChecksumsAndTheReportIsSavedAndShown) {
    const std::string file = harness.dir.write("game/program/a/b.c", "123456789");
    setLocalMtime(file, 2005, 1, 2, 3, 4, 6);
    form().m4Hashes.setText(tableLine("program\\a\\b.c", "73bb8c64",
                                      packed(2004, 6, 15, 13, 45, 30), "2004.06.15 13:45:30"));
    const std::string entry = "T - x: a\\b.c; y: 12\r\nmessage\r\n";
    form().m4ErrorLog.setText(entry + entry + entry);
    form().m4CompileLog.setText("compiled");
    form().m4SystemLog.setText("");
    // The protocol already has lines from the start, so the new ones are found by their distance
    // from this count.
    const std::size_t protocolBefore = harness.log().size();

    analyse();

    EXPECT_TRUE(harness.dialogs.errors().empty());
    const std::string expected =
        lines({sep, "Error summary", sep, "File ....: program\\a\\b.c", "Line ....: 12",
               "Type ....: T", "Error ...: message", "Count ...: 3",
               "Status ..: File is newer as the file from build",
               "           Local file : 2005.01.02 03:04:06",
               "           Build file : 2004.06.15 13:45:30", "           Local CRC  : 181989fc",
               "           Build CRC  : 73bb8c64"}) +
        logSections(entry + entry + entry, "compiled", "");
    EXPECT_EQ(form().m4Report.text(), expected);
    EXPECT_EQ(readBytes(reportFile()), expected);
    EXPECT_EQ(form().PageControl.activeIndex(), form().PageControl.indexOf("ts4Report"));
    const auto log = harness.log();
    // An exact count, so a warning or a doubled line would fail here as well. The line with the
    // file name is the one without a time stamp.
    ASSERT_EQ(log.size(), protocolBefore + 4);
    EXPECT_EQ(log[protocolBefore], harness.stamp() + " Generating report now ...");
    EXPECT_EQ(log[protocolBefore + 1], harness.stamp() + "    Saving report ...");
    EXPECT_EQ(log[protocolBefore + 2], "       reports\\2004-12-13-14-05-09.txt");
    EXPECT_EQ(log[protocolBefore + 3], harness.stamp() + " Report generated and saved");
}

// Goes through the outcomes with the table's date fixed at June 2004. An equal date gives
// unchanged, with no dates or checksums listed. An earlier one gives older, a file that is only
// local counts as newer, and a file that is not there is missing, whether the table has it or not.
// The empty old.c gets a blank local checksum, and a file without a row gets 00000000 for the
// build's.
TEST_F(ReportForm, DatesDecideTheBlockAndMissingSidesAreNamed) {
    const std::int32_t june = packed(2004, 6, 15, 13, 45, 30);
    setLocalMtime(harness.dir.write("game/program/same.c", "x"), 2004, 6, 15, 13, 45, 30);
    setLocalMtime(harness.dir.write("game/program/old.c", ""), 2003, 1, 1, 0, 0, 0);
    setLocalMtime(harness.dir.write("game/program/local.c", "abc"), 2004, 6, 15, 13, 45, 30);
    form().m4Hashes.setText(tableLine("program\\same.c", "11111111", june, "t") +
                            tableLine("program\\old.c", "22222222", june, "t") +
                            tableLine("program\\gone.c", "33333333", june, "t"));
    // Counts 5, 4, 3, 2, 1 fix the order of the blocks.
    std::string log;
    const char* files[] = {"same.c", "old.c", "gone.c", "local.c", "nowhere.c"};
    for (int k = 0; k < 5; ++k) {
        // File k gets 5 - k equal entries: same.c at k = 0 gets five, nowhere.c at k = 4 gets one.
        // The report lists the highest count first.
        for (int n = 0; n < 5 - k; ++n) {
            log += std::string("E - f: ") + files[k] + "; l: 1\r\nm\r\n";
        }
    }
    form().m4ErrorLog.setText(log);

    analyse();

    const std::string expectedBlocks = lines({sep,
                                              "File ....: program\\same.c",
                                              "Line ....: 1",
                                              "Type ....: E",
                                              "Error ...: m",
                                              "Count ...: 5",
                                              "Status ..: File is unchanged",
                                              sep,
                                              "File ....: program\\old.c",
                                              "Line ....: 1",
                                              "Type ....: E",
                                              "Error ...: m",
                                              "Count ...: 4",
                                              "Status ..: File is older as the file from build",
                                              "           Local file : 2003.01.01 00:00:00",
                                              "           Build file : 2004.06.15 13:45:30",
                                              "           Local CRC  : ",
                                              "           Build CRC  : 22222222",
                                              sep,
                                              "File ....: program\\gone.c",
                                              "Line ....: 1",
                                              "Type ....: E",
                                              "Error ...: m",
                                              "Count ...: 3",
                                              "Status ..: File is missing",
                                              "           Local file : no local file",
                                              "           Build file : 2004.06.15 13:45:30",
                                              "           Local CRC  : ",
                                              "           Build CRC  : 33333333",
                                              sep,
                                              "File ....: program\\local.c",
                                              "Line ....: 1",
                                              "Type ....: E",
                                              "Error ...: m",
                                              "Count ...: 2",
                                              "Status ..: File is newer as the file from build",
                                              "           Local file : 2004.06.15 13:45:30",
                                              "           Build file : not in hash table",
                                              "           Local CRC  : 73bb8c64",
                                              "           Build CRC  : 00000000",
                                              sep,
                                              "File ....: program\\nowhere.c",
                                              "Line ....: 1",
                                              "Type ....: E",
                                              "Error ...: m",
                                              "Count ...: 1",
                                              "Status ..: File is missing",
                                              "           Local file : no local file",
                                              "           Build file : not in hash table",
                                              "           Local CRC  : ",
                                              "           Build CRC  : 00000000"});
    EXPECT_EQ(form().m4Report.text(),
              lines({sep, "Error summary"}) + expectedBlocks + logSections(log, "", ""));
}

// Seen from the game folder, program\..\..\secret.c leads to the file written here, which does
// exist. Its date is later than the table's, so reading it would give the status newer and a local
// checksum; the report must show neither.
TEST_F(ReportForm, FilesOutsideTheGameDirectoryAreNeverRead) {
    const std::string outside = harness.dir.write("secret.c", "123456789");
    setLocalMtime(outside, 2005, 1, 2, 3, 4, 6);
    form().m4Hashes.setText(
        tableLine("program\\..\\..\\secret.c", "44444444", packed(2004, 6, 15, 13, 45, 30), "t"));
    form().m4ErrorLog.setText("E - f: ..\\..\\secret.c; l: 9\r\nm\r\n");

    analyse();

    const auto lines = form().m4Report.lines();
    // Three heading lines, at 0 to 2, and ten lines of the block, at 3 to 12, make 13. The table
    // has a row, so no note about an empty table pushes these places down by one.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[3], "File ....: program\\..\\..\\secret.c");
    EXPECT_EQ(lines[8], "Status ..: File is older as the file from build");
    EXPECT_EQ(lines[9], "           Local file : no local file");
    EXPECT_EQ(lines[11], "           Local CRC  : ");
}

// The summary's heading has no closing rule of its own: the rule that opens the next part closes
// it, here the one above Error.log.
TEST_F(ReportForm, EmptyErrorLogGivesTheHeadingAndTheThreeLogs) {
    form().m4CompileLog.setText("c1\r\nc2\r\n");
    form().m4SystemLog.setText("s");
    analyse();
    EXPECT_EQ(form().m4Report.text(),
              lines({sep, "Error summary"}) + logSections("", "c1\r\nc2\r\n", "s"));
    EXPECT_EQ(readBytes(reportFile()), form().m4Report.text());
}

// good.c has two entries and bad.c one, so the block of good.c is finished before the date of
// bad.c fails to convert. That block stays in the pane, while nothing of bad.c and none of the
// three logs follow it.
TEST_F(ReportForm, ConversionErrorKeepsTheReportSoFarAndSavesNothing) {
    form().m4Hashes.setText("program\\bad.c\t55555555\tnot-a-date\tt\r\n");
    form().m4ErrorLog.setText("E - f: good.c; l: 1\r\nm\r\nE - f: good.c; l: 1\r\nm\r\n"
                              "E - f: bad.c; l: 2\r\nm\r\n");
    const std::size_t protocolBefore = harness.log().size();

    analyse();

    ASSERT_EQ(harness.dialogs.errors().size(), 1u);
    EXPECT_NE(harness.dialogs.errors()[0].find("not-a-date"), std::string::npos);
    EXPECT_EQ(
        form().m4Report.text(),
        lines({sep, "Error summary", sep, "File ....: program\\good.c", "Line ....: 1",
               "Type ....: E", "Error ...: m", "Count ...: 2", "Status ..: File is missing",
               "           Local file : no local file", "           Build file : not in hash table",
               "           Local CRC  : ", "           Build CRC  : 00000000"}));
    // A relative name, looked up in the game folder that SetUp made current. The folder for
    // reports is not created before the report is complete.
    EXPECT_FALSE(platform::entryExists("reports"));
    const auto log = harness.log();
    // Just the opening line was added: the run stopped before it came to saving.
    ASSERT_EQ(log.size(), protocolBefore + 1);
    EXPECT_EQ(log.back(), harness.stamp() + " Generating report now ...");
    EXPECT_NE(form().PageControl.activeIndex(), form().PageControl.indexOf("ts4Report"));
}

// Here the report itself is complete, with its three logs, and only the saving fails. The pane
// keeps the whole text, but the form does not turn to the report page.
TEST_F(ReportForm, ReportsBeingAFileFailsTheSaveAndKeepsThePane) {
    harness.dir.write("game/reports", "not a directory");
    form().m4ErrorLog.setText("E - f: a.c; l: 1\r\nm\r\n");

    analyse();

    // The box names the file in the way.
    EXPECT_EQ(harness.dialogs.errors(),
              std::vector<std::string>{
                  "Cannot create file " + shown("reports\\2004-12-13-14-05-09.txt") +
                  "\r\n\r\nThe path leads through " + shown(harness.dir.tool("game/reports")) +
                  ", which is a file, not a folder. Move that file away or choose another "
                  "place, and try again."});
    // The table is empty: the note says so above the entries.
    EXPECT_EQ(
        form().m4Report.text(),
        lines({sep, "Error summary", std::string(report::emptyTableNote), sep,
               "File ....: program\\a.c", "Line ....: 1", "Type ....: E", "Error ...: m",
               "Count ...: 1", "Status ..: File is missing",
               "           Local file : no local file", "           Build file : not in hash table",
               "           Local CRC  : ", "           Build CRC  : 00000000"}) +
            logSections("E - f: a.c; l: 1\r\nm\r\n", "", ""));
    EXPECT_EQ(readBytes(harness.dir.native("game/reports")), "not a directory");
    EXPECT_NE(form().PageControl.activeIndex(), form().PageControl.indexOf("ts4Report"));
    // The name goes into the protocol before the file is created, so it is the last line when
    // creating fails, and no line says that the report was saved.
    EXPECT_EQ(harness.log().back(), "       reports\\2004-12-13-14-05-09.txt");
}

TEST_F(ReportForm, TwoReportsInOneSecondKeepBothFiles) {
    form().m4ErrorLog.setText("first\r\n");
    analyse();
    const std::string first = form().m4Report.text();
    form().m4ErrorLog.setText("second\r\n");
    analyse();
    EXPECT_TRUE(harness.dialogs.errors().empty());
    // The first report is never written over: the second takes the next free name.
    EXPECT_EQ(readBytes(reportFile()), first);
    EXPECT_EQ(readBytes(harness.dir.native("game/reports/2004-12-13-14-05-09 (2).txt")),
              form().m4Report.text());
    // A line without the usual marks still makes an entry, with the whole line as its type.
    EXPECT_NE(form().m4Report.text().find("Type ....: second"), std::string::npos);
    // The last line says that the report was saved, so the file name is the one before it.
    EXPECT_EQ(harness.log().end()[-2], "       reports\\2004-12-13-14-05-09 (2).txt");
}

// A record is count, type, file, line and message, parted by tabs. The count is filled up to four
// digits so that sorting as text also sorts by number: "0002" comes before "0010", whereas "2"
// would come after "10". The entry of type B occurs once and so stands before A, which occurs
// twice.
TEST_F(ReportForm, SummariseErrorLogGivesRecordTextsInAscendingOrder) {
    form().m4ErrorLog.setText("B - f: b.c; l: 2\r\nn\r\nA - f: a.c; l: 1\r\nm\r\n"
                              "A - f: a.c; l: 1\r\nm\r\n");
    EXPECT_EQ(
        form().SummariseErrorLog(),
        (std::vector<std::string>{"0001\tB\tprogram\\b.c\t2\tn", "0002\tA\tprogram\\a.c\t1\tm"}));
}

// Both ways start from the same table and the same log files. The game holds one file newer than
// its row and one with an equal date, and the log also names a file found only in the table and
// one found nowhere, so the compared text contains each kind of block.
TEST_F(ReportForm, CommandLineWritesTheBytesTheWindowSaves) {
    setLocalMtime(harness.dir.write("game/program/a/b.c", "123456789"), 2005, 1, 2, 3, 4, 6);
    setLocalMtime(harness.dir.write("game/program/c.c", "c"), 2004, 6, 15, 13, 45, 30);
    const std::string table =
        tableLine("program\\a\\b.c", "73bb8c64", packed(2004, 6, 15, 13, 45, 30), "t") +
        tableLine("program\\c.c", "6b9b9319", packed(2004, 6, 15, 13, 45, 30), "t") +
        tableLine("program\\gone.c", "33333333", packed(2004, 6, 15, 13, 45, 30), "t");
    harness.dir.write("table.crc", table);
    using namespace std::string_literals;
    // The s suffix keeps the zero byte in the text; as a plain literal it would end there. The
    // first entry has a bare line feed after 12 and its repeat has a full line break, yet both
    // must count as one error.
    harness.dir.write("game/error.log",
                      "T - x: a\\b.c; y: 12\nmessage\r\nU - x: c.c; y: 1\r\n"
                      "\xe4\0\xff\r\nT - x: a\\b.c; y: 12\r\nmessage\r\n"
                      "G - x: gone.c; y: 3\r\nm\r\nN - x: none.c; y: 4\r\nm\r\n"s);
    harness.dir.write("game/compile.log", "compile\r\n");
    harness.dir.write("game/system.log", "system");

    form().m4Hashes.setText(table);
    // Brings the three log files from the game folder into the panes, so it has to come before
    // analyse, which reports what the panes hold.
    form().guard([this] { form().LoadLogFiles(); });
    analyse();
    const std::string window = readBytes(reportFile());
    // Makes sure that the two differently broken entries were joined; otherwise the comparison
    // below could agree on a report that lacks this case.
    ASSERT_NE(window.find("Count ...: 2"), std::string::npos);
    // Files the game does not hold, whether the table has them or not.
    ASSERT_NE(window.find("File ....: program\\gone.c\r\nLine ....: 3\r\nType ....: G\r\n"
                          "Error ...: m\r\nCount ...: 1\r\nStatus ..: File is missing\r\n"
                          "           Local file : no local file\r\n"),
              std::string::npos);
    ASSERT_NE(window.find("Status ..: File is missing\r\n"
                          "           Local file : no local file\r\n"
                          "           Build file : not in hash table\r\n"
                          "           Local CRC  : \r\n"
                          "           Build CRC  : 00000000\r\n"),
              std::string::npos);

    std::ostringstream out;
    std::ostringstream err;
    const int code = runReportCommand(
        {"--game", harness.dir.native("game"), "--table", harness.dir.native("table.crc")}, out,
        err, platform::LocaleFormat{});
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(out.str(), window);
    // The command line saves nothing.
    const auto reports = std::filesystem::directory_iterator(harness.dir.native("game/reports"));
    EXPECT_EQ(std::distance(reports, std::filesystem::directory_iterator()), 1);
}

TEST_F(ReportForm, AnEmptyTableIsNamedOnceAboveTheEntriesAndInTheProtocol) {
    struct Case {
        const char* name;
        std::string table;
        std::string errorLog;
        // Tells whether the note in the report and the warning in the protocol are expected; they
        // come together or not at all.
        bool note;
    };
    // Two different files are named, so a note written per entry would appear twice.
    const std::string named = "E - f: a.c; l: 1\r\nm\r\nF - f: b.c; l: 2\r\nn\r\n";
    const Case cases[] = {
        {"empty table, files named", "", named, true},
        {"blank lines only", "\r\n\r\n", named, true},
        {"a table", tableLine("program\\a.c", "11111111", 5, "t"), named, false},
        {"no file named", "", "E - f: program\\; l: 1\r\nm\r\n", false},
        {"no errors", "", "", false},
    };
    const std::string line =
        "    Warning: the hash table is empty; no file of the report is compared with the build";
    // The cases share one form, so the panes are set anew each time while the protocol keeps
    // growing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form().m4Hashes.setText(c.table);
        form().m4ErrorLog.setText(c.errorLog);
        const std::size_t before = harness.log().size();
        analyse();
        const std::string text = form().m4Report.text();
        const auto at = text.find(report::emptyTableNote);
        EXPECT_EQ(at != std::string::npos, c.note);
        if (c.note) {
            // The note starts right after the two heading lines: 59 + 2 for the rule and 13 + 2
            // for the title make position 76.
            EXPECT_EQ(at, lines({sep, "Error summary"}).size()) << "right above the entries";
            EXPECT_EQ(text.find(report::emptyTableNote, at + 1), std::string::npos);
        }
        const auto log = harness.log();
        ASSERT_GT(log.size(), before + 1);
        // The first new line says that the report is being generated; the warning, if there is
        // one, comes directly after it.
        EXPECT_EQ(log[before + 1] == line, c.note);
        // Counts over the whole protocol so far and compares with the cases up to and including
        // this one that expect a note: 1, 2, 2, 2, 2. A warning written twice, or in a later
        // place, would break the sum.
        EXPECT_EQ(std::count(log.begin(), log.end(), line),
                  std::count_if(&cases[0], &c + 1, [](const Case& k) { return k.note; }));
    }
}

} // namespace
