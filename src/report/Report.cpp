#include "report/Report.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/Files.h"
#include "report/ErrorSummary.h"
#include "report/ReportText.h"
#include "util/_4files.h"

#include <unordered_map>

namespace report {

namespace {

struct FileFacts {
    FileStatus status = FileStatus::Unchanged;
    FileDetails details;
};

std::string dateText(std::int32_t packed, std::string_view missing,
                     const platform::LocaleFormat& locale) {
    return packed == 0 ? std::string(missing)
                       : hashes::DateText(hashes::UnpackDate(packed), locale);
}

// The error log is outside input: a file it names is looked at only inside the game
// directory, so the log cannot make the tool read and checksum any file it likes.
FileFacts examine(const ReportSources& sources, const std::string& file) {
    const bool inside = StaysInside(file);
    const std::int32_t local = inside ? hashes::PackDate(GetFileDate(file)) : 0;
    const std::int32_t build = hashes::TableFileDate(sources.hashTable, file);
    FileFacts facts;
    facts.status = CompareDates(local, build);
    if (facts.status == FileStatus::Unchanged) {
        return facts;
    }
    facts.details.localDate = dateText(local, noLocalFileText, sources.locale);
    facts.details.buildDate = dateText(build, notInTableText, sources.locale);
    facts.details.localChecksum = inside ? hashes::HashFile(file) : std::string();
    facts.details.buildChecksum = hashes::TableChecksum(sources.hashTable, file);
    return facts;
}

} // namespace

void AppendReportBody(std::string& text, const ReportSources& sources) {
    AppendReportBody(text, sources, {});
}

void AppendReportBody(std::string& text, const ReportSources& sources,
                      const ReportProgress& progress) {
    const std::vector<ErrorRecord> records = SummariseText(sources.errorLog);
    // Room for the whole report at once, not by doubling: the logs, and for each error block
    // its fixed lines plus the record's own texts.
    std::size_t size = text.size() + 4096 + sources.errorLog.size() + sources.compileLog.size() +
                       sources.systemLog.size();
    for (const ErrorRecord& record : records) {
        size += 1024 + record.type.size() + record.file.size() + record.line.size() +
                record.error.size();
    }
    platform::reserveLarge(text, size);
    // Many errors name the same file; its dates and checksum are the same for each of them.
    std::unordered_map<std::string, FileFacts> examined;
    std::size_t done = 0;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (progress) {
            progress(done++, records.size(), record->file);
        }
        auto known = examined.find(record->file);
        if (known == examined.end()) {
            known = examined.emplace(record->file, examine(sources, record->file)).first;
        }
        AppendErrorBlock(text, *record, known->second.status, known->second.details);
    }
    AppendLogSection(text, "Error.log", sources.errorLog);
    AppendLogSection(text, "Compile.log", sources.compileLog);
    AppendLogSection(text, "System.log", sources.systemLog);
}

std::string GenerateReport(const ReportSources& sources) {
    std::string text;
    AppendHeading(text);
    AppendReportBody(text, sources);
    return text;
}

} // namespace report
