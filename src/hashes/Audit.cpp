#include "hashes/Audit.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace hashes {

namespace {

// A checksum field as the scan writes it: eight hex digits, or empty for a file that could
// not be read. Hand-edited upper-case digits are the same value.
bool checksumField(std::string_view field, std::string& value) {
    if (!field.empty() && field.size() != 8) {
        return false;
    }
    value.clear();
    for (const char c : field) {
        const auto lower = static_cast<char>(platform::lowerByte(static_cast<unsigned char>(c)));
        if ((lower < '0' || lower > '9') && (lower < 'a' || lower > 'f')) {
            return false;
        }
        value += lower;
    }
    return true;
}

bool belowAuditedFolder(std::string_view lowerPath) {
    return lowerPath.size() > AuditedFolder.size() + 1 && lowerPath.starts_with(AuditedFolder) &&
           lowerPath[AuditedFolder.size()] == '\\';
}

std::string lineText(std::size_t line) {
    return "table line " + std::to_string(line);
}

const char* kindName(AuditKind kind) {
    switch (kind) {
    case AuditKind::Unchanged:
        return "unchanged";
    case AuditKind::Changed:
        return "changed";
    case AuditKind::New:
        return "new";
    case AuditKind::Missing:
        return "missing";
    case AuditKind::Moved:
        return "moved";
    }
    return "";
}

} // namespace

Audit::Audit(std::string_view tableText) {
    // The index refers to the entries' paths: no entry may move once indexed.
    const auto lines =
        static_cast<std::size_t>(std::count(tableText.begin(), tableText.end(), '\n')) + 1;
    table_.reserve(lines);
    // Sized once: a large table is not rehashed while it is read.
    index_.reserve(lines);
    std::unordered_set<std::size_t> namedDuplicates;
    forEachTableLine(tableText, [&](const TableLine& tableLine) {
        const std::size_t number = tableLine.number;
        const std::string_view line = tableLine.text;
        if (line.empty()) {
            return false;
        }
        const HashLineFields fields = splitHashLine(line);
        TableEntry entry;
        bool good = fields.complete && !fields.path.empty() &&
                    checksumField(fields.checksum, entry.checksum);
        if (good) {
            try {
                entry.date = packedDateField(fields.packedDate);
            } catch (const platform::ConvertError&) {
                good = false;
            }
        }
        if (!good) {
            problems_.push_back({number, lineText(number) + " is no hash line; left out"});
            return false;
        }
        entry.path = platform::lowerCase(fields.path);
        if (!belowAuditedFolder(entry.path)) {
            return false;
        }
        const auto found = index_.find(entry.path);
        if (found != index_.end()) {
            if (namedDuplicates.insert(found->second).second) {
                problems_.push_back({number, lineText(number) + " repeats " + entry.path +
                                                 "; the first line counts"});
            }
            return false;
        }
        table_.push_back(std::move(entry));
        index_.emplace(table_.back().path, table_.size() - 1);
        return false;
    });
}

void Audit::add(const ScannedFile& file) {
    std::string path = platform::lowerCase(file.path);
    const auto found = index_.find(path);
    if (found == index_.end()) {
        AuditEntry entry;
        entry.kind = AuditKind::New;
        entry.path = std::move(path);
        entry.fileModified = file.modified;
        added_.emplace_back(std::move(entry), file.checksum);
        return;
    }
    TableEntry& listed = table_[found->second];
    if (listed.seen) {
        // Two names on disk that differ only in letter case: the table holds one of them.
        AuditEntry entry;
        entry.kind = AuditKind::New;
        entry.path = std::move(path);
        entry.fileModified = file.modified;
        added_.emplace_back(std::move(entry), std::string());
        return;
    }
    listed.seen = true;
    if (listed.checksum == file.checksum) {
        ++unchanged_;
        return;
    }
    AuditEntry entry;
    entry.kind = AuditKind::Changed;
    entry.path = listed.path;
    entry.tableDate = listed.date;
    entry.fileModified = file.modified;
    changed_.push_back(std::move(entry));
}

AuditResult Audit::finish() {
    AuditResult result;
    result.counts.unchanged = unchanged_;
    result.counts.changed = changed_.size();
    result.entries = std::move(changed_);

    // Missing files by checksum, each list in path order, to be paired with new files in
    // path order: the same tree always gives the same pairs. A file without a checksum (empty
    // or unreadable) proves nothing and moves nowhere.
    std::vector<const TableEntry*> missing;
    for (const TableEntry& entry : table_) {
        if (!entry.seen) {
            missing.push_back(&entry);
        }
    }
    std::sort(missing.begin(), missing.end(),
              [](const TableEntry* a, const TableEntry* b) { return a->path < b->path; });
    std::unordered_map<std::string_view, std::vector<const TableEntry*>> byChecksum;
    for (const TableEntry* entry : missing) {
        if (!entry->checksum.empty()) {
            byChecksum[entry->checksum].push_back(entry);
        }
    }
    std::unordered_map<const TableEntry*, std::size_t> pairedWith;
    std::unordered_map<std::string_view, std::size_t> taken;
    std::sort(added_.begin(), added_.end(),
              [](const auto& a, const auto& b) { return a.first.path < b.first.path; });
    for (auto& [entry, checksum] : added_) {
        const auto candidates = byChecksum.find(checksum);
        if (!checksum.empty() && candidates != byChecksum.end()) {
            std::size_t& next = taken[candidates->first];
            if (next < candidates->second.size()) {
                const TableEntry* old = candidates->second[next++];
                AuditEntry moved;
                moved.kind = AuditKind::Moved;
                moved.path = old->path;
                moved.newPath = std::move(entry.path);
                moved.fileModified = entry.fileModified;
                pairedWith.emplace(old, 0);
                result.entries.push_back(std::move(moved));
                ++result.counts.moved;
                continue;
            }
        }
        result.entries.push_back(std::move(entry));
        ++result.counts.added;
    }
    for (const TableEntry* entry : missing) {
        if (pairedWith.contains(entry)) {
            continue;
        }
        AuditEntry gone;
        gone.kind = AuditKind::Missing;
        gone.path = entry->path;
        gone.tableDate = entry->date;
        result.entries.push_back(std::move(gone));
        ++result.counts.missing;
    }
    std::sort(result.entries.begin(), result.entries.end(),
              [](const AuditEntry& a, const AuditEntry& b) {
                  return std::tie(a.path, a.kind, a.newPath) < std::tie(b.path, b.kind, b.newPath);
              });
    added_.clear();
    return result;
}

void auditTree(std::string_view directory, Audit& audit, const AuditFileSink& onFile,
               const std::function<void(std::string_view message)>& error) {
    ScanOptions options;
    options.onError = error;
    scanTree(
        directory,
        [&](const ScannedFile& file) {
            audit.add(file);
            if (onFile) {
                onFile(file);
            }
        },
        options);
}

std::string auditSummary(const AuditCounts& counts) {
    return std::to_string(counts.unchanged) + " unchanged, " + std::to_string(counts.changed) +
           " changed, " + std::to_string(counts.added) + " new, " + std::to_string(counts.missing) +
           " missing, " + std::to_string(counts.moved) + " moved";
}

std::vector<std::string> auditCommandLines(const AuditResult& result) {
    std::vector<std::string> lines;
    lines.reserve(result.entries.size());
    for (const AuditEntry& entry : result.entries) {
        std::string line = kindName(entry.kind);
        line += '\t';
        line += entry.path;
        if (entry.kind == AuditKind::Moved) {
            line += '\t';
            line += entry.newPath;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> auditReportLines(const AuditResult& result,
                                          const platform::LocaleFormat& locale) {
    std::vector<std::string> lines{"Audit of the game files against the hash table",
                                   auditSummary(result.counts)};
    const auto fileDate = [&locale](std::int64_t modified) {
        return dateText(platform::localFileTime(modified), locale);
    };
    const std::pair<AuditKind, const char*> groups[] = {
        {AuditKind::Changed, "Changed (date in the table / date of the file):"},
        {AuditKind::New, "New:"},
        {AuditKind::Missing, "Missing:"},
        {AuditKind::Moved, "Moved (from / to):"},
    };
    for (const auto& [kind, heading] : groups) {
        bool first = true;
        for (const AuditEntry& entry : result.entries) {
            if (entry.kind != kind) {
                continue;
            }
            if (first) {
                lines.emplace_back();
                lines.emplace_back(heading);
                first = false;
            }
            std::string line = "    " + entry.path;
            if (kind == AuditKind::Changed) {
                line += "    " + dateText(unpackDate(entry.tableDate), locale) + " / " +
                        fileDate(entry.fileModified);
            } else if (kind == AuditKind::Moved) {
                line += " -> " + entry.newPath;
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace hashes
