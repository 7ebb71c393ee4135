/*
 * Checks how platform formats turn into date text, and the clock, code page and file time helpers
 * beside them. The locale tests build a LocaleFormat from C library formats, Windows pictures or
 * the environment, then print two fixed moments through defaultDateTimeText and compare whole
 * strings, so date part, time part and the blank between them are tested together. The clock is
 * checked between two readings taken around it. The code page tests go from byte to character and
 * back, and the last test feeds localFileTime seconds far outside the calendar.
 */
#include "platform/DateTime.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

using platform::DateTime;
using platform::LocaleFormat;

// Chosen so that the 24-hour and 12-hour clocks differ (14 and 2), and so that minute and second
// need a leading zero.
const DateTime afternoon{2004, 12, 13, 14, 5, 9};
// Day, month and hour have one digit each, which shows whether a format pads them. Hour 0 must
// become 12 AM on a 12-hour clock, never 0 AM.
const DateTime earlyMorning{2005, 1, 2, 0, 7, 3};

// One row of the table: the strings a locale would supply, then the text expected for each of the
// two moments above.
struct CLocaleCase {
    const char* name;
    const char* dateFormat;
    const char* timeFormat;
    const char* afternoon;
    const char* earlyMorning;
};

// Formats as glibc's locales define them.
TEST(LocaleFormat, FromTheCLibraryWithAFourDigitYear) {
    const char* const amPm = "%I:%M:%S %p";
    const CLocaleCase cases[] = {
        {"de_DE.UTF-8", "%d.%m.%Y", "%T", "13.12.2004 14:05:09", "02.01.2005 00:07:03"},
        {"en_US.UTF-8", "%m/%d/%Y", "%r", "12/13/2004 02:05:09 PM", "01/02/2005 12:07:03 AM"},
        // Two-digit years get all four.
        {"en_GB.UTF-8", "%d/%m/%y", "%T", "13/12/2004 14:05:09", "02/01/2005 00:07:03"},
        {"sv_SE.UTF-8", "%Y-%m-%d", "%H:%M:%S", "2004-12-13 14:05:09", "2005-01-02 00:07:03"},
        {"fi_FI.UTF-8", "%d.%m.%Y", "%H.%M.%S", "13.12.2004 14.05.09", "02.01.2005 00.07.03"},
        {"bg_BG.UTF-8", "%e.%m.%Y", "%k,%M,%S", "13.12.2004 14,05,09", "2.01.2005 0,07,03"},
        {"xx_XX", "%-d.%-m.%y", "%-H:%M", "13.12.2004 14:05", "2.1.2005 0:07"},
        // Literal text stays, letters included; names of days go, a month's name is a number.
        {"ja_JP.UTF-8", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H:%M:%S",
         "2004\xE5\xB9\xB4"
         "12\xE6\x9C\x88"
         "13\xE6\x97\xA5 14:05:09",
         "2005\xE5\xB9\xB4"
         "01\xE6\x9C\x88"
         "02\xE6\x97\xA5 00:07:03"},
        {"yy_YY", "%a %d de %B de %Y", "%Hh%M %Z", "13 de 12 de 2004 14h05",
         "02 de 01 de 2005 00h07"},
        {"zz_ZZ", "%D", "%R", "12/13/2004 14:05", "01/02/2005 00:07"},
        // C and POSIX: month first, the year in full, the 12-hour clock without padding.
        {"C", "%m/%d/%y", "%H:%M:%S", "12/13/2004 2:05:09 PM", "01/02/2005 12:07:03 AM"},
        {"POSIX", "%m/%d/%y", "%H:%M:%S", "12/13/2004 2:05:09 PM", "01/02/2005 12:07:03 AM"},
        {"C.UTF-8", "%m/%d/%y", "%T", "12/13/2004 2:05:09 PM", "01/02/2005 12:07:03 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale's name goes in with its formats because it can overrule them: the C and POSIX
        // rows pass a 24-hour format and still expect 2:05:09 PM.
        const LocaleFormat format =
            LocaleFormat::fromCLibrary(c.name, c.dateFormat, c.timeFormat, amPm);
        EXPECT_EQ(platform::defaultDateTimeText(afternoon, format), c.afternoon)
            << format.shortDate << " " << format.longTime;
        EXPECT_EQ(platform::defaultDateTimeText(earlyMorning, format), c.earlyMorning);
    }
}

// A separator is read from the finished format, so %T has to count as %H:%M:%S before its colon
// can be found. The empty last argument is enough here, since neither format uses %r.
TEST(LocaleFormat, SeparatorsAreTheFirstPunctuationOfEachFormat) {
    const LocaleFormat de = LocaleFormat::fromCLibrary("de_DE", "%d.%m.%Y", "%T", "");
    EXPECT_EQ(de.dateSeparator, '.');
    EXPECT_EQ(de.timeSeparator, ':');
    const LocaleFormat fi = LocaleFormat::fromCLibrary("fi_FI", "%Y-%m-%d", "%H.%M.%S", "");
    EXPECT_EQ(fi.dateSeparator, '-');
    EXPECT_EQ(fi.timeSeparator, '.');
    // The hash table's dates take the time separator, whatever the picture says.
    EXPECT_EQ(platform::formatDateTime("yyyy.mm.dd hh:nn:ss", afternoon, fi),
              "2004.12.13 14.05.09");
}

// The same two moments through Windows pictures, where the count of letters sets the padding:
// M/d/yyyy gives 1/2/2005, dd.MM.yyyy gives 02.01.2005. Quoted text is kept without its quotes,
// while the weekday (ddd) and the era (gg) vanish together with the blank after them.
TEST(LocaleFormat, FromWindowsPicturesWithAFourDigitYear) {
    const struct {
        const char* shortDate;
        const char* longTime;
        const char* afternoon;
        const char* earlyMorning;
    } cases[] = {
        {"dd.MM.yyyy", "HH:mm:ss", "13.12.2004 14:05:09", "02.01.2005 00:07:03"},
        {"M/d/yyyy", "h:mm:ss tt", "12/13/2004 2:05:09 PM", "1/2/2005 12:07:03 AM"},
        {"dd/MM/yy", "HH:mm:ss", "13/12/2004 14:05:09", "02/01/2005 00:07:03"},
        {"yyyy-MM-dd", "H:mm:ss", "2004-12-13 14:05:09", "2005-01-02 0:07:03"},
        {"ddd dd.MM.yyyy", "HH.mm.ss", "13.12.2004 14.05.09", "02.01.2005 00.07.03"},
        {"d 'de' MMMM 'de' yyyy", "HH'h'mm", "13 de 12 de 2004 14h05", "2 de 01 de 2005 00h07"},
        {"gg yyyy/MM/dd", "tt h:mm:ss", "2004/12/13 PM 2:05:09", "2005/01/02 AM 12:07:03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortDate);
        const LocaleFormat format = LocaleFormat::fromWindowsPictures(c.shortDate, c.longTime);
        EXPECT_EQ(platform::defaultDateTimeText(afternoon, format), c.afternoon)
            << format.shortDate << " " << format.longTime;
        EXPECT_EQ(platform::defaultDateTimeText(earlyMorning, format), c.earlyMorning);
    }
}

#ifndef _WIN32

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // Keeps the name as a bare pointer, so the string must outlive the object. The old value is
    // copied into a string, because setenv may invalidate what getenv returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        ::setenv(name, value, 1);
    }
    // A copy would restore the variable a second time, perhaps after someone else had set it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        // An empty optional means the variable was not set at all. One that was set to an empty
        // string is put back as empty, not removed.
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

#endif

TEST(LocaleFormat, SystemTakesTheEnvironmentsLocaleAndAnUnknownOneIsC) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the user's date and time formats from the user's settings, "
                    "not from the environment";
#else
    for (const char* name : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
        SCOPED_TRACE(name);
        // LC_ALL outranks LC_TIME and LANG, so the result does not depend on the locale of the
        // machine running the test. The old value returns at the end of each pass.
        const ScopedVariable all("LC_ALL", name);
        EXPECT_EQ(platform::defaultDateTimeText(afternoon, LocaleFormat::system()),
                  "12/13/2004 2:05:09 PM");
    }
#endif
}

TEST(SystemClock, TellsTheLocalTimeOfNow) {
    // The C struct counts years from 1900 and months from 0, so December 2004 arrives as 104 and
    // 11 and leaves as 2004 and 12.
    const auto local = [](std::time_t t) {
        std::tm tm{};
#ifdef _WIN32
        localtime_s(&tm, &t);
#else
        ::localtime_r(&t, &tm);
#endif
        return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                        tm.tm_hour,        tm.tm_min,     tm.tm_sec};
    };
    // The same clock as the one looked at: std::time may read a coarser one, which can lag a
    // second behind at a second's turn.
    const auto seconds = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    // The clock cannot be compared with a fixed value, so it is read between two other readings.
    // Equality is allowed, as all three usually fall within one second.
    const DateTime before = local(seconds());
    const DateTime now = platform::SystemClock().now();
    const DateTime after = local(seconds());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(CodePage, EveryByteHasACharacterAndComesBack) {
    // The loop variable is an int because an unsigned char could never reach 256 and the loop
    // would not end.
    for (int b = 0; b < 256; ++b) {
        const char16_t u = platform::unicodeOf(static_cast<unsigned char>(b));
        // Where plain char is signed, byte 0xE4 would come back as -28 and not equal 228, hence
        // the cast.
        EXPECT_EQ(static_cast<unsigned char>(platform::byteOf(u)), b) << b;
    }
    EXPECT_EQ(platform::unicodeOf(0x80), u'\u20AC');
    EXPECT_EQ(platform::unicodeOf(0xE4), u'\u00E4');
    // windows-1252 assigns nothing to 0x81, so the byte stands for the control character of the
    // same number. That keeps the round trip above complete.
    EXPECT_EQ(platform::unicodeOf(0x81), u'\u0081');
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
    // U+0080 is among them because byte 0x80 is taken by the euro sign, which leaves that control
    // character without a byte. 0xD83D is half of a surrogate pair and no character by itself.
    for (const char16_t u :
         {char16_t{0x80}, char16_t{0x100}, char16_t{0x4E2D}, char16_t{0xFFFD}, char16_t{0xD83D}}) {
        EXPECT_EQ(platform::byteOf(u), '?') << static_cast<int>(u);
    }
    EXPECT_EQ(platform::byteOf(u'\u20AC'), '\x80');
    EXPECT_EQ(platform::byteOf(u'\u0178'), '\x9F');
}

} // namespace

TEST(LocalFileTime, TimesBeyondTheCalendarShowAsItsNearestYears) {
    // The two limits leave no room for arithmetic such as adding a zone offset. 2^60 seconds, some
    // 36 billion years, has that room but is still far beyond year 9999.
    const struct {
        std::int64_t seconds;
        int year;
    } cases[] = {
        {std::numeric_limits<std::int64_t>::max(), 9999},
        {std::numeric_limits<std::int64_t>::min(), 1},
        {std::int64_t{1} << 60, 9999},
        {-(std::int64_t{1} << 60), 1},
    };
    for (const auto& c : cases) {
        const platform::DateTime t = platform::localFileTime(c.seconds);
        EXPECT_EQ(t.year, c.year) << c.seconds;
        // The nearest year has to come as a usable date; a null DateTime would count as no date at
        // all.
        EXPECT_FALSE(t.isNull()) << c.seconds;
    }
    // Ordinary times are untouched (noon keeps the day in every time zone).
    const platform::DateTime noon = platform::localFileTime(1102939200); // 2004-12-13 12:00 UTC
    EXPECT_EQ(noon.year, 2004);
    EXPECT_EQ(noon.month, 12);
    EXPECT_EQ(noon.day, 13);
}
