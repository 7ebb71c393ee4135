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

    /// The conventions of the user's locale.
    static LocaleFormat system();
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
