#include "platform/DateTime.h"

#include <QDateTime>
#include <QLocale>

#include <cctype>
#include <ctime>

namespace platform {

namespace {

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Turns a Qt date or time format into a date picture of formatDateTime.
std::string pictureFromQt(const QString& format, char dateSeparator, char timeSeparator) {
    std::string picture;
    const QByteArray f = format.toLatin1();
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char c = f[i];
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run] == c) {
            ++run;
        }
        switch (c) {
        case 'y':
            picture += run >= 3 ? "yyyy" : "yy";
            break;
        case 'M':
            picture += run >= 2 ? "mm" : "m";
            break;
        case 'd':
            picture += run >= 2 ? "dd" : "d";
            break;
        case 'H':
        case 'h':
            picture += run >= 2 ? "hh" : "h";
            break;
        case 'm':
            picture += run >= 2 ? "nn" : "n";
            break;
        case 's':
            picture += run >= 2 ? "ss" : "s";
            break;
        case 'A':
        case 'a':
            picture += "ampm";
            run = (i + 1 < f.size() && (f[i + 1] == 'P' || f[i + 1] == 'p')) ? 2 : 1;
            break;
        case 't':
        case 'z':
            break;
        default:
            if (c == dateSeparator) {
                picture.append(static_cast<std::size_t>(run), '/');
            } else if (c == timeSeparator) {
                picture.append(static_cast<std::size_t>(run), ':');
            } else {
                picture.append(static_cast<std::size_t>(run), c);
            }
        }
        i += run - 1;
    }
    while (!picture.empty() && picture.back() == ' ') {
        picture.pop_back();
    }
    return picture;
}

char firstSeparator(const QString& format, const char* fieldLetters) {
    for (const QChar ch : format) {
        const char c = static_cast<char>(ch.toLatin1());
        if (c != 0 && !std::isalpha(static_cast<unsigned char>(c)) &&
            !std::strchr(fieldLetters, c)) {
            return c;
        }
    }
    return 0;
}

bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
    if (text.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

LocaleFormat LocaleFormat::system() {
    const QLocale locale = QLocale::system();
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const QString time = locale.timeFormat(QLocale::LongFormat);
    LocaleFormat result;
    if (const char s = firstSeparator(date, " "); s != 0) {
        result.dateSeparator = s;
    }
    if (const char s = firstSeparator(time, " "); s != 0) {
        result.timeSeparator = s;
    }
    result.shortDate = pictureFromQt(date, result.dateSeparator, result.timeSeparator);
    result.longTime = pictureFromQt(time, result.dateSeparator, result.timeSeparator);
    return result;
}

std::string formatDateTime(std::string_view picture, const DateTime& v,
                           const LocaleFormat& locale) {
    std::string out;
    const bool twelveHour = picture.find("am/pm") != std::string_view::npos ||
                            picture.find("ampm") != std::string_view::npos ||
                            picture.find("a/p") != std::string_view::npos;
    const int hour12 = v.hour % 12 == 0 ? 12 : v.hour % 12;
    const int hour = twelveHour ? hour12 : v.hour;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t run = 1;
        while (i + run < picture.size() &&
               std::tolower(static_cast<unsigned char>(picture[i + run])) == lower) {
            ++run;
        }
        if (c == '"' || c == '\'') {
            const auto end = picture.find(c, i + 1);
            const auto stop = end == std::string_view::npos ? picture.size() : end;
            out.append(picture.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (startsWithNoCase(picture, i, "am/pm")) {
            out += v.hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        if (startsWithNoCase(picture, i, "ampm")) {
            out += v.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        if (startsWithNoCase(picture, i, "a/p")) {
            out += v.hour < 12 ? "A" : "P";
            i += 3;
            continue;
        }
        switch (lower) {
        case 'y':
            out += run >= 3 ? std::to_string(v.year) : twoDigits(v.year % 100);
            break;
        case 'm':
            out += run >= 2 ? twoDigits(v.month) : std::to_string(v.month);
            break;
        case 'd':
            out += run >= 2 ? twoDigits(v.day) : std::to_string(v.day);
            break;
        case 'h':
            out += run >= 2 ? twoDigits(hour) : std::to_string(hour);
            break;
        case 'n':
            out += run >= 2 ? twoDigits(v.minute) : std::to_string(v.minute);
            break;
        case 's':
            out += run >= 2 ? twoDigits(v.second) : std::to_string(v.second);
            break;
        case ':':
            out.append(run, locale.timeSeparator);
            break;
        case '/':
            out.append(run, locale.dateSeparator);
            break;
        default:
            out.append(picture.substr(i, run));
        }
        i += run;
    }
    return out;
}

std::string defaultDateTimeText(const DateTime& value, const LocaleFormat& locale) {
    return formatDateTime(locale.shortDate, value, locale) + " " +
           formatDateTime(locale.longTime, value, locale);
}

DateTime localFileTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     tm.tm_sec & ~1};
}

DateTime SystemClock::now() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

} // namespace platform
