#include "hashes/Audit.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <tuple>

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

// A file without a checksum is empty, or was not read to its end: a regular file that does
// not open or read now is the latter. (A link that closes a loop, or a pipe, is no such file.)
bool cannotBeRead(const std::string& path) {
    if (!platform::fileExists(path)) {
        return false;
    }
    std::string bytes;
    const platform::ReadResult read = platform::readWholeFile(path, bytes);
    return read == platform::ReadResult::CannotOpen || read == platform::ReadResult::CannotRead;
}

} // namespace

Audit::Audit(std::string_view tableText) {
    // The index refers to the entries' paths: no entry may move once indexed.
    const auto lines =
        static_cast<std::size_t>(std::count(tableText.begin(), tableText.end(), '\n')) + 1;
    table_.reserve(lines);
    // Sized once: a large table is not rehashed while it is read.
    index_.reserve(lines);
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
        ++hashLines_;
        entry.path = platform::lowerCase(fields.path);
        if (!belowAuditedFolder(entry.path)) {
            return false;
        }
        entry.spelling = fields.path;
        entry.line = number;
        table_.push_back(std::move(entry));
        const std::size_t at = table_.size() - 1;
        const auto [found, first] = index_.emplace(table_.back().path, at);
        if (!first) {
            TableEntry& head = table_[found->second];
            table_[head.last].next = at;
            head.last = at;
        } else {
            table_.back().last = at;
        }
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
        entry.filePath = file.path;
        entry.fileModified = file.modified;
        addNew(std::move(entry), file.checksum);
        return;
    }
    const bool exact = file.path == table_[found->second].spelling;
    ++table_[found->second].claims;
    claims_.push_back({found->second, exact, false, file.path, file.checksum, file.modified});
}

void Audit::addUnreadable(const ScannedFile& file) {
    const auto found = index_.find(platform::lowerCase(file.path));
    if (found != index_.end()) {
        // Listed, so not missing; what it holds is not known.
        ++table_[found->second].claims;
        claims_.push_back({found->second, false, true, file.path, {}, file.modified});
    }
    unreadable_.push_back(file.path);
}

void Audit::addNew(AuditEntry entry, std::string checksum) {
    added_.emplace_back(std::move(entry), std::move(checksum));
}

// The line each file on disk of one table path takes (None for none): each twin first the line
// of its own checksum, as a table made from the same tree has one, then any line left.
std::vector<std::size_t> Audit::matchLines(std::vector<Claim>::iterator begin,
                                           std::vector<Claim>::iterator end,
                                           const std::vector<std::size_t>& lines,
                                           std::vector<bool>& used) const {
    const bool twins = end - begin > 1;
    std::vector<std::size_t> matched(static_cast<std::size_t>(end - begin), None);
    const auto take = [&](std::size_t claim, std::size_t line) {
        matched[claim] = lines[line];
        used[line] = true;
    };
    if (twins) {
        // Each twin with a line of its own checksum: a table made from the same tree has one.
        for (std::size_t c = 0; c < matched.size(); ++c) {
            for (std::size_t l = 0; l < lines.size(); ++l) {
                if (!used[l] && table_[lines[l]].checksum == begin[c].checksum) {
                    take(c, l);
                    break;
                }
            }
        }
    }
    for (std::size_t c = 0; c < matched.size(); ++c) {
        for (std::size_t l = 0; l < lines.size() && matched[c] == None; ++l) {
            if (!used[l]) {
                take(c, l);
            }
        }
    }
    return matched;
}

// The files on disk of one table path against that path's lines.
void Audit::settle(std::vector<Claim>::iterator begin, std::vector<Claim>::iterator end,
                   AuditResult& result) {
    const std::size_t head = begin->entry;
    std::vector<std::size_t> lines;
    for (std::size_t at = head; at != None; at = table_[at].next) {
        lines.push_back(at);
    }
    std::vector<bool> used(lines.size(), false);
    const bool twins = end - begin > 1;
    const std::vector<std::size_t> matched = matchLines(begin, end, lines, used);
    for (std::size_t c = 0; c < matched.size(); ++c) {
        Claim& claim = begin[c];
        if (claim.unreadable) {
            continue;
        }
        AuditEntry entry;
        entry.path = twins ? claim.path : table_[head].path;
        entry.filePath = claim.path;
        entry.fileModified = claim.modified;
        if (matched[c] == None) {
            entry.kind = AuditKind::New;
            addNew(std::move(entry), std::move(claim.checksum));
            continue;
        }
        const TableEntry& listed = table_[matched[c]];
        if (listed.checksum == claim.checksum) {
            ++result.counts.unchanged;
            continue;
        }
        entry.kind = AuditKind::Changed;
        entry.tableDate = listed.date;
        result.entries.push_back(std::move(entry));
        ++result.counts.changed;
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        table_[lines[l]].seen = true;
    }
    if (std::find(used.begin(), used.end(), false) != used.end() && lines.size() > 1) {
        nameRepeat(table_[head]);
    }
}

// The one file on disk of a table path, against the path's first line: the common case,
// settled without sorting or lists.
void Audit::settleAlone(Claim& claim, AuditResult& result) {
    TableEntry& head = table_[claim.entry];
    for (std::size_t at = claim.entry; at != None; at = table_[at].next) {
        table_[at].seen = true;
    }
    if (head.next != None) {
        nameRepeat(head);
    }
    if (claim.unreadable) {
        return;
    }
    if (head.checksum == claim.checksum) {
        ++result.counts.unchanged;
        return;
    }
    AuditEntry entry;
    entry.kind = AuditKind::Changed;
    entry.path = head.path;
    entry.filePath = std::move(claim.path);
    entry.fileModified = claim.modified;
    entry.tableDate = head.date;
    result.entries.push_back(std::move(entry));
    ++result.counts.changed;
}

void Audit::nameRepeat(const TableEntry& head) {
    const std::size_t line = table_[head.next].line;
    problems_.push_back(
        {line, lineText(line) + " repeats " + head.path + "; the first line counts"});
}

// Settles every file on disk of a path the table lists.
void Audit::settleClaims(AuditResult& result) {
    // A path with one file on disk is settled at once; the twins of a path are taken
    // together, the one spelt as the table spells it first.
    std::vector<Claim> twins;
    for (Claim& claim : claims_) {
        if (table_[claim.entry].claims == 1) {
            settleAlone(claim, result);
        } else {
            twins.push_back(std::move(claim));
        }
    }
    claims_.clear();
    std::stable_sort(twins.begin(), twins.end(), [](const Claim& a, const Claim& b) {
        return std::tie(a.entry, b.exact, a.path) < std::tie(b.entry, a.exact, b.path);
    });
    for (auto begin = twins.begin(); begin != twins.end();) {
        const auto end = std::find_if(begin, twins.end(),
                                      [&](const Claim& c) { return c.entry != begin->entry; });
        settle(begin, end, result);
        begin = end;
    }
}

// Missing files by checksum, each list in path order, to be paired with new files in
// path order: the same tree always gives the same pairs. A file without a checksum (empty
// or unreadable) proves nothing and moves nowhere. Of a path's lines only the first is
// missing; the others repeat it.
void Audit::pairMovedAndMissing(AuditResult& result) {
    std::vector<const TableEntry*> missing;
    for (const auto& [path, at] : index_) {
        const TableEntry& entry = table_[at];
        if (entry.seen) {
            continue;
        }
        missing.push_back(&entry);
        if (entry.next != None) {
            nameRepeat(entry);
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
                moved.filePath = std::move(entry.filePath);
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
}

AuditResult Audit::finish() {
    AuditResult result;
    settleClaims(result);
    pairMovedAndMissing(result);
    std::sort(result.entries.begin(), result.entries.end(),
              [](const AuditEntry& a, const AuditEntry& b) {
                  return std::tie(a.path, a.kind, a.newPath) < std::tie(b.path, b.kind, b.newPath);
              });
    added_.clear();
    std::sort(problems_.begin(), problems_.end(),
              [](const TableProblem& a, const TableProblem& b) { return a.line < b.line; });
    std::sort(unreadable_.begin(), unreadable_.end());
    result.unreadable = std::move(unreadable_);
    unreadable_.clear();
    return result;
}

void auditTree(std::string_view directory, Audit& audit, const AuditFileSink& onFile,
               const std::function<void(std::string_view message)>& error) {
    ScanOptions options;
    options.onError = error;
    scanTree(
        directory,
        [&](const ScannedFile& file) {
            if (file.checksum.empty() && cannotBeRead(file.path)) {
                audit.addUnreadable(file);
            } else {
                audit.add(file);
            }
            if (onFile) {
                onFile(file);
            }
        },
        options);
}

} // namespace hashes
