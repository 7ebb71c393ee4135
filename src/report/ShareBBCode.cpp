/*
 * Writes a report as a BBCode post. The heading, notes and errors become one text table, aligned
 * with blanks, inside a code block; each log follows in a block of its own, reduced to its last
 * lines. The table is built completely before it goes through bbcodeSafe, so a closing tag in a
 * note or an error text cannot end the block early. The plain variant puts another page's text
 * under the same heading, without a table or any cutting.
 */
#include "report/ShareWriters.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace report::share {

namespace {

// Inside [code] only its own closing tag means anything; it is broken up.
std::string bbcodeSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Letters in the log stay readable: "a[/code]b" becomes "a[ /code]b", which no longer
        // holds the tag.
        if (text[at] == '[' && at + 6 < text.size() + 1 &&
            platform::compareText(text.substr(at, 7), "[/code]") == 0) {
            out += "[ /code]";
            // Six here and one from the loop step over the tag's seven characters.
            at += 6;
            continue;
        }
        out += text[at];
    }
    return out;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    // The larger of the two widths is taken, so a text longer than its column is kept whole rather
    // than cut.
    out.resize(std::max(width, text.size()), ' ');
    return out;
}

} // namespace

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
        // Each width starts at 4, the length of the titles "File", "Line" and "Type", and grows to
        // the longest entry; two blanks are added as the gap.
        std::size_t fileWidth = 4;
        std::size_t lineWidth = 4;
        std::size_t typeWidth = 4;
        for (const ReportEntry& entry : document.entries) {
            fileWidth = std::max(fileWidth, entry.file.size());
            lineWidth = std::max(lineWidth, entry.line.size());
            typeWidth = std::max(typeWidth, entry.type.size());
        }
        table += "Count  " + padded("Status", 10) + padded("File", fileWidth + 2) +
                 padded("Line", lineWidth + 2) + padded("Type", typeWidth + 2) + "Error\r\n";
        for (const ReportEntry& entry : document.entries) {
            const std::string count = std::to_string(entry.count);
            // Right-aligned under "Count": 12 gets three blanks before it. The size test keeps the
            // unsigned subtraction from wrapping round for counts of more than five digits.
            table += std::string(count.size() < 5 ? 5 - count.size() : 0, ' ') + count + "  " +
                     padded(upper(statusWord(statusKind(entry.status))), 10) +
                     padded(entry.file, fileWidth + 2) + padded(entry.line, lineWidth + 2) +
                     padded(entry.type, typeWidth + 2) + entry.error + "\r\n";
        }
    }
    std::string out = "[b]" + std::string(productTitle) + "[/b]\r\n[code]\r\n" + bbcodeSafe(table) +
                      "[/code]\r\n";
    for (const LogPart& log : logsOf(document)) {
        const auto [tail, cut] = tailOf(*log.text, logLines);
        out += "[b]" + std::string(log.title) + "[/b]";
        // The note stands outside the code block, so it cannot be taken for a line of the log.
        if (cut != 0) {
            out += " (" + cutNote(lineCount(*log.text), cut) + ")";
        }
        out += "\r\n[code]\r\n" + bbcodeSafe(tail);
        // Puts the closing tag on a line of its own; an empty tail needs no extra line end.
        if (!tail.empty() && !tail.ends_with("\r\n")) {
            out += "\r\n";
        }
        out += "[/code]\r\n";
    }
    return out;
}

std::string bbcodePlain(std::string_view text, const ShareHeading& heading) {
    return "[b]" + std::string(productTitle) + "[/b]\r\n[code]\r\nDate        : " + heading.date +
           "\r\nGame folder : " + heading.gameFolder + "\r\nHash table  : " + heading.table +
           "\r\n\r\n" + bbcodeSafe(text) + (text.ends_with("\r\n") || text.empty() ? "" : "\r\n") +
           "[/code]\r\n";
}

} // namespace report::share
