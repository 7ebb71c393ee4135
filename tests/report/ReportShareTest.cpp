/*
 * Checks how an error report is read back, compared with another, listed from a folder and turned
 * into text to share. Most tests pass records through reportText, which calls the report's own
 * append functions, and give the result to parseReport, renderShared or listSavedReports, so
 * writer and reader are tested against one another. Expected pages are spelled out in full, which
 * is why the date and folders come from the constant heading and not from the clock or the
 * machine. Report lines end in CRLF, and the expected strings depend on it.
 */
#include "report/ReportShare.h"
#include "report/ReportDocument.h"
#include "report/ReportHistory.h"
#include "report/ReportText.h"
#include "support/TempDir.h"

#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace report;

namespace {

const std::string sep(59, '-');

// Line, type and message are the same for all entries made here, so two entries with the same file
// stand for the same error and differ at most in count and status. The comparison test relies on
// this to pair them.
ReportEntry entry(std::size_t count, std::string file, std::string status) {
    ReportEntry e;
    e.count = count;
    e.file = std::move(file);
    e.line = "12";
    e.type = "T";
    e.error = "message";
    e.status = std::move(status);
    return e;
}

// A report as the tool writes it: heading, blocks, the three log sections.
std::string reportText(const std::vector<std::pair<ErrorRecord, FileStatus>>& blocks,
                       std::string_view errorLog, std::string_view compileLog,
                       std::string_view systemLog, std::string_view note = {}) {
    std::string out;
    appendHeading(out);
    // The note goes between the heading and the first block, where the parser has to tell it from
    // an entry.
    if (!note.empty()) {
        out += std::string(note) + "\r\n";
    }
    for (const auto& [record, status] : blocks) {
        // Every block is handed the same dates and checksums, even one for an unchanged file.
        // Whether they appear in the text depends on the status: the first test finds details for
        // the newer file and none for the unchanged one.
        appendErrorBlock(out, record, status,
                         {"2005.01.02 03:04:06", "2004.06.15 13:45:30", "cbf43926", "181989fc"});
    }
    // All three sections are written even when a log is empty, in this fixed order.
    appendLogSection(out, "Error.log", errorLog);
    appendLogSection(out, "Compile.log", compileLog);
    appendLogSection(out, "System.log", systemLog);
    return out;
}

std::string numberedLines(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        out += "line " + std::to_string(i) + "\r\n";
    }
    return out;
}

// The backslashes in the folders matter: Markdown has to double them, while BBCode keeps them
// single inside its code block.
const ShareHeading heading{"2027-01-02 10:20:30", "C:\\Games\\Zorv", "C:\\Tools\\quorrel.crc"};

} // namespace

// The two records differ in status and count so that details, totals and changed files can be told
// apart. The logs cover three shapes: whole lines, empty, and text without a final line end.
TEST(ReportDocument, ReadsBackTheBlocksAndTheLogsOfAReport) {
    const std::string text =
        reportText({{{3, "T", "program\\a\\b.c", "12", "message"}, FileStatus::Newer},
                    {{1, "U", "program\\c.c", "4", "other"}, FileStatus::Unchanged}},
                   "first\r\nsecond\r\n", "", "no line end", "Note: something");
    const ReportDocument document = parseReport(text);
    ASSERT_EQ(document.entries.size(), 2U);
    EXPECT_EQ(document.notes, std::vector<std::string>{"Note: something"});
    const ReportEntry& changed = document.entries[0];
    EXPECT_EQ(changed.file, "program\\a\\b.c");
    EXPECT_EQ(changed.line, "12");
    EXPECT_EQ(changed.type, "T");
    EXPECT_EQ(changed.error, "message");
    EXPECT_EQ(changed.count, 3U);
    EXPECT_EQ(changed.status, "File is newer as the file from build");
    EXPECT_TRUE(changed.hasDetails);
    EXPECT_EQ(changed.localDate, "2005.01.02 03:04:06");
    EXPECT_EQ(changed.buildChecksum, "181989fc");
    EXPECT_FALSE(document.entries[1].hasDetails);
    // A log must come back byte for byte: its own last CRLF is kept, and "no line end" gains none
    // from the section layout around it.
    EXPECT_EQ(document.errorLog, "first\r\nsecond\r\n");
    EXPECT_EQ(document.compileLog, "");
    EXPECT_EQ(document.systemLog, "no line end");
    // Repeats count towards errorCount, so this is 3 + 1 = 4, not the two blocks. The changed
    // files are 1, since c.c is unchanged.
    EXPECT_EQ(document.errorCount(), 4U);
    EXPECT_EQ(document.changedFileCount(), 1U);
}

// The third text comes close to a report: it has dashes and the title, but the dash line is
// shorter than the report's 59 and none follows the title. The check after the loop is the
// counterpart: a report with no errors and empty logs is still recognised as one.
TEST(ReportDocument, ATextThatIsNoReportGivesNothing) {
    for (const std::string_view text : {"", "hello\r\nworld\r\n", "-----\r\nError summary\r\n"}) {
        const ReportDocument document = parseReport(text);
        EXPECT_TRUE(document.entries.empty()) << text;
        EXPECT_TRUE(document.errorLog.empty()) << text;
        EXPECT_FALSE(isErrorReportText(text)) << text;
    }
    EXPECT_TRUE(isErrorReportText(reportText({}, "", "", "")));
}

// The status is chosen from the sentence in the report, so these strings must stay in step with
// what the writer puts on its status line. An unknown sentence gives Other and is no failure.
TEST(ReportDocument, StatusesReadAsOneWordEach) {
    const std::pair<std::string_view, StatusKind> cases[] = {
        {"File is unchanged", StatusKind::Unchanged},
        {"File is newer as the file from build", StatusKind::Newer},
        {"File is older as the file from build", StatusKind::Older},
        {"File is missing", StatusKind::Missing},
        {"File is not named by the error", StatusKind::NotNamed},
        {"something else", StatusKind::Other},
    };
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(statusKind(text), kind) << text;
    }
    EXPECT_TRUE(isChangedFile(StatusKind::Missing));
    EXPECT_FALSE(isChangedFile(StatusKind::Unchanged));
}

// Three outcomes are set up with one entry each: a.c is in both reports with a different count,
// gone.c is in the earlier one alone and new.c in the later one alone.
TEST(ReportDocument, AComparisonNamesNewGoneAndChangedErrors) {
    ReportDocument earlier;
    earlier.entries = {entry(2, "program\\a.c", "File is unchanged"),
                       entry(1, "program\\gone.c", "File is unchanged")};
    ReportDocument later;
    later.entries = {entry(5, "program\\a.c", "File is unchanged"),
                     entry(1, "program\\new.c", "File is missing")};
    const ReportComparison comparison = compareReports(earlier, later);
    ASSERT_EQ(comparison.added.size(), 1U);
    EXPECT_EQ(comparison.added[0].file, "program\\new.c");
    ASSERT_EQ(comparison.removed.size(), 1U);
    EXPECT_EQ(comparison.removed[0].file, "program\\gone.c");
    ASSERT_EQ(comparison.changedCounts.size(), 1U);
    // A changed count carries the later report's entry plus the earlier count in "before", which
    // the text below joins as 2x -> 5x.
    EXPECT_EQ(comparison.changedCounts[0].before, 2U);
    EXPECT_EQ(comparison.changedCounts[0].entry.count, 5U);
    EXPECT_EQ(comparisonText(comparison), "New errors: 1\r\n"
                                          "  + program\\new.c (12): message - 1x\r\n"
                                          "Gone errors: 1\r\n"
                                          "  - program\\gone.c (12): message - 1x\r\n"
                                          "Changed counts: 1\r\n"
                                          "  ~ program\\a.c (12): message - 2x -> 5x\r\n");
}

// The inputs each hit one escaping rule: the underscore in a_b.c would start emphasis, the pipe in
// the message would split the table cell, and three backticks in System.log would close an
// ordinary fence, so that block gets four.
TEST(ReportShare, MarkdownHasTheHeadingATableAndTheLogsTails) {
    const std::string text =
        reportText({{{3, "T", "program\\a_b.c", "12", "bad | pipe"}, FileStatus::Newer}},
                   numberedLines(3), "", "x ``` y\r\n");
    // The last argument limits each log to its last 2 lines. Error.log has 3, so 3 - 2 = 1 is
    // reported as left out; the other two logs are within the limit and get no such line.
    EXPECT_EQ(renderShared(text, heading, ShareFormat::Markdown, 2),
              "## Quorrel report\r\n\r\n"
              "- **Date:** 2027-01-02 10:20:30\r\n"
              "- **Game folder:** C:\\\\Games\\\\Zorv\r\n"
              "- **Hash table:** C:\\\\Tools\\\\quorrel.crc\r\n\r\n"
              "| Count | Status | File | Line | Type | Error |\r\n"
              "|---:|---|---|---:|---|---|\r\n"
              "| 3 | **NEWER** File is newer as the file from build | program\\\\a\\_b.c | 12 | T "
              "| bad \\| pipe |\r\n\r\n"
              "### Error.log\r\n\r\n"
              "_last 2 of 3 lines; the first 1 are left out_\r\n\r\n"
              "```text\r\nline 2\r\nline 3\r\n```\r\n\r\n"
              "### Compile.log\r\n\r\n"
              "```text\r\n```\r\n\r\n"
              "### System.log\r\n\r\n"
              "````text\r\nx ``` y\r\n````\r\n\r\n");
}

// The closing tag in the log is in capitals to show that it is found whatever its case. It comes
// out as "[ /code]", in lower case with a space, because left whole it would end the code block
// early. The File column is as wide as its longest path, 11 characters, plus two spaces.
TEST(ReportShare, BBCodeKeepsTheTableInACodeBlockAndBreaksACodeTagOfTheLogs) {
    const std::string text = reportText(
        {{{3, "T", "program\\a.c", "12", "message"}, FileStatus::Older}}, "a [/CODE] b", "", "");
    EXPECT_EQ(renderShared(text, heading, ShareFormat::BBCode),
              "[b]Quorrel report[/b]\r\n[code]\r\n"
              "Date        : 2027-01-02 10:20:30\r\n"
              "Game folder : C:\\Games\\Zorv\r\n"
              "Hash table  : C:\\Tools\\quorrel.crc\r\n\r\n"
              "Count  Status    File         Line  Type  Error\r\n"
              "    3  OLDER     program\\a.c  12    T     message\r\n"
              "[/code]\r\n"
              "[b]Error.log[/b]\r\n[code]\r\na [ /code] b\r\n[/code]\r\n"
              "[b]Compile.log[/b]\r\n[code]\r\n[/code]\r\n"
              "[b]System.log[/b]\r\n[code]\r\n[/code]\r\n");
}

TEST(ReportShare, HtmlIsWellFormedAndEscapesEveryByteOfTheLogs) {
    // The first 20 characters, up to and including the second "less than" sign and its slash, also
    // serve as a message in the table, so escaping is tested in a cell as well as in a log.
    const std::string hostile = "<script>alert('x')</script> & \"q\" \x01 \x7f \x81 \xe9\r\n";
    const std::string text =
        reportText({{{2, "T<b>", "program\\a&b.c", "1", hostile.substr(0, 20)}, FileStatus::Newer},
                    {{1, "T", "program\\c.c", "2", "m"}, FileStatus::Unchanged}},
                   hostile, "compile", "system");
    const std::string page = renderShared(text, heading, ShareFormat::Html);

    // An XML reader is stricter than a browser: an unclosed tag or a bare ampersand anywhere on
    // the page stops it with an error.
    QXmlStreamReader reader(QByteArray::fromStdString(page));
    int rows = 0;
    int details = 0;
    int scripts = 0;
    QString tags;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            rows += reader.name() == u"tr" ? 1 : 0;
            details += reader.name() == u"details" ? 1 : 0;
            scripts += reader.name() == u"script" ? 1 : 0;
            if (reader.name() == u"span") {
                // This reads on to the span's end tag and reports an error if the span holds
                // another element, so the status word must be plain text.
                tags += reader.readElementText() + u' ';
            }
        }
    }
    // This must come before the counts are compared: atEnd() is also true after an error, and the
    // loop would then have counted just part of the page.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(rows, 3); // the heading row and two errors
    // One foldable section for each of the three logs, empty or not.
    EXPECT_EQ(details, 3);
    EXPECT_EQ(scripts, 0);
    EXPECT_EQ(tags, u"NEWER UNCHANGED ");
    // The search text runs past the 20 characters used as a message, so it can match in the log
    // alone and not in the table.
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"),
              std::string::npos);
    // Control characters show as their symbols; the code page's letters as UTF-8.
    EXPECT_NE(page.find("\xe2\x90\x81 \xe2\x90\xa1 \xef\xbf\xbd \xc3\xa9"), std::string::npos);
    // The row's class is the status word in lower case.
    EXPECT_NE(page.find("<tr class=\"newer\">"), std::string::npos);
}

// The text format returns its input unchanged and adds no heading. A format name is looked up
// through the return value: "bbcode" sets the format, while "pdf" is refused.
TEST(ReportShare, TextIsTheReportItself) {
    const std::string text = reportText({}, "e", "c", "s");
    EXPECT_EQ(renderShared(text, heading, ShareFormat::Text), text);
    ShareFormat format{};
    EXPECT_TRUE(shareFormatNamed("bbcode", format));
    EXPECT_EQ(format, ShareFormat::BBCode);
    EXPECT_FALSE(shareFormatNamed("pdf", format));
}

// Covers both sides of the boundary. The match must begin a path, so /srv/home/bob stays, and must
// end at a whole folder name, so /home/bobby stays. A bare "bob" is no path and is left alone.
TEST(ReportShare, HomeFoldersAreReplacedOnlyWhereAPathStarts) {
    const std::vector<HomeFolder> linux = homeFoldersOf("/home/bob/");
    const std::vector<HomeFolder> windows = homeFoldersOf("C:\\Users\\bob");
    // A Linux home is also found with backslashes or behind a drive such as Z:, which is swallowed
    // with it: Z:\home\bob\drive_c becomes ~\drive_c. The Windows home matches in any case and
    // with either slash, and the slashes after it keep their direction.
    const struct {
        const std::vector<HomeFolder>* homes;
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {&linux, "/home/bob/Games/x.log", "~/Games/x.log"},
        {&linux, "open \"/home/bob\" now", "open \"~\" now"},
        {&linux, "\\home\\bob\\Games", "~\\Games"},
        {&linux, "Z:\\home\\bob\\drive_c", "~\\drive_c"},
        {&linux, "/home/bobby/x", "/home/bobby/x"},
        {&linux, "/srv/home/bob/x", "/srv/home/bob/x"},
        {&linux, "program\\bob.c and bob", "program\\bob.c and bob"},
        {&linux, "x=/home/bob/a;y=/home/bob", "x=~/a;y=~"},
        {&windows, "c:\\users\\BOB\\Documents", "%USERPROFILE%\\Documents"},
        {&windows, "C:/Users/bob/x", "%USERPROFILE%/x"},
        {&windows, "D:\\C:\\Users\\bob", "D:\\C:\\Users\\bob"},
        {&windows, "program\\bob\\bob.c", "program\\bob\\bob.c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hideHomeFolders(c.text, *c.homes), c.expected) << c.text;
    }
    // With the root as home, nearly any absolute path would match, so no folder is returned for
    // it.
    EXPECT_TRUE(homeFoldersOf("/").empty());
}

// A name must match as a whole: the first three fields form the date and the last three the time,
// now joined by colons. A number in brackets is the sequence, and a name without one has sequence
// 1.
TEST(ReportHistory, ReportNamesGiveTheirDate) {
    const struct {
        std::string_view name;
        bool isReport;
        std::string_view date;
        int sequence;
    } cases[] = {
        {"2027-01-02-10-20-30.txt", true, "2027-01-02 10:20:30", 1},
        {"2027-01-02-10-20-30 (2).txt", true, "2027-01-02 10:20:30", 2},
        {"audit-2027-01-02-10-20-30.txt", false, "", 0},
        {"2027-01-02-10-20.txt", false, "", 0},
        {"2027-01-02-10-20-3x.txt", false, "", 0},
        {"2027-01-02-10-20-30 (x).txt", false, "", 0},
        {"notes.txt", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string date;
        int sequence = 0;
        // Has to be an assertion that ends the test, since date and sequence are compared further
        // down only for names that are accepted.
        ASSERT_EQ(reportNameDate(c.name, date, sequence), c.isReport) << c.name;
        if (c.isReport) {
            EXPECT_EQ(date, c.date) << c.name;
            EXPECT_EQ(sequence, c.sequence) << c.name;
        }
    }
}

// Five files are written and three are listed, since audit and readme do not have a report's name.
// The audit carries the latest date, so it would come first if it were let in.
TEST(ReportHistory, SavedReportsAreListedNewestFirstWithTheirCounts) {
    TempDir dir;
    dir.write("reports/2027-01-01-09-00-00.txt",
              reportText({{{4, "T", "program\\a.c", "1", "m"}, FileStatus::Newer},
                          {{2, "T", "program\\a.c", "2", "n"}, FileStatus::Newer},
                          {{1, "T", "program\\b.c", "3", "o"}, FileStatus::Unchanged}},
                         "", "", ""));
    dir.write("reports/2027-01-02-09-00-00.txt", reportText({}, "", "", ""));
    // Has the same second as the file above, so the order between them rests on the sequence
    // alone: 2 counts as newer than 1.
    dir.write("reports/2027-01-02-09-00-00 (2).txt", reportText({}, "", "", ""));
    dir.write("reports/audit-2027-01-03-09-00-00.txt", "changed x\r\n");
    dir.write("reports/readme.txt", "mine");
    const std::vector<SavedReport> reports = listSavedReports(dir.tool("reports"));
    ASSERT_EQ(reports.size(), 3U);
    EXPECT_EQ(reports[0].date, "2027-01-02 09:00:00");
    EXPECT_EQ(reports[0].sequence, 2);
    EXPECT_EQ(reports[1].sequence, 1);
    EXPECT_EQ(reports[2].date, "2027-01-01 09:00:00");
    // The three totals differ on purpose: 4 + 2 + 1 = 7 errors, 3 distinct blocks, and 1 changed
    // file because both changed blocks name a.c.
    EXPECT_EQ(reports[2].errors, 7U);
    EXPECT_EQ(reports[2].distinctErrors, 3U);
    EXPECT_EQ(reports[2].changedFiles, 1U);
    EXPECT_EQ(reports[2].path, dir.tool("reports\\2027-01-01-09-00-00.txt"));
    // Named only: the same order, no file read for its counts.
    const std::vector<SavedReport> named =
        listSavedReports(dir.tool("reports"), ReportCounts::Skipped);
    ASSERT_EQ(named.size(), 3U);
    EXPECT_EQ(named[2].path, reports[2].path);
    // With counts skipped the field stays 0, although the same file gave 7 above; a caller must
    // not take this for a report without errors.
    EXPECT_EQ(named[2].errors, 0U);
}

// The audit text does not parse as a report, so there is no table and there are no log sections:
// it goes whole into one block. The heading's backslashes are doubled in Markdown but the fenced
// text is left as it is.
TEST(ReportShare, AnotherPagesTextIsSharedWholeUnderTheHeading) {
    const std::string audit = "changed\tprogram\\a.c\r\n1 unchanged, 1 changed\r\n";
    EXPECT_EQ(renderShared(audit, heading, ShareFormat::Markdown),
              "## Quorrel report\r\n\r\n"
              "- **Date:** 2027-01-02 10:20:30\r\n"
              "- **Game folder:** C:\\\\Games\\\\Zorv\r\n"
              "- **Hash table:** C:\\\\Tools\\\\quorrel.crc\r\n\r\n"
              "```text\r\n" +
                  audit + "```\r\n");
    const std::string bbcode = renderShared(audit, heading, ShareFormat::BBCode);
    // In BBCode the heading lines and the text share one code block, parted by an empty line.
    EXPECT_NE(bbcode.find("\r\n\r\n" + audit + "[/code]\r\n"), std::string::npos) << bbcode;
    const std::string page = renderShared(audit, heading, ShareFormat::Html);
    // Inside the HTML block CRLF becomes a plain line feed, while the tab is kept.
    EXPECT_NE(page.find("<pre>changed\tprogram\\a.c\n1 unchanged"), std::string::npos) << page;
}
