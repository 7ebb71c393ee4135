/*
 * Turns a finished audit into text: one sentence of counts, and a report whose groups come from
 * repeated passes over the same entries, one pass for each kind. Within a group the entries keep
 * the order they have in the result, and the counts are printed as given, not recounted from the
 * entries.
 */
#include "hashes/Audit.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/DateTime.h"

#include <string>
#include <utility>
#include <vector>

namespace hashes {

std::string auditSummary(const AuditCounts& counts) {
    return std::to_string(counts.unchanged) + " unchanged, " + std::to_string(counts.changed) +
           " changed, " + std::to_string(counts.added) + " new, " + std::to_string(counts.missing) +
           " missing, " + std::to_string(counts.moved) + " moved";
}

std::vector<std::string> auditReportLines(const AuditResult& result,
                                          const platform::LocaleFormat& locale) {
    std::vector<std::string> lines{"Audit of the game files against the hash table",
                                   auditSummary(result.counts)};
    // The file's time is UTC seconds and is made local first, because the packed dates of the
    // table are local too; only then do the two dates on a line compare.
    const auto fileDate = [&locale](std::int64_t modified) {
        return dateText(platform::localFileTime(modified), locale);
    };
    // The order here is the order in the report. Unchanged has no row, so an entry of that kind
    // would be left out.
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
            // The blank line and the heading wait for the first entry of the kind, so a kind
            // without files leaves no trace.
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
    if (!result.unreadable.empty()) {
        lines.emplace_back();
        lines.emplace_back("Unreadable (neither changed nor unchanged):");
        for (const std::string& path : result.unreadable) {
            lines.push_back("    " + path);
        }
    }
    return lines;
}

} // namespace hashes
