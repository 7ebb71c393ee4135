/*
 * Builds the plain report by appending lines to a string the caller owns, and holds the rules
 * behind what an error block says. Heading, error blocks and log sections each write their own
 * separator first, so they can follow one another without the caller adding anything between them.
 * The status from compareDates decides both the wording and the length of a block. The two path
 * tests at the end look at the text alone and never ask the file system.
 */
#include "report/ReportText.h"

#include "platform/PathText.h"

#include <algorithm>

namespace report {

namespace {
constexpr std::string_view lineEnd = "\r\n";

void appendLine(std::string& out, std::string_view label, std::string_view value) {
    out += label;
    out += value;
    out += lineEnd;
}
// Windows drops trailing dots and blanks from a path segment, so ". ." or "..." can
// stand for ".." there.
bool isParentSegment(std::string_view segment) {
    // Any other character makes it an ordinary name: "..a" is no parent segment.
    if (segment.find_first_not_of(". ") != std::string_view::npos) {
        return false;
    }
    // One dot is the directory itself and an empty segment has none, so only two or more count.
    return std::count(segment.begin(), segment.end(), '.') >= 2;
}
} // namespace

const std::string_view separator = "-----------------------------------------------------------";
const std::string_view noLocalFileText = "no local file";
const std::string_view notInTableText = "not in hash table";

std::string invalidDateText(std::int32_t packed) {
    return "invalid date (" + std::to_string(packed) + ")";
}

FileStatus compareDates(std::int32_t localDate, std::int32_t buildDate) {
    if (buildDate == localDate) {
        return FileStatus::Unchanged;
    }
    // Seen from the local file: local 20 against build 10 gives Newer.
    return buildDate < localDate ? FileStatus::Newer : FileStatus::Older;
}

std::string_view statusText(FileStatus status) {
    switch (status) {
    case FileStatus::Unchanged:
        return "File is unchanged";
    case FileStatus::Newer:
        return "File is newer as the file from build";
    case FileStatus::NotNamed:
        return "File is not named by the error";
    case FileStatus::Missing:
        return "File is missing";
    case FileStatus::Older:
        break;
    }
    // Older is returned after the switch, so every path through the function returns a text.
    return "File is older as the file from build";
}

void appendHeading(std::string& out) {
    appendLine(out, separator, {});
    appendLine(out, "Error summary", {});
}

void appendErrorBlock(std::string& out, const ErrorRecord& record, FileStatus status,
                      const FileDetails& details) {
    appendLine(out, separator, {});
    appendLine(out, "File ....: ", record.file);
    appendLine(out, "Line ....: ", record.line);
    appendLine(out, "Type ....: ", record.type);
    appendLine(out, "Error ...: ", record.error);
    appendLine(out, "Count ...: ", std::to_string(record.count));
    appendLine(out, "Status ..: ", statusText(status));
    // Unchanged and NotNamed end here, and their details are ignored.
    if (status != FileStatus::Newer && status != FileStatus::Older &&
        status != FileStatus::Missing) {
        return;
    }
    appendLine(out, "           Local file : ", details.localDate);
    appendLine(out, "           Build file : ", details.buildDate);
    appendLine(out, "           Local CRC  : ", details.localChecksum);
    appendLine(out, "           Build CRC  : ", details.buildChecksum);
}

void appendLogSection(std::string& out, std::string_view title, std::string_view logText) {
    appendLine(out, separator, {});
    appendLine(out, title, {});
    appendLine(out, separator, {});
    appendLine(out, logText, {});
}

bool namesFile(const ErrorRecord& record) {
    // The test for empty comes first because back() needs at least one character.
    return !record.file.empty() && !platform::isPathSeparator(record.file.back());
}

bool staysInside(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || platform::isPathSeparator(path.front())) {
        return false;
    }
    std::size_t begin = 0;
    while (begin <= path.size()) {
        // Without a further separator the segment runs to the end, so the last one is tested too:
        // "a\.." yields "a", then "..". A path such as "a\..\b" is refused as well, although it
        // would lead back inside.
        const std::size_t end = std::min(path.find_first_of("\\/", begin), path.size());
        if (isParentSegment(path.substr(begin, end - begin))) {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

} // namespace report
