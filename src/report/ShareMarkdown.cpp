/*
 * Writes a report as a Markdown post: a heading list, the notes, a table of errors and the ends of
 * the logs. Two ways of protecting text are used. Short texts in the list and the table are
 * escaped character by character, while logs and whole pages stay unchanged inside a fence chosen
 * to suit their content.
 */
#include "report/ShareWriters.h"

#include <algorithm>

namespace report::share {

namespace {

// Every character that can start markup, escaped; CommonMark takes a backslash before any
// punctuation as the character itself.
std::string markdownCell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A bare "|" would start a new table cell, so "a|b" becomes "a\|b"; the backslashes of
        // paths are doubled for the same reason.
        if (std::string_view("\\`*_[]<>|~#!").find(c) != std::string_view::npos) {
            out += '\\';
        }
        // A table row must stay on one line, so line breaks turn into blanks, two for a CR LF.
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
    // Three backticks are the least a fence may have. A text with a run of three gets a fence of
    // four, as a closing fence must be at least as long as the opening one.
    return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

} // namespace

std::string markdown(const ReportDocument& document, const ShareHeading& heading,
                     std::size_t logLines) {
    std::string out;
    out += "## " + std::string(productTitle) + "\r\n\r\n";
    out += "- **Date:** " + markdownCell(heading.date) + "\r\n";
    out += "- **Game folder:** " + markdownCell(heading.gameFolder) + "\r\n";
    out += "- **Hash table:** " + markdownCell(heading.table) + "\r\n\r\n";
    for (const std::string& note : document.notes) {
        // The empty line makes each note a paragraph of its own.
        out += markdownCell(note) + "\r\n\r\n";
    }
    if (document.entries.empty()) {
        out += "No errors.\r\n\r\n";
    } else {
        out += "| Count | Status | File | Line | Type | Error |\r\n";
        // The colon at the right end aligns the counts and line numbers to the right.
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
        // Measured on the tail alone, since the lines cut away do not enter the block.
        const std::string fence = fenceFor(tail);
        out += fence + "text\r\n";
        out += tail;
        // The closing fence counts only at the start of a line, so a missing line end is added
        // first.
        if (!tail.empty() && !tail.ends_with("\r\n")) {
            out += "\r\n";
        }
        out += fence + "\r\n\r\n";
    }
    return out;
}

std::string markdownPlain(std::string_view text, const ShareHeading& heading) {
    // Here the whole text is measured, because all of it goes into the block.
    const std::string fence = fenceFor(text);
    return "## " + std::string(productTitle) + "\r\n\r\n- **Date:** " + markdownCell(heading.date) +
           "\r\n- **Game folder:** " + markdownCell(heading.gameFolder) + "\r\n- **Hash table:** " +
           markdownCell(heading.table) + "\r\n\r\n" + fence + "text\r\n" + std::string(text) +
           (text.ends_with("\r\n") || text.empty() ? "" : "\r\n") + fence + "\r\n";
}

} // namespace report::share
