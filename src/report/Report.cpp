#include "report/Report.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/Files.h"
#include "report/ErrorSummary.h"
#include "report/ReportText.h"
#include "util/_4files.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace report {

namespace {

struct FileFacts {
    FileStatus status = FileStatus::Unchanged;
    FileDetails details;
};

std::string dateText(std::int32_t packed, std::string_view missing,
                     const platform::LocaleFormat& locale) {
    if (packed == 0) {
        return std::string(missing);
    }
    // A table may hold a number that is no date; rendered, it would look like one.
    if (!hashes::isValidPackedDate(packed)) {
        return invalidDateText(packed);
    }
    return hashes::dateText(hashes::unpackDate(packed), locale);
}

// The error log is outside input: a file it names is looked at only inside the game
// directory, so the log cannot make the tool read and checksum any file it likes.
FileFacts examine(const ReportSources& sources, const hashes::TableIndex& table,
                  const std::string& file) {
    const bool inside = staysInside(file);
    const platform::DateTime modified = inside ? GetFileDate(file) : platform::DateTime{};
    const std::int32_t local = hashes::packDate(modified);
    const std::int32_t build = table.fileDate(file);
    FileFacts facts;
    facts.status = compareDates(local, build);
    if (facts.status == FileStatus::Unchanged) {
        return facts;
    }
    // The file's own date, also where the packed date had to take the nearest one in range.
    facts.details.localDate =
        local == 0 ? std::string(noLocalFileText) : hashes::dateText(modified, sources.locale);
    facts.details.buildDate = dateText(build, notInTableText, sources.locale);
    facts.details.localChecksum = inside ? hashes::HashFile(file) : std::string();
    facts.details.buildChecksum = table.checksum(file);
    return facts;
}

} // namespace

void appendReportBody(std::string& text, const ReportSources& sources) {
    appendReportBody(text, sources, {});
}

void appendReportBody(std::string& text, const ReportSources& sources,
                      const ReportProgress& progress) {
    const std::vector<ErrorRecord> records = summariseText(sources.errorLog);
    // Room for the whole report at once, not by doubling: the logs, and for each error block
    // its fixed lines plus the record's own texts.
    std::size_t size = text.size() + 4096 + sources.errorLog.size() + sources.compileLog.size() +
                       sources.systemLog.size();
    for (const ErrorRecord& record : records) {
        size += 1024 + record.type.size() + record.file.size() + record.line.size() +
                record.error.size();
    }
    platform::reserveLarge(text, size);
    // Without a table every file looks as if the build lacked it; the reader is told once why.
    if (tableIsEmpty(sources.hashTable) && std::any_of(records.begin(), records.end(), namesFile)) {
        text += emptyTableNote;
        text += "\r\n";
    }
    // Many errors name the same file; its dates and checksum are the same for each of them.
    std::unordered_map<std::string, FileFacts> examined;
    // One index per report, made once an error names a file: lookups one by one would cost
    // the table's length for each file.
    std::optional<hashes::TableIndex> table;
    std::size_t done = 0;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (progress) {
            progress(done++, records.size(), record->file);
        }
        if (!namesFile(*record)) {
            appendErrorBlock(text, *record, FileStatus::NotNamed, {});
            continue;
        }
        auto known = examined.find(record->file);
        if (known == examined.end()) {
            if (!table) {
                table.emplace(sources.hashTable);
            }
            known = examined.emplace(record->file, examine(sources, *table, record->file)).first;
        }
        appendErrorBlock(text, *record, known->second.status, known->second.details);
    }
    appendLogSection(text, "Error.log", sources.errorLog);
    appendLogSection(text, "Compile.log", sources.compileLog);
    appendLogSection(text, "System.log", sources.systemLog);
}

const std::string_view emptyTableNote =
    "Note: the hash table is empty, so no file is compared with the build: each file shows "
    "as \"not in hash table\". Edit -> Generate local hashes makes the table.";

bool looksUpFiles(std::string_view errorLog) {
    for (const ErrorRecord& record : summariseText(errorLog)) {
        if (namesFile(record)) {
            return true;
        }
    }
    return false;
}

bool tableIsEmpty(std::string_view hashTable) {
    return hashTable.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string generateReport(const ReportSources& sources) {
    std::string text;
    appendHeading(text);
    appendReportBody(text, sources);
    return text;
}

} // namespace report
