#include "platform/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include <langinfo.h>
#include <locale.h>

namespace platform {

LocaleFormat LocaleFormat::system() {
    // The environment's LC_TIME, looked up without changing the process's own locale.
    const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::string name = "C";
    for (const char* variable : names) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    const locale_t locale = ::newlocale(LC_TIME_MASK, name.c_str(), locale_t{});
    if (locale == locale_t{}) {
        return fromCLibrary("C", "", "", ""); // an unknown locale is the C locale
    }
    LocaleFormat result =
        fromCLibrary(name, ::nl_langinfo_l(D_FMT, locale), ::nl_langinfo_l(T_FMT, locale),
                     ::nl_langinfo_l(T_FMT_AMPM, locale));
    ::freelocale(locale);
    return result;
}

DateTime localFileTime(std::int64_t unixSeconds) {
    // A file system can hold times whose year does not fit the calendar fields; such a time
    // shows as the nearest one of the years 1 to 9999 (a day inside, for any time zone).
    constexpr std::int64_t earliest = -62135596800 + 86400; // 0001-01-02 00:00:00 UTC
    constexpr std::int64_t latest = 253402300799 - 86400;   // 9999-12-30 23:59:59 UTC
    const std::time_t t = static_cast<std::time_t>(std::clamp(unixSeconds, earliest, latest));
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     tm.tm_sec & ~1};
}

DateTime SystemClock::now() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    // A leap second shows as the second before it.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

} // namespace platform
