#pragma once

#include "report/ErrorSummary.h"

#include <cstdint>
#include <string>
#include <string_view>

// The report as bytes: every line followed by CR LF.
namespace report {

/// 59 "-": the line between the report's blocks.
extern const std::string_view separator;

/// Shown in place of a date when the file does not exist locally.
extern const std::string_view noLocalFileText;
/// Shown in place of a date when the hash table has no line for the file.
extern const std::string_view notInTableText;
/// What a date line shows for a packed date that is no date: "invalid date (<number>)".
std::string invalidDateText(std::int32_t packed);

/// NotNamed: the error names no file (its file field is the script folder, or a folder), so
/// there is nothing to compare. Missing: the game directory does not hold the file.
enum class FileStatus { Unchanged, Newer, Older, NotNamed, Missing };

/// The local file against the build's, by their packed dates compared as signed numbers.
FileStatus compareDates(std::int32_t localDate, std::int32_t buildDate);
std::string_view statusText(FileStatus status);

/// What the report shows about the file of an error beyond its status.
struct FileDetails {
    std::string localDate;
    std::string buildDate;
    std::string localChecksum;
    std::string buildChecksum;
};

/// The report's first lines: separator and "Error summary".
void appendHeading(std::string& out);

/// One error block: seven lines, and four more with dates and checksums when the file is
/// newer, older or missing.
void appendErrorBlock(std::string& out, const ErrorRecord& record, FileStatus status,
                      const FileDetails& details);

/// A log section: separator, title, separator, then the log's text as it stands followed
/// by one line end (so a text that ends with a line end gives an empty line after it).
void appendLogSection(std::string& out, std::string_view title, std::string_view logText);

/// Whether the record's file field names a file: it does not end in a separator, as the
/// field of an entry without a file name ("program\\") does.
bool namesFile(const ErrorRecord& record);

/// True when the path stays inside the directory it is taken against: not empty, not
/// absolute, no drive, no ".." segment, no NUL.
bool staysInside(std::string_view relativePath);

} // namespace report
