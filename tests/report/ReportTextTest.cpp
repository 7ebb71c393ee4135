/*
 * Checks the report's text byte for byte, along with the two decisions behind it: how a file's
 * date compares with the build's, and whether a path stays inside the directory. The append
 * functions add to a string the caller owns, so the tests start from an empty one and compare the
 * whole result, CRLF line ends included. A file's status links the parts: comparing dates can
 * yield it, and the error block words it and decides by it whether the detail lines follow.
 */
#include "report/ReportText.h"

#include <gtest/gtest.h>

#include <string>

using namespace report;

// The separator is written out here instead of using the constant, so a change to the constant
// shows up as a changed report.
TEST(ReportText, ChangedFileBlockAddsBothDatesAndChecksumsAfterTheStatus) {
    std::string out;
    appendErrorBlock(out, {3, "T", "program\\a\\b.c", "12", "message"}, FileStatus::Newer,
                     {"2005.01.02 03:04:06", "2004.06.15 13:45:30", "cbf43926", "181989fc"});
    EXPECT_EQ(out, "-----------------------------------------------------------\r\n"
                   "File ....: program\\a\\b.c\r\n"
                   "Line ....: 12\r\n"
                   "Type ....: T\r\n"
                   "Error ...: message\r\n"
                   "Count ...: 3\r\n"
                   "Status ..: File is newer as the file from build\r\n"
                   "           Local file : 2005.01.02 03:04:06\r\n"
                   "           Build file : 2004.06.15 13:45:30\r\n"
                   "           Local CRC  : cbf43926\r\n"
                   "           Build CRC  : 181989fc\r\n");
}

TEST(ReportText, UnchangedFileGivesSevenLinesAndCountWithoutZeros) {
    std::string out;
    // The four details are still passed for an unchanged file; the word "ignored" would appear in
    // the output if the block did not stop after the status line.
    appendErrorBlock(out, {10, "T", "program\\a.c", "1", "m"}, FileStatus::Unchanged,
                     {"ignored", "ignored", "ignored", "ignored"});
    EXPECT_EQ(out, std::string(separator) + "\r\n"
                                            "File ....: program\\a.c\r\n"
                                            "Line ....: 1\r\n"
                                            "Type ....: T\r\n"
                                            "Error ...: m\r\n"
                                            "Count ...: 10\r\n"
                                            "Status ..: File is unchanged\r\n");
}

TEST(ReportText, AMissingFileGetsTheFourDetailLines) {
    std::string out;
    // An empty checksum keeps its line, which then ends in the blank after the colon, so a missing
    // file still gives four detail lines.
    appendErrorBlock(out, {1, "T", "program\\gone.c", "3", "m"}, FileStatus::Missing,
                     {std::string(noLocalFileText), std::string(notInTableText), "", "00000000"});
    EXPECT_EQ(out, std::string(separator) + "\r\n"
                                            "File ....: program\\gone.c\r\n"
                                            "Line ....: 3\r\n"
                                            "Type ....: T\r\n"
                                            "Error ...: m\r\n"
                                            "Count ...: 1\r\n"
                                            "Status ..: File is missing\r\n"
                                            "           Local file : no local file\r\n"
                                            "           Build file : not in hash table\r\n"
                                            "           Local CRC  : \r\n"
                                            "           Build CRC  : 00000000\r\n");
}

TEST(ReportText, SeparatorIsFiftyNineDashes) {
    EXPECT_EQ(separator, std::string(59, '-'));
    std::string out;
    appendHeading(out);
    EXPECT_EQ(out, std::string(59, '-') + "\r\nError summary\r\n");
}

TEST(ReportText, DatesCompareAsSignedNumbers) {
    // 2044 and later have bit 31 set: a negative packed date is older than any positive one.
    const std::int32_t y2044 = static_cast<std::int32_t>(0x80210000u);
    // Packed as years since 1980, month and day: 24, 6 and 15 give 15 June 2004 at midnight.
    const std::int32_t y2004 = (24 << 25) | (6 << 21) | (15 << 16);
    EXPECT_EQ(compareDates(y2004, y2004), FileStatus::Unchanged);
    EXPECT_EQ(compareDates(0, 0), FileStatus::Unchanged);
    // The first argument is the date being judged, the second the one it is measured against;
    // swapping them turns Newer into Older.
    EXPECT_EQ(compareDates(y2004 + 1, y2004), FileStatus::Newer);
    EXPECT_EQ(compareDates(y2004, y2004 + 1), FileStatus::Older);
    EXPECT_EQ(compareDates(y2004, 0), FileStatus::Newer);
    EXPECT_EQ(compareDates(0, y2004), FileStatus::Older);
    EXPECT_EQ(compareDates(y2044, y2004), FileStatus::Older);
    EXPECT_EQ(statusText(FileStatus::Older), "File is older as the file from build");
}

TEST(ReportText, LogSectionAddsOneLineEndAfterTheText) {
    struct Case {
        std::string text;
        std::string expectedBody;
    };
    // A text that already ends in a line end gets another, which leaves a blank line. The binary
    // row needs explicit lengths, because a string built from a bare literal would stop at the
    // zero byte.
    const Case cases[] = {
        {"", "\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n\r\n"},
        {std::string("\0\xff", 2), std::string("\0\xff\r\n", 4)},
    };
    const std::string head =
        std::string(separator) + "\r\nError.log\r\n" + std::string(separator) + "\r\n";
    for (const auto& c : cases) {
        std::string out;
        appendLogSection(out, "Error.log", c.text);
        EXPECT_EQ(out, head + c.expectedBody);
    }
}

TEST(ReportText, PathsThatLeaveTheDirectoryAreRefused) {
    struct Case {
        std::string path;
        bool inside;
    };
    // Dots inside a longer name are harmless, as in "a..b" or "..hidden", but "..." and ". ." are
    // refused like "..". So is "program\a\..", although it would resolve to "program" itself. The
    // length 13 keeps the part after the zero byte; without it the row would test just
    // "program\a".
    const Case cases[] = {
        {"program\\a\\b.c", true},
        {"program\\a..b\\c.c", true},
        {"program\\.\\c.c", true},
        {"program\\..hidden", true},
        {"program\\", true},
        {"program\\..\\..\\etc\\passwd", false},
        {"program\\a\\..", false},
        {"program/../x", false},
        {"program\\...\\x", false},
        {"program\\. .\\x", false},
        {"..", false},
        {"\\etc\\passwd", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\win.ini", false},
        {"program\\C:x", false},
        {std::string("program\\a\0\\..", 13), false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(staysInside(c.path), c.inside) << c.path;
    }
}
