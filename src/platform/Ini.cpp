#include "platform/Ini.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanksAndTabs(std::string_view text) {
    while (!text.empty() && isBlankOrTab(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrTab(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

enum class LineKind { Blank, Header, Comment, Entry };

struct Line {
    std::size_t begin = 0; // first byte of the line in the file
    std::size_t end = 0;   // one past the last byte before the line break
    std::size_t next = 0;  // one past the line break (== end on a last line without one)
    LineKind kind = LineKind::Blank;
    std::string_view name;                 // section name of a header, key of an entry
    std::optional<std::string_view> value; // an entry without "=" has none
};

Line parseLine(std::string_view text, std::size_t begin, std::size_t end, std::size_t next) {
    Line line{begin, end, next, LineKind::Blank, {}, std::nullopt};
    const std::string_view content = trimBlanksAndTabs(text.substr(begin, end - begin));
    if (content.empty()) {
        return line;
    }
    if (content.front() == ';' || content.front() == '#') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Header;
            line.name = trimBlanksAndTabs(content.substr(1, close - 1));
            return line;
        }
        // Without "]" hand-edited text still belongs to the section above it.
    }
    line.kind = LineKind::Entry;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        line.name = content;
    } else {
        line.name = trimBlanksAndTabs(content.substr(0, equals));
        line.value = trimBlanksAndTabs(content.substr(equals + 1));
    }
    return line;
}

// CR LF, LF and a lone CR all end a line, since files come from editors of every platform.
std::vector<Line> splitLines(std::string_view text, std::size_t start) {
    std::vector<Line> lines;
    std::size_t begin = start;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        std::size_t next = end;
        if (next < text.size()) {
            next +=
                (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        }
        lines.push_back(parseLine(text, begin, end, next));
        begin = next;
    }
    return lines;
}

std::size_t bodyStart(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

struct Lookup {
    std::size_t header = kNone;   // first header of the section
    std::size_t lastLine = kNone; // last non-blank line of that section, the header included
    std::size_t entry = kNone;    // first line of the key in that section
};

// Only the first occurrence of a section counts, and only the first line of a key in it.
Lookup find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Lookup found;
    std::size_t i = 0;
    while (i < lines.size() &&
           !(lines[i].kind == LineKind::Header && equalsIgnoringCase(lines[i].name, section))) {
        ++i;
    }
    if (i == lines.size()) {
        return found;
    }
    found.header = i;
    found.lastLine = i;
    for (++i; i < lines.size() && lines[i].kind != LineKind::Header; ++i) {
        if (lines[i].kind == LineKind::Blank) {
            continue;
        }
        found.lastLine = i;
        if (found.entry == kNone && lines[i].kind == LineKind::Entry &&
            equalsIgnoringCase(lines[i].name, key)) {
            found.entry = i;
        }
    }
    return found;
}

std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

[[noreturn]] void failWriting(std::string_view file) {
    throw Error("Unable to write to " + std::string{file});
}

std::string entryLine(std::string_view key, std::string_view value) {
    std::string line{key};
    line += '=';
    line += value;
    return line;
}

} // namespace

std::string readProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    std::string fallback{withoutTrailingBlanks(defaultValue)};
    std::string bytes;
    if (readWholeFile(file, bytes) != ReadResult::Read) {
        return fallback;
    }
    const std::vector<Line> lines = splitLines(bytes, bodyStart(bytes));
    const Lookup found = find(lines, trimBlanksAndTabs(section), trimBlanksAndTabs(key));
    if (found.entry == kNone || !lines[found.entry].value) {
        return fallback;
    }
    return std::string{withoutQuotes(*lines[found.entry].value)};
}

namespace {

// A section of its own with the one key, at the end of the text.
void appendSection(std::string& text, std::string_view sectionName, std::string_view keyName,
                   std::string_view value) {
    text += "[";
    text += sectionName;
    text += ']';
    text += kLineBreak;
    text += entryLine(keyName, value);
    text += kLineBreak;
}

// Puts the key's value into the text of an ini file: over the key's line, at the end of its
// section, or in a section of its own at the end. False when the text holds that value
// already.
bool putEntry(std::string& text, std::string_view sectionName, std::string_view keyName,
              std::string_view value) {
    const std::vector<Line> lines = splitLines(text, bodyStart(text));
    const Lookup found = find(lines, sectionName, keyName);

    if (found.entry != kNone) {
        const Line& line = lines[found.entry];
        if (line.value && *line.value == value) {
            return false;
        }
        text.replace(line.begin, line.end - line.begin, entryLine(line.name, value));
    } else if (found.header != kNone) {
        const Line& last = lines[found.lastLine];
        std::string inserted;
        if (last.next == last.end) {
            inserted += kLineBreak;
        }
        inserted += entryLine(keyName, value);
        inserted += kLineBreak;
        text.insert(last.next, inserted);
    } else {
        if (text.size() > bodyStart(text) && text.back() != '\n' && text.back() != '\r') {
            text += kLineBreak;
        }
        appendSection(text, sectionName, keyName, value);
    }
    return true;
}

} // namespace

void writeProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value, const SafeSave& saves) {
    const std::string_view sectionName = trimBlanksAndTabs(section);
    const std::string_view keyName = trimBlanksAndTabs(key);
    while (!value.empty() && isBlankOrTab(value.front())) {
        value.remove_prefix(1);
    }

    // A line break inside a name or value would start lines of its own: further keys or
    // sections the caller never meant to write.
    for (const std::string_view text : {sectionName, keyName, value}) {
        if (text.find_first_of("\r\n") != std::string_view::npos) {
            failWriting(file);
        }
    }
    // The missing write bits stand for the read-only attribute, which stops root as well,
    // also when the value is already there.
    if (directoryExists(file) || isReadOnly(file)) {
        failWriting(file);
    }
    std::string text;
    if (!entryExists(file)) {
        appendSection(text, sectionName, keyName, value);
    } else {
        if (readWholeFile(file, text) != ReadResult::Read) {
            failWriting(file);
        }
        if (!putEntry(text, sectionName, keyName, value)) {
            return;
        }
    }
    const WriteResult result = saves.write(file, text);
    switch (result) {
    case WriteResult::Written:
        return;
    case WriteResult::Refused:
    case WriteResult::Unreadable:
    case WriteResult::NoBackup:
        throw Error(refusalText(result, file));
    case WriteResult::CannotCreate:
        throw Error(withWriteRightsAdvice("Unable to write to " + std::string{file}, file));
    case WriteResult::CannotWrite:
        break;
    }
    failWriting(file);
}

} // namespace platform
