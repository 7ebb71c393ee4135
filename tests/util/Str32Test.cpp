/*
 * Fixes the results of the string helpers by comparing input with expected text, then checks
 * appending on real files in a temporary directory. The cases dwell on the edges, such as empty
 * text, empty character sets and repeated delimiters. Where rows run through a loop, SCOPED_TRACE
 * adds the input to a failure message, since the line number alone would not tell which row
 * failed.
 */
#include "util/_4str32.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct PathCase {
    std::string path, delimiter, expected;
};

TEST(NormalizePath, Table) {
    // Runs of the delimiter shrink to one and a missing final one is added, but a leading pair
    // survives, as in the server paths; three leading ones become two. An empty path or an empty
    // delimiter leaves the text as it is, and of a longer delimiter only the first character is
    // appended.
    const PathCase cases[] = {
        {R"(C:\Games\Zorv)", "\\", R"(C:\Games\Zorv\)"},
        {R"(C:\Games\\Zorv\\)", "\\", R"(C:\Games\Zorv\)"},
        {"", "\\", ""},
        {"//server/share", "\\", R"(//server/share\)"},
        {"///x", "\\", R"(//x\)"},
        {R"(\\server\share)", "\\", R"(\\server\share\)"},
        {R"(\\\server\\share\)", "\\", R"(\\server\share\)"},
        {R"(\\?\C:\Games)", "\\", R"(\\?\C:\Games\)"},
        {R"(\/server)", "\\", R"(\/server\)"},
        {R"(C:\a\/b)", "\\", R"(C:\a\/b\)"},
        {R"(C:\a)", "", R"(C:\a)"},
        {R"(C:\a)", "\\/", R"(C:\a\)"},
        {"C:/a/", "\\", R"(C:/a/\)"},
        {".\\", "\\", ".\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NormalizePath(c.path, c.delimiter), c.expected);
    }
}

TEST(CollapseRepeats, Table) {
    // Only equal neighbours collapse, so a tab after a space stays even though both are in the
    // set.
    EXPECT_EQ(CollapseRepeats("a  b\t\tc", " \t"), "a b\tc");
    EXPECT_EQ(CollapseRepeats("aabb", ""), "aabb");
    EXPECT_EQ(CollapseRepeats("x", "x"), "x");
    EXPECT_EQ(CollapseRepeats("", "x"), "");
    EXPECT_EQ(CollapseRepeats(" \t \t", " \t"), " \t \t");
    EXPECT_EQ(CollapseRepeats("aaabaaa", "a"), "aba");
}

TEST(TranslateChars, Table) {
    EXPECT_EQ(TranslateChars("0042", "0", " "), "  42");
    EXPECT_EQ(TranslateChars("a\tb\t", "\t", " "), "a b ");
    // A single replacement character serves for the whole set.
    EXPECT_EQ(TranslateChars("abc", "abc", "x"), "xxx");
    EXPECT_EQ(TranslateChars("aba", "aa", "xy"), "xbx"); // first occurrence decides
    // The surplus z has no partner and plays no part.
    EXPECT_EQ(TranslateChars("abc", "ab", "xyz"), "xyc");
}

TEST(RepeatChar, Table) {
    EXPECT_EQ(RepeatChar('-', 3), "---");
    EXPECT_EQ(RepeatChar('-', 0), "");
    EXPECT_EQ(RepeatChar('-', -5), "");
}

TEST(RemoveChars, Table) {
    EXPECT_EQ(RemoveChars("a-b_c", "-_"), "abc");
    EXPECT_EQ(RemoveChars(" a b ", " "), "ab");
    EXPECT_EQ(RemoveChars("abc", ""), "abc");
}

TEST(ReplaceText, Table) {
    // Matches are taken from the left: the first two letters become b and the third remains,
    // giving "ba" and not "ab".
    EXPECT_EQ(ReplaceText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceText("ab", "abc", "x"), "ab");
    EXPECT_EQ(ReplaceText("xax", "x", "y"), "yay");
    EXPECT_EQ(ReplaceText("aa", "a", "aa"), "aaaa"); // the replacement is not scanned again
    EXPECT_EQ(RemoveText(R"(c:\build\program\a.c)", R"(c:\build\)"), R"(program\a.c)");
}

struct FieldCase {
    std::string text, delimiters;
    // Counts from 1; zero, negative numbers and numbers past the last field give an empty result.
    int n;
    std::string expected;
};

TEST(ExtractField, Table) {
    // Delimiters next to each other enclose an empty field, so field 2 of "a,,c" is empty and c is
    // field 3. With no delimiters the whole text is field 1.
    const FieldCase cases[] = {
        {"a\tb\tc", "\t", 2, "b"}, {"a,,c", ",", 2, ""}, {"a:b;c", ":;", 3, "c"},
        {"abc", ",", 1, "abc"},    {"abc", ",", 2, ""},  {"abc", ",", 0, ""},
        {"abc,", ",", 2, ""},      {"", ",", 1, ""},     {"abc", ",", -1, ""},
        {",a", ",", 1, ""},        {",a", ",", 2, "a"},  {"a,b", "", 1, "a,b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " n=" + std::to_string(c.n));
        EXPECT_EQ(ExtractField(c.text, c.delimiters, c.n), c.expected);
    }
}

TEST(TrimText, Table) {
    EXPECT_EQ(TrimText(" \t \t"), "");
    // Control codes are trimmed along with spaces, while the blank between a and b stays.
    EXPECT_EQ(TrimText("\x01 a b\r\n"), "a b");
    EXPECT_EQ(TrimText("\xa0x\xa0"), "\xa0x\xa0"); // code 160 is no blank here
    EXPECT_EQ(TrimText(""), "");
}

TEST(AppendToFile, AppendsBytesExactlyAndCreatesTheFile) {
    TempDir dir;
    const std::string file = dir.tool("log.txt");
    AppendToFile(file, "a");
    AppendToFile(file, "b");
    // The s suffix keeps the full length; as a plain literal the text would end at the zero byte.
    AppendToFile(file, "\r\n\x00\xff"s);
    EXPECT_EQ(readBytes(dir.native("log.txt")), "ab\r\n\x00\xff"s);
}

TEST(AppendToFile, RaisesWhenTheFileCannotBeWritten) {
    TempDir dir;
    dir.write("ro.txt", "x");
    dir.makeReadOnly("ro.txt");
    EXPECT_THROW(AppendToFile(dir.tool("ro.txt"), "y"), std::exception);
    // A missing file is created, but missing parent directories are not.
    EXPECT_THROW(AppendToFile(dir.tool("missing/dir/log.txt"), "y"), std::exception);
    EXPECT_EQ(readBytes(dir.native("ro.txt")), "x");
}

} // namespace
