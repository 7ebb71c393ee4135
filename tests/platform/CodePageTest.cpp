/*
 * Checks lower case, comparison and conversion to and from Unicode for text of one byte per
 * character. What a byte above 0x7F means depends on the code page, so codePage() selects the
 * expectations: there are full ones for 1252 and 1251, and with other pages the tests keep to
 * ASCII and to rules that need no table.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The code page the tool's text is in: the system's ANSI code page on Windows,
// windows-1252 elsewhere.
unsigned codePage() {
#ifdef _WIN32
    return GetACP();
#else
    return 1252;
#endif
}

TEST(SystemCodePage, IsTheSystemsAnsiCodePage) {
    // Set by the test run that gives Wine another system locale.
    const char* expected = std::getenv("QUORREL_EXPECTED_ACP");
    // Without the variable there is nothing to compare with, so an ordinary run skips instead of
    // failing.
    if (expected == nullptr) {
        GTEST_SKIP() << "no code page was asked for";
    }
    EXPECT_EQ(codePage(), static_cast<unsigned>(std::atoi(expected)));
}

// Two equal values mean that the byte must stay as it is, being lower case already or having no
// other case.
struct LowerCase {
    unsigned char byte, lower;
};

// Bytes whose lower case tells the code pages apart.
const LowerCase cp1252[] = {
    {'A', 'a'},   {'Z', 'z'},   {'a', 'a'},   {'0', '0'},   {0xC0, 0xE0}, {0xC4, 0xE4},
    {0xD6, 0xF6}, {0xD7, 0xD7}, {0xDE, 0xFE}, {0xDF, 0xDF}, {0x8A, 0x9A}, {0x8C, 0x9C},
    {0x8E, 0x9E}, {0x9F, 0xFF}, {0xA8, 0xA8}, {0xE4, 0xE4}, {0xFF, 0xFF}, {0x00, 0x00},
};
// 0xD7 tells the two tables apart: it is the multiplication sign in 1252 and stays, but a letter
// here that becomes 0xF7. 0xA8 differs likewise. The distance is not constant either: 0xC0 moves
// by 0x20, 0x80 by 0x10.
const LowerCase cp1251[] = {
    {'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDF, 0xFF}, {0xD7, 0xF7}, {0xA8, 0xB8},
    {0xAA, 0xBA}, {0x8A, 0x9A}, {0x80, 0x90}, {0xE0, 0xE0}, {0xFF, 0xFF}, {0x00, 0x00},
};

TEST(SystemCodePage, LowerCaseFollowsTheCodePage) {
    const unsigned page = codePage();
    std::vector<LowerCase> cases;
    if (page == 1252) {
        cases.assign(std::begin(cp1252), std::end(cp1252));
    } else if (page == 1251) {
        cases.assign(std::begin(cp1251), std::end(cp1251));
    } else {
        cases = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'0', '0'}};
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << page << ", byte " << int(c.byte));
        EXPECT_EQ(platform::lowerByte(c.byte), c.lower);
        // The braces make a string of exactly two characters, so a zero byte counts as text and
        // the X behind it must still be converted. In 1252, 0xC4 and X become 0xE4 and x.
        const std::string text{static_cast<char>(c.byte), 'X'};
        EXPECT_EQ(platform::lowerCase(text), (std::string{static_cast<char>(c.lower), 'x'}));
    }
}

TEST(SystemCodePage, LowerCaseOfATextIsThatOfEachOfItsBytes) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    const std::string lower = platform::lowerCase(all);
    // Has to stop the test on failure, because the loop below indexes `lower` up to 255.
    ASSERT_EQ(lower.size(), all.size());
    for (int i = 0; i < 256; ++i) {
        // Plain char may be signed, where 0xE4 would be -28; the casts compare byte values.
        EXPECT_EQ(static_cast<unsigned char>(lower[i]),
                  platform::lowerByte(static_cast<unsigned char>(i)))
            << i;
    }
    EXPECT_EQ(platform::lowerCase("program\\Ships\\SHIPS.C 123 \t-_"),
              "program\\ships\\ships.c 123 \t-_");
}

TEST(SystemCodePage, CompareTextIgnoresCaseAndOrdersDigitsByValue) {
    EXPECT_EQ(platform::compareText("Program\\A.c", "PROGRAM\\a.C"), 0);
    EXPECT_EQ(platform::compareText("", ""), 0);
    EXPECT_LT(platform::compareText("", "a"), 0);
    EXPECT_GT(platform::compareText("b", "A"), 0);
    // By raw bytes 'a' (97) would come after 'B' (66), so this holds only if case is ignored for
    // the order too, not just for equality.
    EXPECT_LT(platform::compareText("a", "B"), 0);
    EXPECT_LT(platform::compareText("file1", "file2"), 0);
    // A text that is the beginning of another comes first; the next check shows the same with
    // different case.
    EXPECT_LT(platform::compareText("abc", "abcd"), 0);
    EXPECT_GT(platform::compareText("abcd", "ABC"), 0);
    if (codePage() == 1252) {
        EXPECT_EQ(platform::compareText("\xC4rger", "\xE4RGER"), 0); // Ärger, äRGER
    } else if (codePage() == 1251) {
        EXPECT_EQ(platform::compareText("\xCC\xEE\xF1\xEA\xE2\xE0", "\xEC\xCE\xD1\xCA\xC2\xC0"),
                  0); // Москва, мОСКВА
    }
}

TEST(SystemCodePage, CharactersFollowTheCodePageAndEveryByteComesBack) {
    // The round trip holds only if no two bytes share a character, even those the code page leaves
    // unassigned.
    for (int i = 0; i < 256; ++i) {
        const auto byte = static_cast<unsigned char>(i);
        EXPECT_EQ(static_cast<unsigned char>(platform::byteOf(platform::unicodeOf(byte))), byte)
            << i;
    }
    EXPECT_EQ(platform::unicodeOf('A'), u'A');
    EXPECT_EQ(platform::byteOf(u'\u4E2D'), '?'); // no code page here has it
    if (codePage() == 1252) {
        EXPECT_EQ(platform::unicodeOf(0x80), u'\u20AC');
        EXPECT_EQ(platform::unicodeOf(0xE4), u'\u00E4');
    } else if (codePage() == 1251) {
        EXPECT_EQ(platform::unicodeOf(0xC0), u'\u0410');
        EXPECT_EQ(platform::unicodeOf(0xB8), u'\u0451');
        // Capitals run in step here: 0xC6 is six after 0xC0, as U+0416 is six after U+0410.
        EXPECT_EQ(platform::byteOf(u'\u0416'), '\xC6');
    }
}

} // namespace
