/*
 * Writes a report as one self-contained HTML page, with the style sheet inside it. Text from the
 * report and the heading goes through html() on its way in, while titles, status words and the
 * style sheet are inserted as they stand. The full page has a table of errors, coloured through a
 * class on each row, and the three logs in sections that open. The plain page shows another text
 * in a single block under the same heading. Both keep to markup that is also XML, hence the
 * namespace and the closed empty tags.
 */
#include "report/ShareWriters.h"

#include "platform/CodePage.h"

#include <cstdint>

namespace report::share {

namespace {

// The tool's bytes as HTML text (also well-formed XML, so that it can be checked as such): markup
// characters as references, line ends as LF, and control characters, which HTML does not allow, as
// the visible symbols for them.
std::string html(std::string_view text) {
    std::string out;
    // An eighth more than the input leaves room for some references; the string still grows if
    // that is not enough.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
        case '&':
            out += "&amp;";
            // In this switch "continue" moves on to the next byte, while "break" leads to the
            // conversion below it.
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
            // The CR of a CR LF pair is dropped and the LF is written in the next round, so the
            // pair gives one line end. A CR alone becomes an LF itself.
            if (at + 1 < text.size() && text[at + 1] == '\n') {
                continue;
            }
            out += '\n';
            continue;
        default:
            break;
        }
        // The tests below look at the Unicode character, not at the byte, since the code page may
        // map a byte above 0x7F to another number.
        const char32_t character = platform::unicodeOf(byte);
        if (character < 0x20) {
            // The symbols for control characters stand in the same order from U+2400 on: 0x1B
            // becomes U+241B.
            platform::appendUtf8(out, 0x2400 + character);
        } else if (character == 0x7F) {
            // DEL lies outside that run and has its symbol at U+2421.
            platform::appendUtf8(out, 0x2421);
        } else if (character >= 0x80 && character < 0xA0) {
            // The control characters from 0x80 to 0x9F have no such symbols, so the replacement
            // character stands for them.
            platform::appendUtf8(out, 0xFFFD);
        } else {
            platform::appendUtf8(out, character);
        }
    }
    return out;
}

// The row classes newer, older, missing and unchanged must match the words that htmlPage takes
// from statusWord, or the tags lose their colours. The dark scheme only redefines the variables,
// so a new colour needs a value in both places. The text enters the page unescaped: it must stay
// free of "<" and "&" to keep the page well-formed XML.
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

} // namespace

std::string htmlPage(const ReportDocument& document, const ShareHeading& heading) {
    std::string out;
    out += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
           "lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n";
    // The title constant is not escaped, so it must hold no markup characters.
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
            // A blank in a class attribute would separate two classes, so "no file" becomes
            // "none". The style sheet has no colour rule for it, and its tag is merely bold.
            std::string kindClass = word == "no file" ? "none" : word;
            out += "<tr class=\"" + kindClass + "\"><td class=\"count\">" +
                   std::to_string(entry.count) + "</td><td><span class=\"tag\">" + upper(word) +
                   "</span> " + html(entry.status);
            // Dates and checksums share the status cell, so rows without them keep the same six
            // columns.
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
        // The section starts closed, and its summary gives the line count so that the reader knows
        // the size before opening it.
        out += "<details>\n<summary>" + std::string(log.title) + " (" +
               std::to_string(lineCount(*log.text)) + " lines)</summary>\n<pre>" + html(*log.text) +
               "</pre>\n</details>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

// Builds the page in one expression, with the same head, style and heading list as htmlPage, so a
// change to the heading has to be made in both.
std::string htmlPlain(std::string_view text, const ShareHeading& heading) {
    return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n"
           "<head>\n<meta charset=\"utf-8\" />\n<title>" +
           std::string(productTitle) + " " + html(heading.date) + "</title>\n<style>" +
           std::string(htmlStyle) + "</style>\n</head>\n<body>\n<h1>" + std::string(productTitle) +
           "</h1>\n<dl>\n<dt>Date</dt><dd>" + html(heading.date) +
           "</dd>\n<dt>Game folder</dt><dd>" + html(heading.gameFolder) +
           "</dd>\n<dt>Hash table</dt><dd>" + html(heading.table) + "</dd>\n</dl>\n<pre>" +
           html(text) + "</pre>\n</body>\n</html>\n";
}

} // namespace report::share
