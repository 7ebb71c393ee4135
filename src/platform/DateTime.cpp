/*
 * Turns a system's date and time formats into pictures, and a DateTime into text by such a
 * picture. strftime formats and Windows pictures are both broken into Pieces first; formatOf then
 * finds the separators among the literal pieces and builds the two pictures with them.
 * formatDateTime reads the pictures and puts the locale's separators back for "/" and ":". What
 * pictureOf quotes therefore has to match what formatDateTime and appendField treat as special.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Pads but does not cut: 7 gives "07" and 123 stays "123".
std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// A locale's format as pieces: fields already in picture form, and literal text.
struct Piece {
    // True when the text is picture letters to be copied unquoted; false when it is literal text
    // that pictureOf may have to quote.
    bool field = false;
    std::string text;
};
using Pieces = std::vector<Piece>;

void addField(Pieces& pieces, std::string picture) {
    pieces.push_back({true, std::move(picture)});
}

void addLiteral(Pieces& pieces, char c) {
    // Neighbouring literal characters share one piece; a new one starts only at the beginning or
    // after a field.
    if (pieces.empty() || pieces.back().field) {
        pieces.push_back({false, {}});
    }
    pieces.back().text += c;
}

bool isSeparatorCandidate(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are ruled out before ispunct, whose answer for them depends on the C
    // locale. Quotes are no candidates because they delimit literal text in a picture.
    return u < 0x80 && std::ispunct(u) && c != '"' && c != '\'';
}

// The first punctuation of the format's literal text, as Windows names its separators.
char firstSeparator(const Pieces& pieces, char fallback) {
    // Pieces are searched from the left, so "%d.%m.%Y" gives '.'. A format with no punctuation in
    // its literal text keeps the fallback.
    for (const Piece& piece : pieces) {
        if (piece.field) {
            continue;
        }
        for (const char c : piece.text) {
            if (isSeparatorCandidate(c)) {
                return c;
            }
        }
    }
    return fallback;
}

bool isPictureLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Literal text stays literal: the separators become the picture's "/" and ":", anything
// else that a picture would read as a field is quoted. Runs of blanks count as one, and
// the blanks that a left-out field leaves at either end go.
std::string pictureOf(const Pieces& pieces, char dateSeparator, char timeSeparator) {
    std::string picture;
    for (const Piece& piece : pieces) {
        if (piece.field) {
            picture += piece.text;
            continue;
        }
        for (const char c : piece.text) {
            // For "%a %d %b" the weekday yields no piece, so the blank after it meets an empty
            // picture and is dropped, leaving "dd mm".
            if (c == ' ' && (picture.empty() || picture.back() == ' ')) {
                continue;
            }
            // When both separators are the same character, this test wins and a time picture gets
            // "/" too; the text is unchanged, since formatDateTime then writes the same character
            // for either.
            if (c == dateSeparator) {
                picture += '/';
            } else if (c == timeSeparator) {
                picture += ':';
            } else if (c == '"') {
                // A quoted run ends at the next quote of its own kind, so a double quote has to
                // stand between single ones.
                picture += "'\"'";
            } else if (c == '\'' || c == '/' || c == ':' || isPictureLetter(c)) {
                // A "/" or ":" that is not the separator must be quoted, or formatDateTime would
                // replace it: with '.' as date separator, "%d.%m/%Y" becomes dd/mm"/"yyyy and
                // shows as 05.03/2024. Letters are quoted one by one, and adjacent quoted runs
                // read back as continuous text.
                picture += '"';
                picture += c;
                picture += '"';
            } else {
                picture += c;
            }
        }
    }
    while (!picture.empty() && picture.back() == ' ') {
        picture.pop_back();
    }
    return picture;
}

LocaleFormat formatOf(const Pieces& date, const Pieces& time) {
    LocaleFormat result;
    // Both separators must be known before either picture is built, because each picture is
    // checked against both. LocaleFormat's own defaults serve as fallbacks.
    result.dateSeparator = firstSeparator(date, result.dateSeparator);
    result.timeSeparator = firstSeparator(time, result.timeSeparator);
    result.shortDate = pictureOf(date, result.dateSeparator, result.timeSeparator);
    result.longTime = pictureOf(time, result.dateSeparator, result.timeSeparator);
    return result;
}

// The picture's field for one of strftime's conversions; empty for a conversion that shows
// none.
std::string_view fieldOf(char conversion, bool unpadded) {
    switch (conversion) {
    case 'd':
        return unpadded ? "d" : "dd";
    case 'e':
        return "d";
    case 'm':
    case 'b':
    case 'B':
    case 'h':
        return unpadded ? "m" : "mm";
    case 'y':
    case 'Y':
    case 'G':
    case 'g':
        return "yyyy";
    case 'H':
    case 'I':
        return unpadded ? "h" : "hh";
    case 'k':
    case 'l':
        return "h";
    case 'M':
        return unpadded ? "n" : "nn";
    case 'S':
        return unpadded ? "s" : "ss";
    case 'p':
    case 'P':
        return "ampm";
    default:
        return {};
    }
}

// What one of strftime's conversions that stands for several stands for; "%r" for the
// 12-hour time format. Empty for any other conversion.
std::string_view expansionOf(char conversion, std::string_view amPmTimeFormat) {
    switch (conversion) {
    case 'D':
        return "%m/%d/%y";
    case 'F':
        return "%Y-%m-%d";
    case 'T':
        return "%H:%M:%S";
    case 'R':
        return "%H:%M";
    case 'r':
        return amPmTimeFormat.empty() ? "%I:%M:%S %p" : amPmTimeFormat;
    default:
        return {};
    }
}

// strftime's conversions as pieces; "%r" stands for the 12-hour time format.
void piecesOfStrftime(std::string_view format, std::string_view amPmTimeFormat, Pieces& pieces,
                      int depth = 0) {
    // Pieces are appended to the caller's list, so an expansion such as "%T" continues in place
    // within the surrounding format. A "%" as the last character is kept as literal text.
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            addLiteral(pieces, c);
            continue;
        }
        ++i;
        // GNU flags and widths: "-" asks for no padding, the others keep it.
        bool unpadded = false;
        // Digits are skipped with the flags as a width: "%-d" gives "d", while "%d" and "%02d"
        // both give "dd".
        constexpr std::string_view flags = "-_0^#";
        while (i < format.size() && (flags.find(format[i]) != std::string_view::npos ||
                                     std::isdigit(static_cast<unsigned char>(format[i])))) {
            unpadded = unpadded || format[i] == '-';
            ++i;
        }
        // The alternative era and digit forms show the same field.
        while (i < format.size() && (format[i] == 'E' || format[i] == 'O')) {
            ++i;
        }
        // The format ended within a conversion, as in "%-", so there is no letter to read and
        // nothing is added.
        if (i == format.size()) {
            break;
        }
        const char conversion = format[i];
        if (const std::string_view field = fieldOf(conversion, unpadded); !field.empty()) {
            addField(pieces, std::string(field));
        } else if (const std::string_view inner = expansionOf(conversion, amPmTimeFormat);
                   !inner.empty()) {
            // A 12-hour format that itself contains "%r" would expand without end; the limit stops
            // it after four nested levels.
            if (depth < 4) {
                piecesOfStrftime(inner, amPmTimeFormat, pieces, depth + 1);
            }
        } else if (conversion == 'n' || conversion == 't') {
            // Line breaks and tabs become blanks, so that pictureOf can merge them with
            // neighbouring ones.
            addLiteral(pieces, ' ');
        } else if (conversion == '%') {
            addLiteral(pieces, '%');
        }
        // Weekday names, the century alone, time zones: nothing a picture can show.
    }
}

// Windows' pictures: d, M, y, h, H, m, s, t and quoted literal text.
Pieces piecesOfWindowsPicture(std::string_view picture) {
    Pieces pieces;
    // The loop has no step of its own: a quoted part moves i past its closing quote, any other
    // part past its run.
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            // A quote that is never closed takes the rest of the picture as literal text.
            const std::size_t stop = close == std::string_view::npos ? picture.size() : close;
            for (std::size_t j = i + 1; j < stop; ++j) {
                addLiteral(pieces, picture[j]);
            }
            i = stop + 1;
            continue;
        }
        // A run of one letter is a single field, and its length selects the form. Unlike in
        // formatDateTime the case counts here, since 'M' is the month and 'm' the minute.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) {
            ++run;
        }
        const auto oneOrTwo = [run](const char* one, const char* two) {
            return std::string(run >= 2 ? two : one);
        };
        switch (c) {
        case 'd':
            // Three or more are a weekday name, which a picture cannot show. "ddd d/M/yy" thus
            // ends as "d/m/yyyy", the leading blank being dropped by pictureOf.
            if (run <= 2) {
                addField(pieces, oneOrTwo("d", "dd"));
            }
            break;
        case 'M':
            addField(pieces, oneOrTwo("m", "mm"));
            break;
        case 'y':
            addField(pieces, "yyyy");
            break;
        case 'h':
        case 'H':
            addField(pieces, oneOrTwo("h", "hh"));
            break;
        case 'm':
            // The resulting pictures use "n" for minutes, because "m" is the month there.
            addField(pieces, oneOrTwo("n", "nn"));
            break;
        case 's':
            addField(pieces, oneOrTwo("s", "ss"));
            break;
        case 't':
            addField(pieces, "ampm");
            break;
        case 'g':
            break; // the era
        default:
            for (std::size_t j = 0; j < run; ++j) {
                addLiteral(pieces, c);
            }
        }
        i += run;
    }
    return pieces;
}

// The word must be given in lower case, as only the text is lowered. The position must not lie
// beyond the text's end, or the subtraction would wrap around.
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

bool isCLocale(std::string_view name) {
    // An unnamed locale counts as the C locale, and so do names with an encoding such as
    // "C.UTF-8".
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

} // namespace

LocaleFormat LocaleFormat::fromCLibrary(std::string_view localeName, std::string_view dateFormat,
                                        std::string_view timeFormat,
                                        std::string_view amPmTimeFormat) {
    // The C locale gets fixed pictures, and the formats passed in are ignored.
    if (isCLocale(localeName)) {
        LocaleFormat c;
        c.shortDate = "mm/dd/yyyy";
        c.longTime = "h:nn:ss ampm";
        c.dateSeparator = '/';
        c.timeSeparator = ':';
        return c;
    }
    Pieces date;
    piecesOfStrftime(dateFormat, amPmTimeFormat, date);
    Pieces time;
    piecesOfStrftime(timeFormat, amPmTimeFormat, time);
    return formatOf(date, time);
}

LocaleFormat LocaleFormat::fromWindowsPictures(std::string_view shortDate,
                                               std::string_view longTime) {
    return formatOf(piecesOfWindowsPicture(shortDate), piecesOfWindowsPicture(longTime));
}

namespace {

// One field of a picture (a run of one letter, its case ignored) with its value, or the run
// as it stands where it is none.
void appendField(std::string& out, std::string_view run, const DateTime& v, int hour,
                 const LocaleFormat& locale) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(run[0])));
    switch (lower) {
    case 'y':
        // Three or more letters give the full year, fewer its last two digits: 2005 is "2005" for
        // "yyyy" and "05" for "yy".
        out += run.size() >= 3 ? std::to_string(v.year) : twoDigits(v.year % 100);
        break;
    case 'm':
        out += run.size() >= 2 ? twoDigits(v.month) : std::to_string(v.month);
        break;
    case 'd':
        out += run.size() >= 2 ? twoDigits(v.day) : std::to_string(v.day);
        break;
    case 'h':
        // The hour arrives already reduced to the 12-hour clock where the picture asks for it, so
        // v.hour must not be used here.
        out += run.size() >= 2 ? twoDigits(hour) : std::to_string(hour);
        break;
    case 'n':
        out += run.size() >= 2 ? twoDigits(v.minute) : std::to_string(v.minute);
        break;
    case 's':
        out += run.size() >= 2 ? twoDigits(v.second) : std::to_string(v.second);
        break;
    case ':':
        // One separator is written for each character of the run, so "::" gives two.
        out.append(run.size(), locale.timeSeparator);
        break;
    case '/':
        out.append(run.size(), locale.dateSeparator);
        break;
    default:
        // Blanks, other punctuation and letters that name no field come out unchanged.
        out.append(run);
    }
}

} // namespace

std::string formatDateTime(std::string_view picture, const DateTime& v,
                           const LocaleFormat& locale) {
    std::string out;
    // The whole picture is searched beforehand, because the hour usually stands before the marker
    // that decides how it is shown.
    const bool twelveHour = picture.find("am/pm") != std::string_view::npos ||
                            picture.find("ampm") != std::string_view::npos ||
                            picture.find("a/p") != std::string_view::npos;
    // Hours 0 and 12 both show as 12, and 13 as 1.
    const int hour12 = v.hour % 12 == 0 ? 12 : v.hour % 12;
    const int hour = twelveHour ? hour12 : v.hour;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t run = 1;
        // The run ignores case, so "Mm" is one two-letter month field.
        while (i + run < picture.size() &&
               std::tolower(static_cast<unsigned char>(picture[i + run])) == lower) {
            ++run;
        }
        if (c == '"' || c == '\'') {
            // Quoted text is copied without its quotes and nothing in it is read as a field;
            // without a closing quote it extends to the picture's end.
            const auto end = picture.find(c, i + 1);
            const auto stop = end == std::string_view::npos ? picture.size() : end;
            out.append(picture.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The markers have to be tested before appendField sees their letters: it would read the
        // "m" of "ampm" as the month, giving "a3p3" in March.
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
        appendField(out, picture.substr(i, run), v, hour, locale);
        i += run;
    }
    return out;
}

std::string defaultDateTimeText(const DateTime& value, const LocaleFormat& locale) {
    // With the C locale's pictures, 5 March 2024 at 13:05:09 gives "03/05/2024 1:05:09 PM". The
    // blank between the parts is written even when one picture is empty.
    return formatDateTime(locale.shortDate, value, locale) + " " +
           formatDateTime(locale.longTime, value, locale);
}

} // namespace platform
