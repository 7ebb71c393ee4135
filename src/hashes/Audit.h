#pragma once

#include "hashes/HashScan.h"
#include "platform/DateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The audit of a game's script tree against a hash table: which files are still the ones the
// table lists, by path (letter case ignored) and checksum, never by date.
namespace hashes {

/// The script tree that the audit covers: the game directory's "program" folder, as the
/// local table holds it.
inline constexpr std::string_view AuditedFolder = "program";

enum class AuditKind {
    Unchanged, ///< same path, same checksum
    Changed,   ///< same path, another checksum
    New,       ///< on disk, not in the table
    Missing,   ///< in the table, not on disk
    Moved,     ///< a new file with the checksum of a missing one, in its place
};

/// One file that is not unchanged. Paths are in the table's form: lower-cased, "\"-separated;
/// a file that has a twin on disk (a name that differs only in letter case) is named by its
/// own path, so that each twin is told apart.
struct AuditEntry {
    AuditKind kind = AuditKind::Unchanged;
    /// The table's path; for a new file, the file's own.
    std::string path;
    /// Moved: where the file is now.
    std::string newPath;
    /// Changed, new, moved: the file's path as the scan met it, in its own letter case (a
    /// move's new place).
    std::string filePath;
    /// Changed: the table's packed date.
    std::int32_t tableDate = 0;
    /// Changed, new, moved: the file's modification time (seconds since 1970, UTC).
    std::int64_t fileModified = 0;
};

/// How many files each kind has.
struct AuditCounts {
    std::size_t unchanged = 0;
    std::size_t changed = 0;
    std::size_t added = 0;
    std::size_t missing = 0;
    std::size_t moved = 0;

    bool allUnchanged() const noexcept { return changed + added + missing + moved == 0; }
};

struct AuditResult {
    /// Every file that is not unchanged, sorted by path (a move by its old path).
    std::vector<AuditEntry> entries;
    AuditCounts counts;
    /// The files on disk that could not be read, as the scan met them, sorted: neither
    /// unchanged nor changed, and in no count.
    std::vector<std::string> unreadable;
};

/// A table line that the audit leaves out, and why.
struct TableProblem {
    std::size_t line = 0;
    std::string message;
};

/// One audit: the table indexed once, then every file of the tree added as the scan meets
/// it, then the result. Only the table's lines below the audited folder take part; the lines
/// of other files (of a build table made from a whole build) are no part of the script tree.
class Audit {
public:
    /// Indexes the table (CR LF or LF lines). A line that is no hash line, or whose checksum
    /// or packed date is no such value, is left out and named. Lines with the same path
    /// (letter case ignored) are the lines of twins on disk; where there are fewer twins, the
    /// first line counts and the path is named once, by finish.
    explicit Audit(std::string_view tableText);

    /// The lines left out, in line order; complete after finish.
    const std::vector<TableProblem>& problems() const noexcept { return problems_; }
    /// The table's hash lines, below the audited folder or not: none makes no table.
    std::size_t hashLines() const noexcept { return hashLines_; }
    /// The table's files below the audited folder: about as many as the scan will meet.
    std::size_t listed() const noexcept { return table_.size(); }

    /// A file on disk, its path as scanned from the game directory ("program\..."). Files
    /// whose paths differ only in letter case are matched with the table's lines of that
    /// path by finish: the file of exactly the table's spelling first, then each twin with a
    /// line of its checksum, then the rest in path order with the lines left.
    void add(const ScannedFile& file);
    /// A file on disk that could not be read: it is neither unchanged nor changed.
    void addUnreadable(const ScannedFile& file);

    /// Sorts what was added and what was not; call once, after the last add.
    AuditResult finish();

private:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    struct TableEntry {
        std::string path;     // lower-cased
        std::string spelling; // as the table spells it
        std::string checksum;
        std::int32_t date = 0;
        std::size_t line = 0;
        std::size_t next = None; // the next line of the same path
        std::size_t last = None; // the first line of a path: its last line
        std::size_t claims = 0;  // the first line of a path: the files on disk for it
        bool seen = false;
    };
    // A file on disk for a path that the table lists.
    struct Claim {
        std::size_t entry = 0; // the first line of its path
        bool exact = false;    // spelt as that line spells it
        bool unreadable = false;
        std::string path;
        std::string checksum;
        std::int64_t modified = 0;
    };
    void settle(std::vector<Claim>::iterator begin, std::vector<Claim>::iterator end,
                AuditResult& result);
    std::vector<std::size_t> matchLines(std::vector<Claim>::iterator begin,
                                        std::vector<Claim>::iterator end,
                                        const std::vector<std::size_t>& lines,
                                        std::vector<bool>& used) const;
    void settleAlone(Claim& claim, AuditResult& result);
    void settleClaims(AuditResult& result);
    // The table's lines no file on disk took, each paired with a new file of its checksum
    // (moved) or missing.
    void pairMovedAndMissing(AuditResult& result);
    void nameRepeat(const TableEntry& head);
    void addNew(AuditEntry entry, std::string checksum);

    std::vector<TableEntry> table_;
    std::unordered_map<std::string_view, std::size_t> index_;
    std::vector<TableProblem> problems_;
    std::vector<Claim> claims_;
    // New files and their checksums, until finish pairs them with missing ones.
    std::vector<std::pair<AuditEntry, std::string>> added_;
    std::vector<std::string> unreadable_;
    std::size_t hashLines_ = 0;
};

/// Called for each file as the audit's scan meets it (for progress).
using AuditFileSink = std::function<void(const ScannedFile& file)>;

/// Scans the tree below the directory (relative to the game directory, normally
/// AuditedFolder) into the audit. A folder that cannot be opened is told to error: the
/// files in it would count as missing.
void auditTree(std::string_view directory, Audit& audit, const AuditFileSink& onFile = {},
               const std::function<void(std::string_view message)>& error = {});

/// "N unchanged, N changed, N new, N missing, N moved".
std::string auditSummary(const AuditCounts& counts);

/// The audit as a report: a heading, the summary, then each group that has files, one path
/// per line; a changed file with the table's date beside its own.
std::vector<std::string> auditReportLines(const AuditResult& result,
                                          const platform::LocaleFormat& locale);

} // namespace hashes
