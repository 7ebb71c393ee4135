#include "util/LineList.h"

#include <gtest/gtest.h>

namespace {

TEST(LineList, SplitsAtEveryKindOfLineBreak) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("a"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\n"), V{"a"});
    EXPECT_EQ(SplitLines("\r\n"), V{""});
    EXPECT_EQ(SplitLines("a\rb\nc\r\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n\r\nb\r\r"), (V{"a", "", "b", ""}));
    EXPECT_EQ(SplitLines("a\n\rb"), (V{"a", "", "b"}));
}

TEST(LineList, NormalisesBreaksToCrLf) {
    EXPECT_EQ(NormalizeLineBreaks("a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(NormalizeLineBreaks("a\n\r"), "a\r\n\r\n");
    EXPECT_EQ(NormalizeLineBreaks("a\r\nb"), "a\r\nb");
    EXPECT_EQ(NormalizeLineBreaks("a\r"), "a\r\n");
}

TEST(LineList, JoinsEveryLineWithCrLf) {
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
    EXPECT_EQ(JoinLines({"a", "b"}), "a\r\nb\r\n");
}

} // namespace
