/*
 * Checks how scanned files become lines of a hash table and how such lines are read back. The
 * writing side covers hashLine, the scan protocol and the two table scans, which pass files and
 * lines to a sink. The reading side covers splitting text into lines and lines into fields, then
 * looking up a path either by a search from the top or through a TableIndex, which must give the
 * same answers. Paths and table texts use backslashes on all systems, and most tests walk through
 * a small array of inputs and expected results.
 */
#include "hashes/HashTable.h"
#include "hashes/HashScan.h"
#include "platform/Error.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace {

TEST(HashLine, FourFieldsWithTheLowerCasedPath) {
    const hashes::ScannedFile file{"program\\Test.TXT", "181989fc",
                                   localSeconds(2004, 6, 15, 13, 45, 31)};
    // Years since 1980 start at bit 25, the month at 21, the day at 16, the hour at 11, the minute
    // at 5, and two-second steps fill the lowest bits. Second 31 becomes step 15, which stands for
    // 30; the date text shows 30 as well.
    const int packed = (24 << 25) + (6 << 21) + (15 << 16) + (13 << 11) + (45 << 5) + 15;
    EXPECT_EQ(hashes::hashLine(file, platform::LocaleFormat{}),
              "program\\test.txt\t181989fc\t" + std::to_string(packed) + "\t2004.06.15 13:45:30");
}

// Lower-casing also covers single bytes above ASCII: C4 becomes E4 and D6 becomes F6. The empty
// checksum leaves two TABs in a row, so the date stays the third field.
TEST(HashLine, LettersBeyondAsciiAreLowerCasedAndEmptyChecksumKeepsItsField) {
    const hashes::ScannedFile file{"Program\\\xC4rger \xD6L.c", "",
                                   localSeconds(2010, 1, 2, 3, 4, 6)};
    const std::string line = hashes::hashLine(file, platform::LocaleFormat{});
    EXPECT_TRUE(line.starts_with("program\\\xE4rger \xF6l.c\t\t")) << line;
}

// The lower limit is (1 << 21) + (1 << 16) = 2162688, month 1 and day 1 of year 0. The upper limit
// has the bits of 4288659325; read as a signed 32-bit number that is 4288659325 - 4294967296 =
// -6307971.
TEST(HashLine, TimesOutsideThePackedRangeGetTheNearestPackedDateAndTheirRealDate) {
    const struct {
        std::int64_t modified;
        const char* ending;
    } cases[] = {
        // 1980-01-01 00:00:00 and 2107-12-31 23:59:58: 0 would read as "no file".
        {localSeconds(1975, 3, 4, 5, 6, 8), "\t2162688\t1975.03.04 05:06:08"},
        {localSeconds(2150, 7, 8, 9, 10, 12), "\t-6307971\t2150.07.08 09:10:12"},
    };
    for (const auto& c : cases) {
        const std::string line = hashes::hashLine({"p\\a", "6b9b9319", c.modified}, {});
        EXPECT_TRUE(line.ends_with(c.ending)) << line;
    }
}

// 2044 is 64 years after 1980, and 64 << 25 is 2 to the power of 31, the sign bit of a 32-bit
// number. Readers of the field must therefore accept a minus sign.
TEST(HashLine, From2044ThePackedDateIsNegative) {
    const std::string line =
        hashes::hashLine({"p\\a", "6b9b9319", localSeconds(2044, 1, 1, 0, 0, 0)}, {});
    EXPECT_NE(line.find("\t-"), std::string::npos) << line;
}

// Unlike a hash line, the protocol keeps the letter case. With an empty checksum the four leading
// spaces and the one before the colon run together to five.
TEST(ScanProtocolLine, PathAsScannedAfterTheChecksum) {
    EXPECT_EQ(hashes::scanProtocolLine({"program\\Test.txt", "181989fc", 0}),
              "    181989fc : program\\Test.txt");
    EXPECT_EQ(hashes::scanProtocolLine({"program\\Empty", "", 0}), "     : program\\Empty");
}

// Callers cut root.size() + 1 characters off a path, so the root must end without a separator. The
// root of a drive shrinks to C: and the POSIX root to an empty string, which still leaves one
// separator to cut.
TEST(BuildScanRoot, TrailingSeparatorsGo) {
    const struct {
        const char* folder;
        const char* root;
    } cases[] = {
        {"C:\\Build", "C:\\Build"},
        {"C:\\Build\\", "C:\\Build"},
        {"C:\\", "C:"},
        {"\\", ""},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\tmp\\build", "\\tmp\\build"},
        {"\\tmp\\build//", "\\tmp\\build"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::buildScanRoot(c.folder), c.root) << c.folder;
    }
}

// The third argument is the number of characters to cut from the front. For the root C: it is 3,
// and C:\A.c gives a.c. Cutting by length, not by searching for the root, keeps the second \tmp\b
// in a path that repeats it.
TEST(HashLine, BuildTablesLeaveOutTheFolderPart) {
    const struct {
        const char* root;
        const char* path;
        const char* start;
    } cases[] = {
        {"C:\\Build", "C:\\Build\\Program\\Ships\\Ships.c", "program\\ships\\ships.c\t"},
        // A POSIX folder can occur again below itself; only the start is the folder.
        {"\\tmp\\b", "\\tmp\\b\\tmp\\b\\x", "tmp\\b\\x\t"},
        // The root of a drive, the POSIX root and a share leave no leading separator.
        {"C:", "C:\\A.c", "a.c\t"},
        {"", "\\bin\\a", "bin\\a\t"},
        {"\\\\Server\\Share", "\\\\Server\\Share\\a", "a\t"},
    };
    for (const auto& c : cases) {
        const std::string root = c.root;
        const std::string line =
            hashes::hashLine({c.path, "", 0}, platform::LocaleFormat{}, root.size() + 1);
        EXPECT_TRUE(line.starts_with(c.start)) << c.root << ": " << line;
    }
}

// The path must equal the whole path field: program\a finds nothing although two lines start with
// it, and a path that runs on into the checksum finds nothing either. The line comes back as the
// table spells it, without its line end, and the last line needs none.
TEST(FindHashLine, WholePathFieldIgnoringCase) {
    const std::string table = "program\\a.cfg\t11111111\t5\td\r\n"
                              "program\\a.c\t22222222\t6\td\r\n"
                              "PROGRAM\\UPPER.C\t33333333\t7\td\r\n"
                              "program\\\xC4.c\t44444444\t8\td\r\n"
                              "notab\r\n"
                              "program\\last.c\t55555555\t9\td";
    const struct {
        const char* path;
        const char* line; // nullptr: no line
    } cases[] = {
        {"Program\\A.c", "program\\a.c\t22222222\t6\td"},
        {"program\\a.cfg", "program\\a.cfg\t11111111\t5\td"},
        {"program\\upper.c", "PROGRAM\\UPPER.C\t33333333\t7\td"},
        {"PROGRAM\\\xE4.C", "program\\\xC4.c\t44444444\t8\td"},
        {"notab", "notab"},
        {"program\\last.c", "program\\last.c\t55555555\t9\td"},
        {"program\\a", nullptr},
        {"program", nullptr},
        {"program\\a.c\t22222222", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = hashes::findHashLine(table, c.path);
        if (c.line == nullptr) {
            EXPECT_FALSE(found.has_value()) << c.path;
        } else {
            ASSERT_TRUE(found.has_value()) << c.path;
            EXPECT_EQ(*found, c.line) << c.path;
        }
    }
    EXPECT_FALSE(hashes::findHashLine("", "a").has_value());
}

TEST(PackedDateField, SignedDecimalNumbers) {
    const struct {
        const char* field;
        // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit
        // int before the minus sign applies.
        std::int32_t value;
    } cases[] = {
        {"0", 0},    {"813916094", 813916094},   {"-1", -1},
        {"+12", 12}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::packedDateField(c.field), c.value) << c.field;
    }
}

// The whole field must be one number: spaces, a sign alone, two signs and trailing letters are
// refused, and so is 2147483648, one more than the largest value.
TEST(PackedDateField, AnythingElseRaisesQuotingTheField) {
    for (const char* field :
         {"abc", "", "12a", " 12", "12 ", "-", "+", "+-1", "2147483648", "2004.06.15 13:45:30"}) {
        try {
            hashes::packedDateField(field);
            // Without this line a call that raised nothing would let the test pass.
            ADD_FAILURE() << "no error for '" << field << "'";
        } catch (const platform::ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(field) + "' is not a valid integer value");
        }
    }
}

// An empty checksum in the table stays empty, while a path without a line gives 00000000 and date
// 0, so the two can be told apart. A bad date raises an error just when the date is asked for; the
// checksum of that line can still be read.
TEST(TableLookups, DateAndChecksumOfThePathsFirstLine) {
    const std::string table = "program\\a.c\t11111111\t5\td\r\n"
                              "PROGRAM\\A.C\t22222222\t6\td\r\n"
                              "program\\bad.c\t33333333\tx5\td\r\n"
                              "program\\empty.c\t\t7\td\r\n";
    const struct {
        const char* path;
        std::int32_t date;
        const char* checksum;
    } cases[] = {
        {"Program\\a.C", 5, "11111111"},
        {"program\\empty.c", 7, ""},
        {"program\\missing.c", 0, "00000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::tableFileDate(table, c.path), c.date) << c.path;
        EXPECT_EQ(hashes::tableChecksum(table, c.path), c.checksum) << c.path;
    }
    EXPECT_EQ(hashes::tableChecksum(table, "program\\bad.c"), "33333333");
    EXPECT_THROW(hashes::tableFileDate(table, "program\\bad.c"), platform::ConvertError);
}

// A table as its sink receives it: each file once, in the scan's order, with its line.
std::vector<std::pair<std::string, std::string>> tableOf(bool build, const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> lines;
    const auto sink = [&](const hashes::ScannedFile& file, std::string_view line) {
        // The line arrives as a view, so it is copied into a string to outlast the call.
        lines.emplace_back(file.path, std::string(line));
    };
    if (build) {
        hashes::scanBuildTable(dir, platform::LocaleFormat{}, sink);
    } else {
        hashes::scanLocalTable(dir, platform::LocaleFormat{}, sink);
    }
    return lines;
}

// Files are compared by position, which also requires all three scans to visit the tree in the
// same order. The build table cuts root.size() + 1 characters even though its folder was given
// with a trailing separator.
TEST(ScanTables, ALineForEveryScannedFileLocalWithItsPathBuildRelativeToTheFolder) {
    TempDir dir;
    dir.write("Build/Program/Ships.c", "abc");
    dir.write("Build/Program/Sub/Test.TXT", "123456789");
    dir.write("Build/empty.h", "");
    std::vector<hashes::ScannedFile> scanned;
    hashes::scanTree(dir.tool("Build"),
                     [&](const hashes::ScannedFile& file) { scanned.push_back(file); });
    ASSERT_EQ(scanned.size(), 3u);

    const std::string root = dir.tool("Build");
    const auto local = tableOf(false, root);
    // A trailing separator names the same folder.
    const auto build = tableOf(true, root + "\\");
    ASSERT_EQ(local.size(), scanned.size());
    ASSERT_EQ(build.size(), scanned.size());
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        const hashes::ScannedFile& file = scanned[i];
        EXPECT_EQ(local[i].first, file.path);
        EXPECT_EQ(local[i].second, hashes::hashLine(file, platform::LocaleFormat{}));
        EXPECT_EQ(build[i].first, file.path);
        EXPECT_EQ(build[i].second,
                  hashes::hashLine(file, platform::LocaleFormat{}, root.size() + 1));
    }
    for (const auto& [path, line] : build) {
        EXPECT_TRUE(line.starts_with("program\\") || line.starts_with("empty.h\t")) << line;
    }
}

// A file name may hold a TAB, so the path is whatever remains once the last three fields are taken
// from the right: program\a, TAB, b.c stays one path. With two TABs or fewer, complete is false.
TEST(SplitHashLine, TheLastThreeFieldsCountFromTheRight) {
    const struct {
        const char* line;
        const char* path;
        const char* checksum;
        const char* date;
    } cases[] = {
        {"program\\a.c\t6b9b9319\t5\td", "program\\a.c", "6b9b9319", "5"},
        {"program\\a\tb.c\t6b9b9319\t5\td", "program\\a\tb.c", "6b9b9319", "5"},
        {"\tlead\t\ttabs\t6b9b9319\t-5\td", "\tlead\t\ttabs", "6b9b9319", "-5"},
        {"program\\empty.c\t\t7\td", "program\\empty.c", "", "7"},
        {"\t\t\t", "", "", ""},
        // Fewer than three TABs: read from the left, as always.
        {"notab", "notab", "", ""},
        {"a\tb", "a", "b", ""},
        {"a\tb\tc", "a", "b", "c"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const hashes::HashLineFields fields = hashes::splitHashLine(c.line);
        EXPECT_EQ(fields.path, c.path) << c.line;
        EXPECT_EQ(fields.checksum, c.checksum) << c.line;
        EXPECT_EQ(fields.packedDate, c.date) << c.line;
        // Complete exactly when the fields were counted from the right.
        const std::string_view line = c.line;
        EXPECT_EQ(fields.complete, std::count(line.begin(), line.end(), '\t') >= 3) << c.line;
    }
}

// Collects the lines that forEachTableLine passes on. Returning true stops the walk after the
// current line, which is still collected; numbers start at 1, so the default stopAt of 0 stops
// nowhere.
std::vector<std::string> tableLines(std::string_view text, std::size_t stopAt = 0) {
    std::vector<std::string> lines;
    std::size_t expected = 0;
    hashes::forEachTableLine(text, [&](const hashes::TableLine& line) {
        EXPECT_EQ(line.number, ++expected);
        // The line is a view into text, so the difference of the two pointers is its offset, and
        // tableLineAt must find the same line from there.
        EXPECT_EQ(
            hashes::tableLineAt(text, static_cast<std::size_t>(line.text.data() - text.data())),
            line.text);
        lines.emplace_back(line.text);
        return line.number == stopAt;
    });
    return lines;
}

// One CR directly before the LF belongs to the line end, and just that one: a, CR, CR, LF gives a
// and one CR. A final line end opens no further empty line, but blank lines in between are kept
// and counted.
TEST(TableLines, CrLfAndLfLinesReadAlike) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"\r\n\r\na", {"", "", "a"}},
        {"", {}},
        // A CR that ends no line is part of it.
        {"a\rb\r\n", {"a\rb"}},
        {"a\r", {"a\r"}},
        {"a\r\r\n", {"a\r"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tableLines(c.text), c.lines) << testing::PrintToString(c.text);
    }
    EXPECT_EQ(tableLines("a\nb\nc\n", 2), (Lines{"a", "b"}));
}

TEST(TableLookups, ALfTableIsLookedUpAsACrLfTable) {
    const std::string lf = "program\\a.c\t11111111\t5\td\nprogram\\b.c\t22222222\t6\td\n";
    EXPECT_EQ(hashes::tableChecksum(lf, "program\\b.c"), "22222222");
    EXPECT_EQ(hashes::TableIndex(lf).fileDate("PROGRAM\\B.C"), 6);
    EXPECT_EQ(hashes::TableIndex(lf).find("program\\a.c"),
              std::optional<std::string_view>("program\\a.c\t11111111\t5\td"));
}

// The same table for each way of looking things up.
const std::string lookupTable = "program\\a.c\t11111111\t5\td\r\n"
                                "PROGRAM\\A.C\t22222222\t6\td\r\n"
                                "program\\tab\tin name.c\t6b9b9319\t8\t2004.06.15 13:45:30\r\n"
                                "program\\\xC4.c\t44444444\t9\td\r\n"
                                "program\\bad.c\t33333333\tx5\td\r\n"
                                "program\\empty.c\t\t7\td\r\n"
                                "notab\r\n"
                                "program\\last.c\t55555555\t10\td";

struct LookupCase {
    const char* path;
    std::int32_t date;
    const char* checksum;
};
// The path program\tab finds nothing because the name in the table goes on after its TAB. The
// expected values for a path without a line are 0 and 00000000.
const LookupCase lookupCases[] = {
    {"Program\\a.C", 5, "11111111"},
    {"program\\TAB\tin name.c", 8, "6b9b9319"},
    {"PROGRAM\\\xE4.C", 9, "44444444"},
    {"program\\empty.c", 7, ""},
    {"program\\last.c", 10, "55555555"},
    {"program\\missing.c", 0, "00000000"},
    {"program\\tab", 0, "00000000"},
    {"program", 0, "00000000"},
    {"", 0, "00000000"},
};

TEST(TableLookups, ATabInANameStaysInThePath) {
    for (const auto& c : lookupCases) {
        EXPECT_EQ(hashes::tableFileDate(lookupTable, c.path), c.date) << c.path;
        EXPECT_EQ(hashes::tableChecksum(lookupTable, c.path), c.checksum) << c.path;
    }
}

// The index must agree with findHashLine on hits, misses and repeated paths, where the first line
// counts: program\a.c has checksum 11111111, not 22222222. Building it over a table with a bad
// date raises nothing; fileDate for that path does.
TEST(TableIndex, AnswersAsTheSearchFromTheTop) {
    const hashes::TableIndex index(lookupTable);
    for (const auto& c : lookupCases) {
        EXPECT_EQ(index.fileDate(c.path), c.date) << c.path;
        EXPECT_EQ(index.checksum(c.path), c.checksum) << c.path;
        EXPECT_EQ(index.find(c.path), hashes::findHashLine(lookupTable, c.path)) << c.path;
    }
    EXPECT_EQ(index.find("NOTAB"), std::optional<std::string_view>("notab"));
    EXPECT_EQ(index.checksum("program\\bad.c"), "33333333");
    EXPECT_THROW(index.fileDate("program\\bad.c"), platform::ConvertError);
    EXPECT_FALSE(hashes::TableIndex("").find("").has_value());
}

// A line break in a name would split its hash line in two, so such files go to the second receiver
// instead of the sink. A TAB is no obstacle, because the fields are counted from the right.
TEST(ScanTables, NamesWithALineBreakAreLeftOutAndReported) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold a line break";
#else
    TempDir dir;
    dir.write("Build/a.c", "abc");
    dir.write("Build/two\nlines.c", "abc");
    dir.write("Build/carriage\rreturn.c", "abc");
    dir.write("Build/tab\there.c", "abc");
    std::vector<std::string> lines;
    std::vector<std::string> skipped;
    hashes::scanBuildTable(
        dir.tool("Build"), platform::LocaleFormat{},
        [&](const hashes::ScannedFile&, std::string_view line) { lines.emplace_back(line); },
        [&](const hashes::ScannedFile& file) {
            skipped.push_back(hashes::skippedProtocolLine(file));
        });
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_TRUE(line.starts_with("a.c\t") || line.starts_with("tab\there.c\t")) << line;
    }
    // Sorted because the order of the scan is not what is tested here.
    std::sort(skipped.begin(), skipped.end());
    const std::string prefix = "    left out of the table, the name holds a line break: ";
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0], prefix + dir.tool("Build") + "\\carriage\\rreturn.c");
    EXPECT_EQ(skipped[1], prefix + dir.tool("Build") + "\\two\\nlines.c");
    // Without a receiver they are left out all the same.
    std::size_t count = 0;
    // Both tables follow the rule: four files are scanned and two lines arrive.
    hashes::scanLocalTable(dir.tool("Build"), platform::LocaleFormat{},
                           [&](const hashes::ScannedFile&, std::string_view) { ++count; });
    EXPECT_EQ(count, 2u);
#endif
}

} // namespace
