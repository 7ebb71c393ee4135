#include "report/Report.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/Files.h"
#include "report/ErrorSummary.h"
#include "report/ReportText.h"
#include "util/_4files.h"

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
    // A file the game directory does not hold is no build file, whatever the table says: its
    // date 0 would equal the 0 of a file the table lacks too.
    facts.status = inside && local == 0 ? FileStatus::Missing : compareDates(local, build);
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

namespace {

// The facts of each error's file, most frequent error first, each file examined once.
class Examined {
public:
    explicit Examined(const ReportSources& sources) : sources_(sources) {}

    /// The record's status and, for a changed file, its details.
    std::pair<FileStatus, const FileDetails*> of(const ErrorRecord& record) {
        if (!namesFile(record)) {
            return {FileStatus::NotNamed, &none_};
        }
        auto known = examined_.find(record.file);
        if (known == examined_.end()) {
            if (!table_) {
                table_.emplace(sources_.hashTable);
            }
            known = examined_.emplace(record.file, examine(sources_, *table_, record.file)).first;
        }
        return {known->second.status, &known->second.details};
    }

private:
    const ReportSources& sources_;
    // Many errors name the same file; its dates and checksum are the same for each of them.
    std::unordered_map<std::string, FileFacts> examined_;
    // One index per report, made once an error names a file: lookups one by one would cost
    // the table's length for each file.
    std::optional<hashes::TableIndex> table_;
    const FileDetails none_;
};

using Block = std::pair<FileStatus, const FileDetails*>;

// Every error's file examined, most frequent error first, before any block is made: the
// blocks are measured and written afterwards. On an error from the examination or from
// the progress, `blocks` holds those examined so far.
void examineAll(const ErrorSummary& summary, Examined& examined, const ReportProgress& progress,
                std::vector<Block>& blocks) {
    const std::size_t total = summary.size();
    blocks.reserve(total);
    for (std::size_t done = 0; done < total; ++done) {
        const ErrorRecord record = summary.record(total - 1 - done);
        if (progress) {
            progress(done, total, record.file);
        }
        blocks.push_back(examined.of(record));
    }
}

void appendBlocks(std::string& text, const ErrorSummary& summary,
                  const std::vector<Block>& blocks) {
    for (std::size_t done = 0; done < blocks.size(); ++done) {
        appendErrorBlock(text, summary.record(summary.size() - 1 - done), blocks[done].first,
                         *blocks[done].second);
    }
}

bool namesAnyFile(const ErrorSummary& summary) {
    for (std::size_t index = 0; index < summary.size(); ++index) {
        if (namesFile(summary.record(index))) {
            return true;
        }
    }
    return false;
}

// Without a table every file looks as if the build lacked it; the reader is told once why.
void appendEmptyTableNote(std::string& text, const ErrorSummary& summary,
                          std::string_view hashTable) {
    if (tableIsEmpty(hashTable) && namesAnyFile(summary)) {
        text += emptyTableNote;
        text += "\r\n";
    }
}

} // namespace

void appendReportBody(std::string& text, const ReportSources& sources) {
    appendReportBody(text, sources, {});
}

void appendReportBody(std::string& text, const ReportSources& sources,
                      const ReportProgress& progress) {
    const ErrorSummary summary(sources.errorLog);
    appendEmptyTableNote(text, summary, sources.hashTable);
    Examined examined(sources);
    std::vector<Block> blocks;
    try {
        examineAll(summary, examined, progress, blocks);
    } catch (...) {
        appendBlocks(text, summary, blocks);
        throw;
    }
    // Room for the whole report at once, not by doubling and not more than it takes: each
    // block is measured as it will be written.
    std::size_t size = text.size();
    {
        std::string block;
        for (std::size_t done = 0; done < blocks.size(); ++done) {
            block.clear();
            appendErrorBlock(block, summary.record(summary.size() - 1 - done), blocks[done].first,
                             *blocks[done].second);
            size += block.size();
        }
    }
    for (const std::string_view log : {sources.errorLog, sources.compileLog, sources.systemLog}) {
        size += log.size() + 256;
    }
    platform::reserveLarge(text, size);
    appendBlocks(text, summary, blocks);
    appendLogSection(text, "Error.log", sources.errorLog);
    appendLogSection(text, "Compile.log", sources.compileLog);
    appendLogSection(text, "System.log", sources.systemLog);
}

const std::string_view emptyTableNote =
    "Note: the hash table is empty, so no file is compared with the build: each file shows "
    "as \"not in hash table\". Edit -> Generate local hashes makes the table.";

bool looksUpFiles(std::string_view errorLog) {
    return namesAnyFile(ErrorSummary(errorLog));
}

bool tableIsEmpty(std::string_view hashTable) {
    return hashTable.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void writeReport(const ReportSources& sources, const ReportOutput& output) {
    const ErrorSummary summary(sources.errorLog);
    Examined examined(sources);
    std::vector<Block> blocks;
    // Everything that can fail is done before the first byte goes out.
    examineAll(summary, examined, {}, blocks);
    constexpr std::size_t piece = std::size_t{1} << 20;
    std::string text;
    text.reserve(piece + 4096);
    appendHeading(text);
    appendEmptyTableNote(text, summary, sources.hashTable);
    const auto flush = [&] {
        output(text);
        text.clear();
    };
    for (std::size_t done = 0; done < blocks.size(); ++done) {
        appendErrorBlock(text, summary.record(summary.size() - 1 - done), blocks[done].first,
                         *blocks[done].second);
        if (text.size() >= piece) {
            flush();
        }
    }
    // A log section is its heading lines, the log as it stands and a line end: the log goes
    // out without a copy.
    const std::pair<std::string_view, std::string_view> logs[] = {
        {"Error.log", sources.errorLog},
        {"Compile.log", sources.compileLog},
        {"System.log", sources.systemLog}};
    for (const auto& [title, log] : logs) {
        std::string heading;
        appendLogSection(heading, title, {});
        // appendLogSection ends with the empty log's line end: the log goes before it.
        heading.resize(heading.size() - 2);
        text += heading;
        flush();
        output(log);
        text += "\r\n";
    }
    flush();
}

std::string generateReport(const ReportSources& sources) {
    std::string text;
    appendHeading(text);
    appendReportBody(text, sources);
    return text;
}

} // namespace report
