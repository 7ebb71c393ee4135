/*
 * Checks the functions that turn bytes or the tool's own text into something printable.
 * escapedText gets raw bytes that should be UTF-8, while shownText and unicodeText start from
 * windows-1252 text. Both tests skip on systems where their expectations about names do not hold.
 */
#include "cli/Shown.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Where names are UTF-8 (POSIX), what is printed is valid UTF-8 and on one line.
TEST(Shown, EscapesWhatATerminalWouldTakeForAnotherLineOrAStrayByte) {
    if (platform::nameableNative("a\\b")) {
        GTEST_SKIP() << "names are in the code page here, not UTF-8";
    }
    // Valid sequences of two, three and four bytes pass unchanged. The nul case states its length
    // because a plain literal would end at the embedded zero: 3 + 1 + 4 + 1 + 4 + 1 = 14.
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain/Z\xC3\xB6rv \xE2\x80\x93 \xC3\xA9"
         "dition",
         "plain/Z\xC3\xB6rv \xE2\x80\x93 \xC3\xA9"
         "dition"},
        {"four \xF0\x9F\x8E\xB2 bytes", "four \xF0\x9F\x8E\xB2 bytes"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul\0bell\a del\x7F", 14), "nul\\x00bell\\x07 del\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"latin1 \xF6 alone", "latin1 \\xF6 alone"},
        {"cut \xC3", "cut \\xC3"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapedText(c.bytes), c.shown) << testing::PrintToString(c.bytes);
    }
}

TEST(Shown, TheToolsPathsInTheSystemsSpelling) {
    if (platform::nameableNative("a\\b")) {
        GTEST_SKIP() << "the tool's paths are the system's here";
    }
    // windows-1252 text: 0xF6 is o with diaeresis, 0x96 an en dash.
    EXPECT_EQ(shownText("\\tmp\\Z\xF6rv \x96 \xE9"
                        "dition\\a\x01.c"),
              "/tmp/Z\xC3\xB6rv \xE2\x80\x93 \xC3\xA9"
              "dition/a\\x01.c");
    // 0xC4 is U+00C4, which UTF-8 writes as C3 84.
    EXPECT_EQ(unicodeText("\xC4rger"), "\xC3\x84rger");
    EXPECT_EQ(jsonText("/tmp/a"), "/tmp/a");
}

} // namespace
