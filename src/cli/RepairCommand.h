#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// The parsed arguments of `repair`.
struct RepairCommandOptions {
    std::string game;
    /// The folder or archive to repair from; not with undo.
    std::string from;
    std::optional<std::string> table;
    bool dryRun = false;
    std::vector<std::string> keep;
    bool includeSettings = false;
    /// `--undo BACKUP`: the backup folder of the repair to undo.
    std::optional<std::string> undo;
};

/// `repair --game DIR --from SOURCE [--table FILE] [--dry-run] [--keep PATH]...
/// [--include-settings]` and `repair --game DIR --undo BACKUP`. 0: every file that took
/// part equals its reference (or everything was undone); 1: some could not be; 2: a usage
/// or source error.
int runRepair(const RepairCommandOptions& options, std::ostream& out, std::ostream& err);
/// The arguments after `repair`, parsed into the options and run (as `quorrel-cli repair`).
int runRepairCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// `hash-table --build ARCHIVE`: the build's table straight from the archive.
int runArchiveTableCommand(const std::string& archive, std::ostream& out, std::ostream& err);
