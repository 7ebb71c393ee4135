#include "platform/DateTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include <windows.h>

namespace platform {

LocaleFormat LocaleFormat::system() {
    const auto info = [](LCTYPE type) {
        char buffer[128] = {};
        const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer) : std::string();
    };
    const std::string date = info(LOCALE_SSHORTDATE);
    const std::string time = info(LOCALE_STIMEFORMAT);
    if (date.empty() || time.empty()) {
        return LocaleFormat{};
    }
    return fromWindowsPictures(date, time);
}

namespace {

// The C library of Windows converts only the years 1970 to 3000. Windows' own conversion
// reaches from 1601 on, with the time zone's rules of that year; a time before 1601 shows
// in UTC, where a zone's offset is no matter against the centuries.
DateTime windowsLocalTime(std::int64_t t) {
    constexpr std::int64_t secondsFrom1601 = 11644473600;
    constexpr std::int64_t day = 86400;
    if (t >= -secondsFrom1601 + day) {
        ULARGE_INTEGER ticks{};
        ticks.QuadPart = static_cast<ULONGLONG>(t + secondsFrom1601) * 10000000ULL;
        FILETIME file{ticks.LowPart, ticks.HighPart};
        SYSTEMTIME utc{};
        SYSTEMTIME local{};
        if (FileTimeToSystemTime(&file, &utc) &&
            SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
            return DateTime{local.wYear, local.wMonth,  local.wDay,
                            local.wHour, local.wMinute, local.wSecond & ~1};
        }
    }
    // The civil date of a day count (days since 1970-01-01), proleptic Gregorian.
    const std::int64_t days = t >= 0 ? t / day : (t - (day - 1)) / day;
    const std::int64_t second = t - days * day;
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return DateTime{year,
                    month,
                    static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1),
                    static_cast<int>(second / 3600),
                    static_cast<int>(second / 60 % 60),
                    static_cast<int>(second % 60) & ~1};
}

} // namespace

DateTime localFileTime(std::int64_t unixSeconds) {
    // A file system can hold times whose year does not fit the calendar fields; such a time
    // shows as the nearest one of the years 1 to 9999 (a day inside, for any time zone).
    constexpr std::int64_t earliest = -62135596800 + 86400; // 0001-01-02 00:00:00 UTC
    constexpr std::int64_t latest = 253402300799 - 86400;   // 9999-12-30 23:59:59 UTC
    const std::time_t t = static_cast<std::time_t>(std::clamp(unixSeconds, earliest, latest));
    std::tm tm{};
    if (localtime_s(&tm, &t) != 0) {
        return windowsLocalTime(t);
    }
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     tm.tm_sec & ~1};
}

DateTime SystemClock::now() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_s(&tm, &t);
    // A leap second shows as the second before it.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

} // namespace platform
