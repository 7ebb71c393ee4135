/*
 * Checks the 32-bit form of a file date: packing, unpacking, its text and the test for valid bit
 * patterns. From the top bit down it holds the year since 1980, month, day, hour, minute and half
 * seconds, and it is read as a signed integer. Zero is kept for "no date", so a real date outside
 * 1980 to 2107 is moved to the nearest limit and not to zero.
 */
#include "support/PackedDate.h"
#include "hashes/FileChecksum.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// The first two cases spell out the shifts, which ties the result to the bit layout without
// relying on the helper that the other cases use.
TEST(PackDate, FatFieldsAsSignedInteger) {
    const struct {
        DateTime value;
        std::int32_t expected;
    } cases[] = {
        {{2004, 6, 15, 13, 45, 30},
         (24 << 25) + (6 << 21) + (15 << 16) + (13 << 11) + (45 << 5) + 15},
        {{1980, 1, 1, 0, 0, 0}, (1 << 21) + (1 << 16)},
        {{2043, 12, 31, 23, 59, 58}, packed(2043, 12, 31, 23, 59, 58)},
        {{2044, 1, 1, 0, 0, 0}, packed(2044, 1, 1, 0, 0, 0)},
        {{2107, 12, 31, 23, 59, 58}, packed(2107, 12, 31, 23, 59, 58)},
        // An odd second is halved down.
        {{2004, 6, 15, 13, 45, 31}, packed(2004, 6, 15, 13, 45, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::packDate(c.value), c.expected) << c.value.year;
    }
    // The sign changes between 2043 and 2044, as the year offset goes from 63 to 64 and reaches
    // the top bit. Comparing packed dates as signed numbers therefore does not give their order in
    // time across that point.
    EXPECT_GT(hashes::packDate({2043, 12, 31, 23, 59, 58}), 0);
    EXPECT_LT(hashes::packDate({2044, 1, 1, 0, 0, 0}), 0);
    EXPECT_LT(hashes::packDate({2107, 12, 31, 23, 59, 58}), 0);
}

TEST(PackDate, OnlyTheNullDateGivesZero) {
    EXPECT_EQ(hashes::packDate(DateTime{}), 0);
    // A month of 13 is no date, so it packs to 0 like an empty value and is not moved to a limit.
    EXPECT_EQ(hashes::packDate(DateTime{2004, 13, 1, 0, 0, 0}), 0);
}

// The whole date is replaced, not just the year: one step before 1980, 1979-12-31 23:59:58 becomes
// 1980-01-01 00:00:00 and does not keep its month or time.
TEST(PackDate, YearsOutsideTheRangeTakeTheNearestPackedDate) {
    const std::int32_t first = packed(1980, 1, 1, 0, 0, 0);
    const std::int32_t last = packed(2107, 12, 31, 23, 59, 58);
    const struct {
        DateTime value;
        std::int32_t expected;
    } cases[] = {
        {{1979, 12, 31, 23, 59, 58}, first}, {{1970, 1, 1, 0, 0, 0}, first},
        {{1601, 1, 1, 0, 0, 0}, first},      {{2108, 1, 1, 0, 0, 0}, last},
        {{2150, 6, 15, 13, 45, 30}, last},   {{9999, 12, 31, 23, 59, 59}, last},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::packDate(c.value), c.expected) << c.value.year;
        EXPECT_NE(hashes::packDate(c.value), 0) << c.value.year;
    }
}

// The seconds are even because an odd one would come back one lower. 2044-02-29 covers a leap day
// in a value that is negative when packed.
TEST(UnpackDate, RoundTripAndZero) {
    EXPECT_TRUE(hashes::unpackDate(0).isNull());
    for (const DateTime& value :
         {DateTime{2004, 6, 15, 13, 45, 30}, DateTime{1980, 1, 1, 0, 0, 0},
          DateTime{2044, 2, 29, 12, 0, 2}, DateTime{2107, 12, 31, 23, 59, 58}}) {
        EXPECT_EQ(hashes::unpackDate(hashes::packDate(value)), value) << value.year;
    }
}

TEST(DateText, PictureWithTheLocaleTimeSeparator) {
    platform::LocaleFormat colon;
    colon.timeSeparator = ':';
    platform::LocaleFormat dot;
    dot.timeSeparator = '.';
    dot.dateSeparator = '/';
    const DateTime when{2004, 6, 5, 3, 4, 8};
    EXPECT_EQ(hashes::dateText(when, colon), "2004.06.05 03:04:08");
    // The dots of the date are part of the picture, not the locale's date separator.
    EXPECT_EQ(hashes::dateText(when, dot), "2004.06.05 03.04.08");
    // The text is made from the full date, so a year that cannot be packed is still written as it
    // is.
    EXPECT_EQ(hashes::dateText({2150, 1, 2, 23, 0, 0}, colon), "2150.01.02 23:00:00");
}

} // namespace

namespace {

TEST(ValidPackedDate, OnlyDatesAndTimesThatExist) {
    // Puts the fields together without checking them, so that impossible dates can be built. The
    // shifts are done unsigned because a year from 2044 on reaches the top bit.
    const auto bits = [](int year, int month, int day, int hour, int minute, int halfSeconds) {
        return static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(year - 1980) << 25) |
            (static_cast<std::uint32_t>(month) << 21) | (static_cast<std::uint32_t>(day) << 16) |
            (static_cast<std::uint32_t>(hour) << 11) | (static_cast<std::uint32_t>(minute) << 5) |
            static_cast<std::uint32_t>(halfSeconds));
    };
    const struct {
        std::int32_t packed;
        bool valid;
    } cases[] = {
        {bits(2004, 6, 15, 13, 45, 15), true},  {bits(2000, 2, 29, 0, 0, 0), true},
        {bits(2107, 12, 31, 23, 59, 29), true}, {0, false},
        {bits(1980, 0, 15, 0, 0, 0), false},    {bits(2004, 13, 1, 0, 0, 0), false},
        {bits(2004, 6, 0, 0, 0, 0), false},     {bits(2004, 6, 31, 0, 0, 0), false},
        {bits(2100, 2, 29, 0, 0, 0), false},    {bits(2004, 6, 15, 24, 0, 0), false},
        {bits(2004, 6, 15, 0, 60, 0), false},   {bits(2004, 6, 15, 0, 0, 30), false},
    };
    // The limits include the calendar: 2000 has a 29 February and 2100 has none. 30 half seconds
    // would be second 60, so 29 is the highest value.
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::isValidPackedDate(c.packed), c.valid) << c.packed;
    }
    EXPECT_TRUE(hashes::isValidPackedDate(hashes::packDate({2044, 1, 1, 0, 0, 0})));
}

} // namespace
