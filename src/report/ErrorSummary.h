#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The error log is a sequence of two-line entries; its summary is every distinct entry once,
// with how often it occurred, split into the fields a reader of the report wants.
namespace report {

/// One distinct error entry of the log and its fields.
struct ErrorRecord {
    std::size_t count = 0;
    std::string type;
    std::string file;
    std::string line;
    std::string error;

    bool operator==(const ErrorRecord&) const = default;
};

/// The fields of the entry made of the two lines. Type, file and line come from the first
/// line only (type: up to the first "-"; file: "program\" and the second field split at
/// ":" and ";"; line: the fourth such field), the error is the whole second line; each
/// trimmed.
ErrorRecord recordFromEntry(std::string_view firstLine, std::string_view secondLine,
                            std::size_t count);

/// The record as one text: count ("%4.4d"), type, file, line and error, separated by TAB.
std::string formatRecord(const ErrorRecord& record);

/// The line pairs (0,1), (2,3), ... of the log as entries, identical entries counted
/// together, as records in ascending order: by count as a number, then by the text of
/// type, file, line and error compared without regard to letter case, then by its bytes.
/// The most frequent error is the last record.
std::vector<ErrorRecord> summariseLines(std::span<const std::string_view> lines);

/// As summariseLines, over the lines of a text (lines end at CR LF, a lone CR or a lone LF;
/// a line end at the very end opens no further line).
std::vector<ErrorRecord> summariseText(std::string_view text);

/// The summary of summariseText kept as views into the log's text, which must outlive it:
/// a large log's distinct entries are not copied, and each record is made when asked for.
class ErrorSummary {
public:
    explicit ErrorSummary(std::string_view text);
    explicit ErrorSummary(std::span<const std::string_view> lines);

    std::size_t size() const noexcept { return entries_.size(); }
    /// The record at the index of summariseText's order (the most frequent is the last).
    ErrorRecord record(std::size_t index) const;

    /// A distinct entry's trimmed fields; the file without its "program\\".
    struct Entry {
        std::size_t count;
        std::string_view type;
        std::string_view file;
        std::string_view line;
        std::string_view error;
    };

private:
    std::vector<Entry> entries_;
};

/// The order of summariseLines: true when a sorts before b.
bool recordLess(const ErrorRecord& a, const ErrorRecord& b);

} // namespace report
