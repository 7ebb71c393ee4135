#include "core/FormReport.h"

#include "core/TMainForm.h"
#include "hashes/FileChecksum.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "report/ErrorSummary.h"
#include "report/ReportText.h"
#include "util/_4files.h"

#include <unordered_map>

namespace {

struct FileFacts {
    report::FileStatus status = report::FileStatus::Unchanged;
    report::FileDetails details;
};

std::string dateText(std::int32_t packed, std::string_view missing,
                     const platform::LocaleFormat& locale) {
    return packed == 0 ? std::string(missing)
                       : hashes::DateText(hashes::UnpackDate(packed), locale);
}

// The error log is outside input: a file it names is looked at only inside the game
// directory, so the log cannot make the tool read and checksum any file it likes.
FileFacts examine(const TMainForm& form, const std::string& file) {
    const bool inside = report::StaysInside(file);
    const std::int32_t local = inside ? hashes::PackDate(GetFileDate(file)) : 0;
    const std::int32_t build = form.LookupBuildFileDate(file);
    FileFacts facts;
    facts.status = report::CompareDates(local, build);
    if (facts.status == report::FileStatus::Unchanged) {
        return facts;
    }
    facts.details.localDate = dateText(local, report::noLocalFileText, form.locale());
    facts.details.buildDate = dateText(build, report::notInTableText, form.locale());
    facts.details.localChecksum = inside ? hashes::HashFile(file) : std::string();
    facts.details.buildChecksum = form.LookupBuildChecksum(file);
    return facts;
}

std::vector<report::ErrorRecord> summarise(const Pane& errorLog) {
    return report::SummariseText(errorLog.text());
}

} // namespace

void BuildReport(TMainForm& form) {
    std::string text;
    report::AppendHeading(text);
    form.m4Report.setText(text);
    form.addLogEvent(" Generating report now ...");
    const std::vector<report::ErrorRecord> records = summarise(form.m4ErrorLog);
    // Room for the whole report at once, not by doubling: the logs, and for each error block
    // its fixed lines plus the record's own texts.
    std::size_t size = 4096 + form.m4ErrorLog.text().size() + form.m4CompileLog.text().size() +
                       form.m4SystemLog.text().size();
    for (const report::ErrorRecord& record : records) {
        size += 1024 + record.type.size() + record.file.size() + record.line.size() +
                record.error.size();
    }
    platform::reserveLarge(text, size);
    // Many errors name the same file; its dates and checksum are the same for each of them.
    std::unordered_map<std::string, FileFacts> examined;
    try {
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            auto known = examined.find(record->file);
            if (known == examined.end()) {
                known = examined.emplace(record->file, examine(form, record->file)).first;
            }
            report::AppendErrorBlock(text, *record, known->second.status, known->second.details);
        }
    } catch (...) {
        form.m4Report.setText(std::move(text));
        throw;
    }
    report::AppendLogSection(text, "Error.log", form.m4ErrorLog.text());
    report::AppendLogSection(text, "Compile.log", form.m4CompileLog.text());
    report::AppendLogSection(text, "System.log", form.m4SystemLog.text());
    form.m4Report.setText(std::move(text));
}

std::vector<std::string> TMainForm::SummariseErrorLog() const {
    std::vector<std::string> texts;
    for (const report::ErrorRecord& record : summarise(m4ErrorLog)) {
        texts.push_back(report::FormatRecord(record));
    }
    return texts;
}

void TMainForm::a4AnalyseExecute() {
    BuildReport(*this);
    addLogEvent("    Saving report ...");
    const std::string stamp =
        platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock().now(), locale());
    if (!platform::directoryExists("reports")) {
        // A failure shows as the save's error, which names the report file.
        platform::createDirectories("reports");
    }
    const std::string path = "reports\\" + stamp + ".txt";
    addLog("       " + path);
    m4Report.saveToFile(path);
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    addLogEvent(" Report generated and saved");
}
