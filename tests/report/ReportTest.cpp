/*
 * Checks the report's text from its sources: an error log, two further logs, a hash table and a
 * locale. The fixture builds a small game folder and makes it the current directory; the tests put
 * files with chosen dates in it, describe the same files in table lines, and compare the blocks
 * that come out. Three entry points are covered: generateReport returns the text, appendReportBody
 * adds to a string, and writeReport hands out pieces. They must agree on the bytes, but the last
 * two differ in what remains after a failure.
 */
#include "report/Report.h"
#include "platform/Error.h"
#include "support/PackedDate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Must have the same 59 dashes as the report's own separator, or none of the expected texts match.
const std::string sep(59, '-');

// CRLF follows each text, the last one included, so an empty string in the list stands for an
// empty line.
std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t + "\r\n";
    }
    return out;
}

// The fields are path, checksum, packed date as a decimal number, and a readable date. The last
// has a dummy text here, and that text turns up in no expected report: dates shown come from the
// number.
std::string tableLine(const std::string& path, const std::string& checksum, std::int32_t date) {
    return path + "\t" + checksum + "\t" + std::to_string(date) + "\tdate text\r\n";
}

// A game directory made the current directory for one test, as the report expects it.
class ReportSources : public ::testing::Test {
protected:
    // The old directory has to be saved before the change. It is a setting of the whole process,
    // so tests using this fixture cannot run side by side in threads.
    void SetUp() override {
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.mkdir("game"));
    }
    // Runs before the fixture's members are destroyed, also after a failed assertion, so the
    // process has left the game folder by the time dir goes away.
    void TearDown() override { std::filesystem::current_path(saved_); }

    TempDir dir;

private:
    std::filesystem::path saved_;
};

TEST_F(ReportSources, ReportOfTheTextsAloneWithTheFilesTheErrorsName) {
    // Gets the very date its table line holds, which makes it unchanged; new.c below is later than
    // its line and so counts as newer.
    setLocalMtime(dir.write("game/program/same.c", "same"), 2004, 6, 15, 13, 45, 30);
    setLocalMtime(dir.write("game/program/new.c", "123456789"), 2005, 1, 2, 3, 4, 6);
    const std::string table =
        tableLine("program\\same.c", "11111111", packed(2004, 6, 15, 13, 45, 30)) +
        tableLine("program\\new.c", "22222222", packed(2004, 6, 15, 13, 45, 30));
    // An error takes two log lines. Here the type is T, the file is same.c, to which the report
    // adds the program folder, the line is 1, and the message is the whole second line.
    const std::string same = "T - x: same.c; y: 1\r\nfirst\r\n";
    const std::string changed = "U - x: new.c; y: 2\r\nsecond\r\n";
    const std::string gone = "V - x: gone.c; y: 3\r\nthird\r\n";
    // Equal errors are spread out, not adjacent, so they must be gathered over the whole log:
    // same.c comes to 3, new.c to 2 and gone.c to 1.
    const std::string errorLog = same + changed + same + gone + same + changed;
    platform::LocaleFormat locale;
    // Differs from the usual colon to prove that the locale is used: the time below reads
    // 03.04.06.
    locale.timeSeparator = '.';

    const std::string report =
        report::generateReport({errorLog, "compiled\r\n", "", table, locale});

    const std::string expected =
        lines({sep,
               "Error summary",
               sep,
               "File ....: program\\same.c",
               "Line ....: 1",
               "Type ....: T",
               "Error ...: first",
               "Count ...: 3",
               "Status ..: File is unchanged",
               sep,
               "File ....: program\\new.c",
               "Line ....: 2",
               "Type ....: U",
               "Error ...: second",
               "Count ...: 2",
               "Status ..: File is newer as the file from build",
               "           Local file : 2005.01.02 03.04.06",
               "           Build file : 2004.06.15 13.45.30",
               "           Local CRC  : 181989fc",
               "           Build CRC  : 22222222",
               sep,
               "File ....: program\\gone.c",
               "Line ....: 3",
               "Type ....: V",
               "Error ...: third",
               "Count ...: 1",
               "Status ..: File is missing",
               "           Local file : no local file",
               "           Build file : not in hash table",
               "           Local CRC  : ",
               "           Build CRC  : 00000000",
               sep,
               "Error.log",
               sep}) +
        errorLog + "\r\n" +
        lines({sep, "Compile.log", sep, "compiled", "", sep, "System.log", sep, ""});
    EXPECT_EQ(report, expected);
}

// The date field is converted when the error's file is looked up, so the failure arrives midway
// through the blocks.
TEST_F(ReportSources, ADateThatIsNoNumberStopsAfterTheBlocksBeforeIt) {
    setLocalMtime(dir.write("game/program/bad.c", "x"), 2005, 1, 2, 3, 4, 6);
    const std::string table = "program\\bad.c\t33333333\tnot a date\td\r\n";
    const std::string first = "T - x: first.c; y: 1\r\nm\r\n";
    const std::string bad = "U - x: bad.c; y: 2\r\nn\r\n";
    std::string text = "heading\r\n";
    try {
        // The good error occurs twice, so the count of 2 below shows that the whole log was
        // gathered before the first block was written.
        report::appendReportBody(text, {first + first + bad, "", "", table, {}});
        FAIL() << "no error";
    } catch (const platform::ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'not a date' is not a valid integer value");
    }
    // The caller's heading and the finished block stay in the string after the exception. Nothing
    // of bad.c is there, not even its separator.
    EXPECT_EQ(text, "heading\r\n" +
                        lines({sep, "File ....: program\\first.c", "Line ....: 1", "Type ....: T",
                               "Error ...: m", "Count ...: 2", "Status ..: File is missing",
                               "           Local file : no local file",
                               "           Build file : not in hash table",
                               "           Local CRC  : ", "           Build CRC  : 00000000"}));
}

TEST_F(ReportSources, AnEntryWithoutAFileNameGetsNoFileComparison) {
    // The game folder "program" exists and has a date: it must not be reported on.
    dir.write("game/program/sub/a.c", "a");
    // The table has a line for the bare folder, so a lookup of that path would succeed; the status
    // must still say that no file is named.
    const std::string table = tableLine("program\\", "11111111", packed(2004, 6, 15, 13, 45, 30));
    // Shows what is left when parts of an error are absent. Without " - " the whole first line
    // becomes the type; without a second line the message is empty; a path ending in a backslash
    // names a folder, even when that folder exists.
    const struct {
        const char* name;
        std::string log;
        const char* file;
        const char* line;
        const char* type;
        const char* error;
    } cases[] = {
        {"first line without separators", "no separators here\r\nmessage\r\n", "program\\", "",
         "no separators here", "message"},
        {"odd last line", "lonely - line\r\n", "program\\", "", "lonely", ""},
        {"empty file field", "T - x: ; y: 4\r\nm\r\n", "program\\", "4", "T", "m"},
        {"a folder", "T - x: sub\\; y: 4\r\nm\r\n", "program\\sub\\", "4", "T", "m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        report::appendReportBody(text, {c.log, "", "", table, {}});
        const std::string block =
            lines({sep, std::string("File ....: ") + c.file, std::string("Line ....: ") + c.line,
                   std::string("Type ....: ") + c.type, std::string("Error ...: ") + c.error,
                   "Count ...: 1", "Status ..: File is not named by the error"});
        EXPECT_EQ(text.substr(0, block.size()), block);
        // The next separator must follow the status line directly, so no date or checksum lines
        // were added. The length is 59 dashes plus the two characters of CRLF.
        EXPECT_EQ(text.substr(block.size(), sep.size() + 2), sep + "\r\n");
    }
}

// The table is empty, so the old file has nothing to be compared with. It must not pass for
// unchanged on the ground that neither side has a usable date, and its true year 1975 must be
// shown.
TEST_F(ReportSources, AFileDatedBefore1980IsNewerThanNoFileAndShowsItsRealDate) {
    setLocalMtime(dir.write("game/program/old.c", "123456789"), 1975, 3, 4, 5, 6, 8);
    const std::string log = "T - x: old.c; y: 1\r\nm\r\n";
    std::string text;
    report::appendReportBody(text, {log, "", "", "", {}});
    EXPECT_EQ(text.substr(0, 400).find("Status ..: File is unchanged"), std::string::npos);
    const std::string details = lines(
        {"Status ..: File is newer as the file from build",
         "           Local file : 1975.03.04 05:06:08", "           Build file : not in hash table",
         "           Local CRC  : 181989fc", "           Build CRC  : 00000000"});
    EXPECT_NE(text.find(details), std::string::npos) << text;
}

TEST_F(ReportSources, LookupsTakeTheTablesFirstLineOfAPathWithTabsInNames) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold a tab";
#else
    // With a tab in the name, cutting the table line at its first tab would give the path
    // program\a and take b.c for the checksum.
    setLocalMtime(dir.write("game/program/a\tb.c", "123456789"), 2005, 1, 2, 3, 4, 6);
    setLocalMtime(dir.write("game/program/dup.c", "123456789"), 2005, 1, 2, 3, 4, 6);
    // dup.c has two lines. The first differs in case yet must win, with checksum 11111111, over
    // the later one that matches letter for letter.
    const std::string table =
        tableLine("program\\a\tb.c", "6b9b9319", packed(2004, 6, 15, 13, 45, 30)) +
        tableLine("PROGRAM\\DUP.C", "11111111", packed(2004, 6, 15, 13, 45, 30)) +
        tableLine("program\\dup.c", "22222222", packed(2010, 6, 15, 13, 45, 30));
    const std::string log = "T - x: a\tb.c; y: 1\r\nm\r\nT - x: dup.c; y: 2\r\nm\r\n";
    std::string text;
    report::appendReportBody(text, {log, "", "", table, {}});
    // The three lines are searched as one string, so the date and both checksums are known to
    // belong to the same block.
    EXPECT_NE(text.find("Build file : 2004.06.15 13:45:30\r\n"
                        "           Local CRC  : 181989fc\r\n"
                        "           Build CRC  : 6b9b9319\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Build CRC  : 11111111\r\n"), std::string::npos) << text;
    // Proves that the second line for dup.c was not used anywhere in the report.
    EXPECT_EQ(text.find("22222222"), std::string::npos) << text;
#endif
}

} // namespace

namespace {

// Compares the two ways to get a report: joined together, the pieces must equal the string from
// generateReport.
TEST_F(ReportSources, AWrittenReportHasTheBytesOfTheGeneratedOneInPieces) {
    setLocalMtime(dir.write("game/program/new.c", "123456789"), 2005, 1, 2, 3, 4, 6);
    const std::string table =
        tableLine("program\\new.c", "22222222", packed(2004, 6, 15, 13, 45, 30));
    // From none to thousands of distinct errors, whose blocks fill several pieces; and an
    // empty table, whose note comes above the entries.
    const struct {
        const char* name;
        std::size_t distinct;
        bool emptyTable;
    } cases[] = {{"an empty log", 0, false},
                 {"one error", 1, false},
                 {"20,000 errors", 20000, false},
                 {"an empty table", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errorLog;
        for (std::size_t i = 0; i < c.distinct; ++i) {
            errorLog += "T - x: " + std::string(i % 3 == 0 ? "new.c" : "other.c") +
                        "; y: " + std::to_string(i) + "\r\nerror " + std::to_string(i % 7) + "\r\n";
        }
        // The namespace is needed here: inside these tests the bare name means the fixture class.
        const report::ReportSources sources{errorLog,
                                            "compiled\r\n",
                                            "system",
                                            c.emptyTable ? std::string_view()
                                                         : std::string_view(table),
                                            {}};
        std::string written;
        std::size_t largest = 0;
        report::writeReport(sources, [&](std::string_view bytes) {
            written += bytes;
            // The log is recognised by its address, as it may be passed on in one piece straight
            // from the caller's memory. A copy of it would have another address and be measured
            // like the rest.
            if (bytes.data() != errorLog.data()) {
                largest = std::max(largest, bytes.size());
            }
        });
        EXPECT_EQ(written, report::generateReport(sources));
        // The note about an empty table must appear in that case and in no other.
        EXPECT_EQ(written.find(report::emptyTableNote) != std::string::npos, c.emptyTable);
        // Nothing but the log itself comes in a piece much above a megabyte.
        EXPECT_LE(largest, (std::size_t{1} << 20) + 4096);
    }
}

// The counterpart of appendReportBody, which keeps the blocks before the failure. The first error
// here is sound and the second has the bad date, so whatever can throw has to be done before the
// first piece is handed out.
TEST_F(ReportSources, AWrittenReportThatFailsWritesNothing) {
    setLocalMtime(dir.write("game/program/bad.c", "x"), 2005, 1, 2, 3, 4, 6);
    const std::string table = "program\\bad.c\t33333333\tnot a date\td\r\n";
    const std::string log = "T - x: first.c; y: 1\r\nm\r\nU - x: bad.c; y: 2\r\nn\r\n";
    std::string written;
    EXPECT_THROW(report::writeReport({log, "", "", table, {}},
                                     [&](std::string_view bytes) { written += bytes; }),
                 platform::ConvertError);
    // Not even the heading may have reached the callback.
    EXPECT_EQ(written, "");
}

} // namespace
