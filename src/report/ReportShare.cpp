#include "report/ReportShare.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace report {

namespace {

constexpr std::string_view productTitle = "Quorrel report";

struct LogPart {
    std::string_view title;
    const std::string* text;
};

std::array<LogPart, 3> logsOf(const ReportDocument& document) {
    return {LogPart{"Error.log", &document.errorLog}, LogPart{"Compile.log", &document.compileLog},
            LogPart{"System.log", &document.systemLog}};
}

std::size_t lineCount(std::string_view log) {
    if (log.empty()) {
        return 0;
    }
    std::size_t count = 1;
    for (std::size_t at = log.find("\r\n"); at != std::string_view::npos;
         at = log.find("\r\n", at + 2)) {
        ++count;
    }
    // A line end at the very end opens no further line.
    return log.ends_with("\r\n") ? count - 1 : count;
}

// The last `keep` lines of a log, and how many lines came before them.
std::pair<std::string_view, std::size_t> tailOf(std::string_view log, std::size_t keep) {
    const std::size_t total = lineCount(log);
    if (total <= keep) {
        return {log, 0};
    }
    std::size_t skip = total - keep;
    std::size_t at = 0;
    while (skip > 0) {
        at = log.find("\r\n", at) + 2;
        --skip;
    }
    return {log.substr(at), total - keep};
}

std::string cutNote(std::size_t total, std::size_t cut) {
    if (cut == 0) {
        return {};
    }
    return "last " + std::to_string(total - cut) + " of " + std::to_string(total) +
           " lines; the first " + std::to_string(cut) + " are left out";
}

std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Markdown ---------------------------------------------------------------------------

// Every character that can start markup, escaped; CommonMark takes a backslash before any
// punctuation as the character itself.
std::string markdownCell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (std::string_view("\\`*_[]<>|~#!").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c == '\r' || c == '\n' ? ' ' : c;
    }
    return out;
}

// A fence longer than any run of backticks in the text, so the text cannot close it.
std::string fenceFor(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string markdown(const ReportDocument& document, const ShareHeading& heading,
                     std::size_t logLines) {
    std::string out;
    out += "## " + std::string(productTitle) + "\r\n\r\n";
    out += "- **Date:** " + markdownCell(heading.date) + "\r\n";
    out += "- **Game folder:** " + markdownCell(heading.gameFolder) + "\r\n";
    out += "- **Hash table:** " + markdownCell(heading.table) + "\r\n\r\n";
    for (const std::string& note : document.notes) {
        out += markdownCell(note) + "\r\n\r\n";
    }
    if (document.entries.empty()) {
        out += "No errors.\r\n\r\n";
    } else {
        out += "| Count | Status | File | Line | Type | Error |\r\n";
        out += "|---:|---|---|---:|---|---|\r\n";
        for (const ReportEntry& entry : document.entries) {
            out += "| " + std::to_string(entry.count) + " | **" +
                   upper(statusWord(statusKind(entry.status))) + "** " +
                   markdownCell(entry.status) + " | " + markdownCell(entry.file) + " | " +
                   markdownCell(entry.line) + " | " + markdownCell(entry.type) + " | " +
                   markdownCell(entry.error) + " |\r\n";
        }
        out += "\r\n";
    }
    for (const LogPart& log : logsOf(document)) {
        const auto [tail, cut] = tailOf(*log.text, logLines);
        out += "### " + std::string(log.title) + "\r\n\r\n";
        if (cut != 0) {
            out += "_" + cutNote(lineCount(*log.text), cut) + "_\r\n\r\n";
        }
        const std::string fence = fenceFor(tail);
        out += fence + "text\r\n";
        out += tail;
        if (!tail.empty() && !tail.ends_with("\r\n")) {
            out += "\r\n";
        }
        out += fence + "\r\n\r\n";
    }
    return out;
}

// BBCode -----------------------------------------------------------------------------

// Inside [code] only its own closing tag means anything; it is broken up.
std::string bbcodeSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '[' && at + 6 < text.size() + 1 &&
            platform::compareText(text.substr(at, 7), "[/code]") == 0) {
            out += "[ /code]";
            at += 6;
            continue;
        }
        out += text[at];
    }
    return out;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    out.resize(std::max(width, text.size()), ' ');
    return out;
}

std::string bbcode(const ReportDocument& document, const ShareHeading& heading,
                   std::size_t logLines) {
    std::string table;
    table += "Date        : " + heading.date + "\r\n";
    table += "Game folder : " + heading.gameFolder + "\r\n";
    table += "Hash table  : " + heading.table + "\r\n";
    for (const std::string& note : document.notes) {
        table += note + "\r\n";
    }
    table += "\r\n";
    if (document.entries.empty()) {
        table += "No errors.\r\n";
    } else {
        std::size_t fileWidth = 4;
        std::size_t lineWidth = 4;
        for (const ReportEntry& entry : document.entries) {
            fileWidth = std::max(fileWidth, entry.file.size());
            lineWidth = std::max(lineWidth, entry.line.size());
        }
        table += "Count  " + padded("Status", 10) + padded("File", fileWidth + 2) +
                 padded("Line", lineWidth + 2) + "Error\r\n";
        for (const ReportEntry& entry : document.entries) {
            const std::string count = std::to_string(entry.count);
            table += std::string(count.size() < 5 ? 5 - count.size() : 0, ' ') + count + "  " +
                     padded(upper(statusWord(statusKind(entry.status))), 10) +
                     padded(entry.file, fileWidth + 2) + padded(entry.line, lineWidth + 2) +
                     entry.error + "\r\n";
        }
    }
    std::string out = "[b]" + std::string(productTitle) + "[/b]\r\n[code]\r\n" + bbcodeSafe(table) +
                      "[/code]\r\n";
    for (const LogPart& log : logsOf(document)) {
        const auto [tail, cut] = tailOf(*log.text, logLines);
        out += "[b]" + std::string(log.title) + "[/b]";
        if (cut != 0) {
            out += " (" + cutNote(lineCount(*log.text), cut) + ")";
        }
        out += "\r\n[code]\r\n" + bbcodeSafe(tail);
        if (!tail.empty() && !tail.ends_with("\r\n")) {
            out += "\r\n";
        }
        out += "[/code]\r\n";
    }
    return out;
}

// HTML -------------------------------------------------------------------------------

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The tool's bytes as HTML text (also well-formed XML, so that it can be checked as such): markup
// characters as references, line ends as LF, and control characters, which HTML does not allow, as
// the visible symbols for them.
std::string html(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        case '\'':
            out += "&#39;";
            continue;
        case '\t':
        case '\n':
            out += static_cast<char>(byte);
            continue;
        case '\r':
            if (at + 1 < text.size() && text[at + 1] == '\n') {
                continue;
            }
            out += '\n';
            continue;
        default:
            break;
        }
        const char32_t character = platform::unicodeOf(byte);
        if (character < 0x20) {
            appendUtf8(out, 0x2400 + character);
        } else if (character == 0x7F) {
            appendUtf8(out, 0x2421);
        } else if (character >= 0x80 && character < 0xA0) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, character);
        }
    }
    return out;
}

constexpr std::string_view htmlStyle = R"(
:root { color-scheme: light dark; --fg: #1b1b1b; --bg: #ffffff; --muted: #4a4a4a;
  --line: #c8c8c8; --head: #f0f0f0; --newer: #8a1c00; --newer-bg: #ffe9e3;
  --older: #6b4a00; --older-bg: #fff4d6; --missing: #7a0040; --missing-bg: #fde6f1;
  --ok: #14572a; --ok-bg: #e6f4ea; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e8e8e8; --bg: #161616; --muted: #c2c2c2; --line: #4a4a4a; --head: #262626;
    --newer: #ffb4a1; --newer-bg: #3d1a12; --older: #ffd77a; --older-bg: #352a0d;
    --missing: #ffa8d2; --missing-bg: #3a1228; --ok: #9be0b1; --ok-bg: #12301c; }
}
body { font-family: sans-serif; color: var(--fg); background: var(--bg); margin: 1.5em; }
dl { display: grid; grid-template-columns: max-content auto; gap: .2em 1em; }
dt { font-weight: bold; } dd { margin: 0; word-break: break-all; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid var(--line); padding: .25em .5em; text-align: left; vertical-align: top; }
th { background: var(--head); }
td.count { text-align: right; }
.tag { font-weight: bold; padding: 0 .3em; border-radius: .2em; }
tr.newer .tag { color: var(--newer); background: var(--newer-bg); }
tr.older .tag { color: var(--older); background: var(--older-bg); }
tr.missing .tag { color: var(--missing); background: var(--missing-bg); }
tr.unchanged .tag { color: var(--ok); background: var(--ok-bg); }
summary { cursor: pointer; font-weight: bold; margin-top: 1em; }
.cut { color: var(--muted); }
pre { background: var(--head); padding: .5em; overflow-x: auto; }
)";

std::string htmlPage(const ReportDocument& document, const ShareHeading& heading) {
    std::string out;
    out += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
           "lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n";
    out += "<title>" + std::string(productTitle) + " " + html(heading.date) + "</title>\n";
    out += "<style>" + std::string(htmlStyle) + "</style>\n</head>\n<body>\n";
    out += "<h1>" + std::string(productTitle) + "</h1>\n<dl>\n";
    out += "<dt>Date</dt><dd>" + html(heading.date) + "</dd>\n";
    out += "<dt>Game folder</dt><dd>" + html(heading.gameFolder) + "</dd>\n";
    out += "<dt>Hash table</dt><dd>" + html(heading.table) + "</dd>\n</dl>\n";
    for (const std::string& note : document.notes) {
        out += "<p>" + html(note) + "</p>\n";
    }
    if (document.entries.empty()) {
        out += "<p>No errors.</p>\n";
    } else {
        out += "<table>\n<thead><tr><th>Count</th><th>Status</th><th>File</th><th>Line</th>"
               "<th>Type</th><th>Error</th></tr></thead>\n<tbody>\n";
        for (const ReportEntry& entry : document.entries) {
            const StatusKind kind = statusKind(entry.status);
            std::string word(statusWord(kind));
            std::string kindClass = word == "no file" ? "none" : word;
            out += "<tr class=\"" + kindClass + "\"><td class=\"count\">" +
                   std::to_string(entry.count) + "</td><td><span class=\"tag\">" + upper(word) +
                   "</span> " + html(entry.status);
            if (entry.hasDetails) {
                out += "<br />Local: " + html(entry.localDate) + " " + html(entry.localChecksum) +
                       "<br />Build: " + html(entry.buildDate) + " " + html(entry.buildChecksum);
            }
            out += "</td><td>" + html(entry.file) + "</td><td>" + html(entry.line) + "</td><td>" +
                   html(entry.type) + "</td><td>" + html(entry.error) + "</td></tr>\n";
        }
        out += "</tbody>\n</table>\n";
    }
    for (const LogPart& log : logsOf(document)) {
        out += "<details>\n<summary>" + std::string(log.title) + " (" +
               std::to_string(lineCount(*log.text)) + " lines)</summary>\n<pre>" + html(*log.text) +
               "</pre>\n</details>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

// Home folders -----------------------------------------------------------------------

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A character that can belong to a file name: letters and digits of any script, and the
// punctuation names commonly hold.
bool isNameCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || std::string_view("_-.~$").find(c) != std::string_view::npos;
}

bool sameText(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? platform::compareText(a, b) == 0 : a == b;
}

} // namespace

bool shareFormatNamed(std::string_view name, ShareFormat& format) {
    if (name == "text") {
        format = ShareFormat::Text;
    } else if (name == "markdown") {
        format = ShareFormat::Markdown;
    } else if (name == "bbcode") {
        format = ShareFormat::BBCode;
    } else if (name == "html") {
        format = ShareFormat::Html;
    } else {
        return false;
    }
    return true;
}

std::string renderShared(std::string_view reportText, const ShareHeading& heading,
                         ShareFormat format, std::size_t logLines) {
    if (format == ShareFormat::Text) {
        return std::string(reportText);
    }
    const ReportDocument document = parseReport(reportText);
    switch (format) {
    case ShareFormat::Markdown:
        return markdown(document, heading, logLines);
    case ShareFormat::BBCode:
        return bbcode(document, heading, logLines);
    case ShareFormat::Html:
    case ShareFormat::Text:
        break;
    }
    return htmlPage(document, heading);
}

std::string hideHomeFolders(std::string_view text, std::span<const HomeFolder> homes) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const bool pathMayStart = at == 0 || (!isNameCharacter(text[at - 1]) &&
                                              !isSeparator(text[at - 1]) && text[at - 1] != ':');
        const HomeFolder* match = nullptr;
        if (pathMayStart) {
            for (const HomeFolder& home : homes) {
                const std::string_view path = home.path;
                if (path.empty() || text.size() - at < path.size() ||
                    !sameText(text.substr(at, path.size()), path, home.ignoreCase)) {
                    continue;
                }
                const std::size_t end = at + path.size();
                if (end == text.size() || isSeparator(text[end]) || !isNameCharacter(text[end])) {
                    // The longest form wins: "Z:\home\bob" before "\home\bob".
                    if (match == nullptr || path.size() > match->path.size()) {
                        match = &home;
                    }
                }
            }
        }
        if (match != nullptr) {
            out += match->replacement;
            at += match->path.size();
        } else {
            out += text[at];
            ++at;
        }
    }
    return out;
}

std::vector<HomeFolder> homeFoldersOf(std::string_view nativeHome) {
    const bool windows =
        (nativeHome.size() >= 2 && nativeHome[1] == ':') || nativeHome.starts_with("\\\\");
    std::string home(nativeHome);
    while (home.size() > 1 && isSeparator(home.back())) {
        home.pop_back();
    }
    if (home.empty() || home == "/" || home == "\\") {
        return {};
    }
    std::string backslashed = home;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    std::string slashed = home;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (windows) {
        return {{backslashed, "%USERPROFILE%", true}, {slashed, "%USERPROFILE%", true}};
    }
    return {{slashed, "~", false}, {backslashed, "~", false}, {"Z:" + backslashed, "~", true}};
}

} // namespace report
