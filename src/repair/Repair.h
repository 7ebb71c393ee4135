#pragma once

#include "hashes/HashTable.h"
#include "platform/DateTime.h"
#include "repair/Source.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Puts the build's own files back into a game's script tree from the build's archive or a
// copy of it, keeps every file it replaces, and can undo that.
namespace repair {

/// The player's settings, which a repair leaves alone unless told otherwise.
inline constexpr std::string_view SettingsFile = "program\\BuildSettings.h";
/// The folder of the game directory that takes the backups, one folder per repair.
inline constexpr std::string_view BackupsFolder = "backups";
/// The list of what a repair replaced and added, in its backup folder.
inline constexpr std::string_view BackupListName = "repair-list.txt";

/// The steps of each file a repair writes, in their order: a seam for tests that stop a
/// repair there as a kill would.
enum class RepairStep {
    BackupWritten, ///< the game's old file is whole and synced in the backup folder
    Listed,        ///< the backup list names the file; the game's file is untouched
    FileWritten,   ///< the game's file is the new one
};

struct RepairOptions {
    /// The game directory (tool form).
    std::string game;
    /// The folder or archive (tool form).
    std::string source;
    /// The text of a hash table: only its files take part, each against its checksum.
    std::optional<std::string> table;
    /// Says what would be done and does nothing.
    bool dryRun = false;
    /// More paths (relative to the game directory, either separator) to leave alone: files,
    /// or folders with everything below them.
    std::vector<std::string> keep;
    /// Lets the settings file take part like any other.
    bool includeSettings = false;
    /// Names the backup folder; the system's clock when null.
    const platform::Clock* clock = nullptr;
    /// Told of each step of each file written.
    std::function<void(RepairStep step, std::string_view path)> onStep;
    /// Told of each file as it is done with (for progress), with its path as printed.
    std::function<void(std::string_view path)> onFile;
    /// Asked between files; true stops the repair there, as cleanly as a full disk does.
    std::function<bool()> cancelled;
};

enum class Outcome {
    Restored,    ///< the game's file differed and is the source's now
    Added,       ///< the game lacked it and has it now
    Kept,        ///< protected, and differs from the source's
    BadInSource, ///< the source's file has another checksum than the table's
    NotInSource, ///< a table's file that differs in the game, and the source lacks
    Failed,      ///< needed a repair that did not happen (the message says why)
};

struct FileOutcome {
    Outcome outcome = Outcome::Restored;
    /// As the audit writes it: lower-cased, "\"-separated, from "program\".
    std::string path;
    friend bool operator==(const FileOutcome&, const FileOutcome&) = default;
};

struct RepairCounts {
    std::size_t restored = 0;
    std::size_t added = 0;
    std::size_t kept = 0;
    std::size_t unchanged = 0;
    std::size_t badInSource = 0;
    /// Files that took part and still differ from their reference afterwards.
    std::size_t notRepaired = 0;
};

struct RepairResult {
    /// Every file that is not unchanged, sorted by path with letter case ignored.
    std::vector<FileOutcome> files;
    RepairCounts counts;
    /// What went wrong or was refused, in the order it happened, for stderr or the protocol.
    std::vector<std::string> messages;
    /// The source could not be used at all (nothing was done).
    bool sourceError = false;
    /// Some entry was refused, the archive broke off or the repair stopped.
    bool incomplete = false;
    /// The backup folder this repair made (tool form), empty when it made none.
    std::string backupFolder;

    /// 0: every file that took part equals its reference; 1: some could not be repaired;
    /// 2: the source could not be used.
    int exitCode() const noexcept;
};

/// The repair, or with dryRun what it would do.
RepairResult runRepair(const RepairOptions& options);

/// The command line's lines: the word ("restored", "added", "kept", "bad-in-source",
/// "not-in-source", "failed"), a TAB and the path.
std::vector<std::string> repairLines(const RepairResult& result);
/// "N restored, N added, N kept, N unchanged, N bad in source, N not repaired".
std::string repairSummary(const RepairCounts& counts);

struct UndoResult {
    /// "put-back PATH", "removed PATH", "left PATH" (changed since the repair: not touched),
    /// sorted by path.
    std::vector<std::string> lines;
    std::size_t putBack = 0;
    std::size_t removed = 0;
    std::size_t left = 0;
    std::vector<std::string> messages;
    /// The backup folder or its list is missing or unreadable.
    bool error = false;

    int exitCode() const noexcept { return error ? 2 : left == 0 ? 0 : 1; }
};

/// Puts back the files the repair of the backup folder replaced, and removes the files it
/// added, each only where it is still as that repair wrote it (or missing).
UndoResult undoRepair(std::string_view game, std::string_view backupFolder);
/// "N put back, N removed, N left as they are".
std::string undoSummary(const UndoResult& result);

/// The newest backup folder of the game (tool form), empty when there is none.
std::string lastBackupFolder(std::string_view game);

/// The build's hash table straight from an archive: a hash line for every file in it, in
/// the archive's order, with the paths and dates as the archive holds them; the lines equal
/// those of a build table of the archive unpacked with its dates. Refused entries go to
/// `refused`; raises SourceError or SourceBroken.
void scanArchiveTable(std::string_view archivePath, const platform::LocaleFormat& locale,
                      const hashes::TableSink& sink, const RefusalSink& refused);

} // namespace repair
