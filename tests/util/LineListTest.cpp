/*
 * Pins down how text is cut into lines, brought to CR LF breaks and joined again. CR, LF and the
 * pair CR LF each end one line, and a break at the very end starts no further line.
 */
#include "util/LineList.h"

#include <gtest/gtest.h>

namespace {

TEST(LineList, SplitsAtEveryKindOfLineBreak) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(splitLines("a"), V{"a"});
    EXPECT_EQ(splitLines("a\r\n"), V{"a"});
    EXPECT_EQ(splitLines("\r\n"), V{""});
    EXPECT_EQ(splitLines("a\rb\nc\r\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\n\r\nb\r\r"), (V{"a", "", "b", ""}));
    // LF before CR is no pair but two breaks, so an empty line lies between.
    EXPECT_EQ(splitLines("a\n\rb"), (V{"a", "", "b"}));
}

TEST(LineList, NormalisesBreaksToCrLf) {
    EXPECT_EQ(normalizeLineBreaks("a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(normalizeLineBreaks("a\n\r"), "a\r\n\r\n");
    EXPECT_EQ(normalizeLineBreaks("a\r\nb"), "a\r\nb");
    EXPECT_EQ(normalizeLineBreaks("a\r"), "a\r\n");
}

TEST(LineList, JoinsEveryLineWithCrLf) {
    EXPECT_EQ(joinLines({}), "");
    EXPECT_EQ(joinLines({""}), "\r\n");
    EXPECT_EQ(joinLines({"a", "b"}), "a\r\nb\r\n");
}

} // namespace
