#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A report read back from its text: what sharing, the list of saved reports and the
// comparison of two reports need, without the report's sources.
namespace report {

/// One error block of a report, its values as the text shows them.
struct ReportEntry {
    std::string file;
    std::string line;
    std::string type;
    std::string error;
    std::size_t count = 0;
    std::string status;
    /// The four detail lines are there (the file differs from the build's or is missing).
    bool hasDetails = false;
    std::string localDate;
    std::string buildDate;
    std::string localChecksum;
    std::string buildChecksum;
};

/// How the status of an entry reads in one word, for marks that are not colour alone.
enum class StatusKind { Unchanged, Newer, Older, Missing, NotNamed, Other };
StatusKind statusKind(std::string_view status);
/// The word of a kind: "unchanged", "newer", "older", "missing", "no file", "other".
std::string_view statusWord(StatusKind kind);
/// True for a file that is not the build's: newer, older or missing.
bool isChangedFile(StatusKind kind);

struct ReportDocument {
    /// The text has the error report's heading; otherwise (an audit's or a repair's result,
    /// any other text) the document is empty.
    bool isErrorReport = false;
    /// Lines between the heading and the first block (a note, how the game ended).
    std::vector<std::string> notes;
    /// The blocks in the report's order, most frequent error first.
    std::vector<ReportEntry> entries;
    /// The logs as the report carries them, each without the line end the report adds.
    std::string errorLog;
    std::string compileLog;
    std::string systemLog;

    /// The errors of the log: the counts of every entry added up.
    std::size_t errorCount() const;
    /// The files that are not the build's, each counted once.
    std::size_t changedFileCount() const;
};

/// True when the text begins with the error report's heading (an audit's or a repair's
/// result does not); nothing else of it is read.
bool isErrorReportText(std::string_view text);

/// Reads a report's text. What does not have the report's form is passed over: a text that
/// is no report gives an empty document, and a log that holds a section heading of the
/// report itself ends at the first such heading.
ReportDocument parseReport(std::string_view text);

/// What changed between two reports of the same game folder.
struct ReportComparison {
    std::vector<ReportEntry> added;   // errors only the later report has
    std::vector<ReportEntry> removed; // errors only the earlier report has
    struct CountChange {
        ReportEntry entry; // as the later report has it
        std::size_t before = 0;
    };
    std::vector<CountChange> changedCounts;
};

/// Errors are the same when their type, file, line and message are.
ReportComparison compareReports(const ReportDocument& earlier, const ReportDocument& later);

/// The comparison as lines of text for a pane, each ending in CR LF.
std::string comparisonText(const ReportComparison& comparison);

} // namespace report
