/*
 * Turns a report's text back into its fields and compares two reports read this way. parseReport
 * walks the heading, the notes and the error blocks line by line through Lines, then passes the
 * byte position it reached to takeLog, which cuts out the logs by searching for the next section's
 * heading. Labels and titles are matched literally, so they have to change together with the code
 * that writes the report. compareReports pairs entries by a key without count or status, and
 * comparisonText turns the result into lines.
 */
#include "report/ReportDocument.h"

#include "report/ReportText.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace report {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// The report's lines, each a view into its text; a line end at the very end opens none.
class Lines {
public:
    // Keeps a view, not a copy: the text has to outlive this object and the lines taken from it.
    explicit Lines(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
    std::size_t position() const { return position_; }

    std::string_view peek() const {
        const std::size_t end = text_.find(lineEnd, position_);
        return text_.substr(position_, end == std::string_view::npos ? std::string_view::npos
                                                                     : end - position_);
    }
    // The step over the line end is capped at the text's size, since the last line may have none:
    // in "ab\r\ncd" the position goes 0, 4, 6. At the end an empty line comes back and the
    // position stays.
    std::string_view next() {
        const std::string_view line = peek();
        position_ = std::min(text_.size(), position_ + line.size() + lineEnd.size());
        return line;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// Takes the line only when it begins with the label, spaces included; otherwise position and value
// stay as they were.
bool takeLabelled(Lines& lines, std::string_view label, std::string& value) {
    const std::string_view line = lines.peek();
    if (line.substr(0, label.size()) != label) {
        return false;
    }
    value.assign(line.substr(label.size()));
    lines.next();
    return true;
}

// Reads the leading digits and stops at the first other character: "12x" gives 12, and a text
// without a leading digit gives 0.
std::size_t countOf(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return count;
        }
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    return count;
}

// An error block after its separator; false (nothing taken) when the lines are not one.
bool takeEntry(Lines& lines, ReportEntry& entry) {
    std::string count;
    if (!takeLabelled(lines, "File ....: ", entry.file) ||
        !takeLabelled(lines, "Line ....: ", entry.line) ||
        !takeLabelled(lines, "Type ....: ", entry.type) ||
        !takeLabelled(lines, "Error ...: ", entry.error) ||
        !takeLabelled(lines, "Count ...: ", count) ||
        !takeLabelled(lines, "Status ..: ", entry.status)) {
        return false;
    }
    entry.count = countOf(count);
    // This first detail line decides whether the entry has details. The results of the next three
    // are not checked: an absent line takes nothing and leaves its field empty.
    entry.hasDetails = takeLabelled(lines, "           Local file : ", entry.localDate);
    if (entry.hasDetails) {
        takeLabelled(lines, "           Build file : ", entry.buildDate);
        takeLabelled(lines, "           Local CRC  : ", entry.localChecksum);
        takeLabelled(lines, "           Build CRC  : ", entry.buildChecksum);
    }
    return true;
}

std::string sectionHeading(std::string_view title) {
    std::string heading;
    heading += separator;
    heading += lineEnd;
    heading += title;
    heading += lineEnd;
    heading += separator;
    heading += lineEnd;
    return heading;
}

// The log of the section that starts at `begin`, up to the next section's heading (or the
// end of the text); `begin` is moved past that heading.
std::string takeLog(std::string_view text, std::size_t& begin, std::string_view nextTitle) {
    // An earlier call found no next heading and left begin one past the end, so the logs after it
    // are empty. Without this check substr would throw.
    if (begin > text.size()) {
        return {};
    }
    // No next title means the last section. One line end is removed, the one the report adds; line
    // ends of the log itself stay.
    if (nextTitle.empty()) {
        std::string_view log = text.substr(begin);
        if (log.size() >= lineEnd.size() && log.substr(log.size() - lineEnd.size()) == lineEnd) {
            log.remove_suffix(lineEnd.size());
        }
        begin = text.size();
        return std::string(log);
    }
    // The section's log is followed by the line end the report adds, then the heading.
    const std::string marker = std::string(lineEnd) + sectionHeading(nextTitle);
    // The search starts two bytes early so that the line end closing this section's own heading
    // can serve as the marker's first bytes. If the next heading follows directly, found is begin
    // - 2 and the log's length is taken as 0.
    const std::size_t from = begin >= lineEnd.size() ? begin - lineEnd.size() : 0;
    const std::size_t found = text.find(marker, from);
    if (found == std::string_view::npos) {
        const std::size_t start = begin;
        // One past the end marks the later sections as absent; a begin equal to the size is still
        // a valid, empty section.
        begin = text.size() + 1;
        return std::string(text.substr(start));
    }
    std::string log(text.substr(begin, found >= begin ? found - begin : 0));
    begin = found + marker.size();
    return log;
}

using EntryKey = std::tuple<std::string, std::string, std::string, std::string>;

// Count and status are left out, so an error that merely became more frequent still finds its
// counterpart in the other report.
EntryKey keyOf(const ReportEntry& entry) {
    return {entry.type, entry.file, entry.line, entry.error};
}

void appendLine(std::string& out, std::string_view text) {
    out += text;
    out += lineEnd;
}

void appendEntryLine(std::string& out, std::string_view mark, const ReportEntry& entry,
                     std::string_view counts) {
    std::string line(mark);
    line += entry.file;
    if (!entry.line.empty()) {
        line += " (" + entry.line + ")";
    }
    line += ": ";
    line += entry.error;
    line += " - ";
    line += counts;
    appendLine(out, line);
}

} // namespace

// The four exact texts are tested first, so the search for "missing" decides only for a status
// that equals none of them.
StatusKind statusKind(std::string_view status) {
    if (status == statusText(FileStatus::Unchanged)) {
        return StatusKind::Unchanged;
    }
    if (status == statusText(FileStatus::Newer)) {
        return StatusKind::Newer;
    }
    if (status == statusText(FileStatus::Older)) {
        return StatusKind::Older;
    }
    if (status == statusText(FileStatus::NotNamed)) {
        return StatusKind::NotNamed;
    }
    if (status.find("missing") != std::string_view::npos) {
        return StatusKind::Missing;
    }
    return StatusKind::Other;
}

std::string_view statusWord(StatusKind kind) {
    switch (kind) {
    case StatusKind::Unchanged:
        return "unchanged";
    case StatusKind::Newer:
        return "newer";
    case StatusKind::Older:
        return "older";
    case StatusKind::Missing:
        return "missing";
    case StatusKind::NotNamed:
        return "no file";
    case StatusKind::Other:
        break;
    }
    return "other";
}

bool isChangedFile(StatusKind kind) {
    return kind == StatusKind::Newer || kind == StatusKind::Older || kind == StatusKind::Missing;
}

std::size_t ReportDocument::errorCount() const {
    std::size_t total = 0;
    for (const ReportEntry& entry : entries) {
        total += entry.count;
    }
    return total;
}

// Several errors can name the same file; the set keeps one of each name, compared exactly as
// spelled.
std::size_t ReportDocument::changedFileCount() const {
    std::set<std::string> files;
    for (const ReportEntry& entry : entries) {
        if (isChangedFile(statusKind(entry.status))) {
            files.insert(entry.file);
        }
    }
    return files.size();
}

bool isErrorReportText(std::string_view text) {
    Lines lines(text);
    return lines.next() == separator && lines.next() == "Error summary";
}

ReportDocument parseReport(std::string_view text) {
    ReportDocument document;
    Lines lines(text);
    if (lines.next() != separator || lines.next() != "Error summary") {
        return document;
    }
    document.isErrorReport = true;
    // Whatever stands before the first separator is kept as notes, blank lines included.
    while (!lines.atEnd() && lines.peek() != separator) {
        document.notes.emplace_back(lines.next());
    }
    bool logsFollow = false;
    while (!lines.atEnd()) {
        // Each round starts at a separator, which opens either an error block or the first log
        // section. The loop ends at that section, because log lines could look like blocks.
        lines.next(); // the separator before a block or a section
        ReportEntry entry;
        if (takeEntry(lines, entry)) {
            document.entries.push_back(std::move(entry));
            continue;
        }
        // Neither a block nor the log section: reading stops here, with the entries found so far
        // and empty logs.
        if (lines.peek() != "Error.log") {
            return document;
        }
        // Passes the title and the separator below it, so that the position is then the first byte
        // of the error log.
        lines.next();
        lines.next();
        logsFollow = true;
        break;
    }
    if (!logsFollow) {
        return document;
    }
    std::size_t begin = lines.position();
    document.errorLog = takeLog(text, begin, "Compile.log");
    document.compileLog = takeLog(text, begin, "System.log");
    document.systemLog = takeLog(text, begin, {});
    return document;
}

// Added entries and changed counts follow the later report's order, removed ones the earlier
// report's. An error counted 3 times before and 5 times now goes to changedCounts with before = 3;
// equal counts are not listed.
ReportComparison compareReports(const ReportDocument& earlier, const ReportDocument& later) {
    std::map<EntryKey, const ReportEntry*> before;
    for (const ReportEntry& entry : earlier.entries) {
        // The map points into the earlier report instead of copying entries. For a repeated key
        // emplace keeps the first entry.
        before.emplace(keyOf(entry), &entry);
    }
    ReportComparison comparison;
    std::set<EntryKey> seen;
    for (const ReportEntry& entry : later.entries) {
        const EntryKey key = keyOf(entry);
        seen.insert(key);
        const auto found = before.find(key);
        if (found == before.end()) {
            comparison.added.push_back(entry);
        } else if (found->second->count != entry.count) {
            comparison.changedCounts.push_back({entry, found->second->count});
        }
    }
    for (const ReportEntry& entry : earlier.entries) {
        if (!seen.contains(keyOf(entry))) {
            comparison.removed.push_back(entry);
        }
    }
    return comparison;
}

// The three heading lines are written even when their lists are empty, so two equal reports give
// three lines ending in 0.
std::string comparisonText(const ReportComparison& comparison) {
    std::string out;
    appendLine(out, "New errors: " + std::to_string(comparison.added.size()));
    for (const ReportEntry& entry : comparison.added) {
        appendEntryLine(out, "  + ", entry, std::to_string(entry.count) + "x");
    }
    appendLine(out, "Gone errors: " + std::to_string(comparison.removed.size()));
    for (const ReportEntry& entry : comparison.removed) {
        appendEntryLine(out, "  - ", entry, std::to_string(entry.count) + "x");
    }
    appendLine(out, "Changed counts: " + std::to_string(comparison.changedCounts.size()));
    for (const auto& change : comparison.changedCounts) {
        appendEntryLine(out, "  ~ ", change.entry,
                        std::to_string(change.before) + "x -> " +
                            std::to_string(change.entry.count) + "x");
    }
    return out;
}

} // namespace report
