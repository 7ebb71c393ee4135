#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// A local calendar date and time of day; the all-zero value stands for "no date".
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool isNull() const noexcept { return year == 0 && month == 0 && day == 0; }
    auto operator<=>(const DateTime&) const = default;
};

/// The user's date and time conventions, in date pictures (see formatDateTime).
struct LocaleFormat {
    std::string shortDate = "dd.mm.yyyy";
    std::string longTime = "hh:nn:ss";
    char dateSeparator = '.';
    char timeSeparator = ':';

    /// The conventions of the user's locale: on Windows the user's short date and long time
    /// formats, elsewhere the C library's date and time formats of LC_TIME.
    static LocaleFormat system();

    /// The conventions of a C library locale, from its name and its strftime formats for the
    /// date (D_FMT), the time (T_FMT) and the 12-hour time that "%r" stands for (T_FMT_AMPM).
    /// The year always has four digits, since a time stamp must not leave the century open;
    /// the C and POSIX locales, whose formats are terse placeholders, give "mm/dd/yyyy" and
    /// "h:nn:ss ampm". Weekday names and time zones have no place in a picture and are left
    /// out; a month name becomes the month's number.
    static LocaleFormat fromCLibrary(std::string_view localeName, std::string_view dateFormat,
                                     std::string_view timeFormat, std::string_view amPmTimeFormat);

    /// The conventions of Windows' short date and long time pictures ("dd.MM.yyyy",
    /// "h:mm:ss tt"), with the year in four digits as for fromCLibrary.
    static LocaleFormat fromWindowsPictures(std::string_view shortDate, std::string_view longTime);
};

/// Renders a date with a picture: yyyy/yy year, mm/m month, dd/d day, hh/h hour,
/// nn/n minute, ss/s second, am/pm or a/p for a 12-hour clock, ":" the locale's time
/// separator, "/" its date separator, text in quotes literal, every other character as is.
std::string formatDateTime(std::string_view picture, const DateTime& value,
                           const LocaleFormat& locale);

/// The default date-time text: the short date, one blank, the long time.
std::string defaultDateTimeText(const DateTime& value, const LocaleFormat& locale);

/// A point in time of the file system (seconds since 1970, UTC) as local date and time,
/// rounded down to an even second as the file listing reports it.
DateTime localFileTime(std::int64_t unixSeconds);

/// The current local date and time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

} // namespace platform
