#pragma once

#include "platform/DateTime.h"

#include <functional>
#include <string>
#include <string_view>

// The whole report, from the texts it is made of. The script files that errors name are
// looked at relative to the current directory, the game directory.
namespace report {

/// What a report is made of: the three game logs and the hash table as texts with CR LF
/// line breaks (as their panes hold them), and the user's date conventions.
struct ReportSources {
    std::string_view errorLog;
    std::string_view compileLog;
    std::string_view systemLog;
    std::string_view hashTable;
    platform::LocaleFormat locale;
};

/// Appends everything after the heading: when errors name files and the table is empty, a
/// note saying so (emptyTableNote); an error block for each distinct error of the
/// error log, most frequent first, then the three log sections. A table date that is not
/// a number raises platform::ConvertError; the text then ends with the blocks made so far.
void appendReportBody(std::string& text, const ReportSources& sources);

/// Told before each error's file is examined: done of total errors and the file's name.
using ReportProgress =
    std::function<void(std::size_t done, std::size_t total, std::string_view file)>;

/// appendReportBody telling its progress; an exception from the progress ends it there.
void appendReportBody(std::string& text, const ReportSources& sources,
                      const ReportProgress& progress);

/// True when an error of the log names a file, which the report then looks up in the table.
bool looksUpFiles(std::string_view errorLog);
/// True when the hash table holds no line but blank ones.
bool tableIsEmpty(std::string_view hashTable);
/// The line put above the entries of a report that looks files up in an empty table.
extern const std::string_view emptyTableNote;

/// Receives the report in pieces, in order.
using ReportOutput = std::function<void(std::string_view bytes)>;

/// The bytes of generateReport handed to the output in pieces of about a megabyte and the
/// logs as they stand, so that no copy of the whole report is made. Every file is examined
/// before anything is output: an error (a table date that is not a number) outputs nothing.
void writeReport(const ReportSources& sources, const ReportOutput& output);

/// The heading and the body: the bytes the window shows and saves.
std::string generateReport(const ReportSources& sources);

} // namespace report
