#pragma once

#include "platform/Files.h"
#include "platform/SaveSteps.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What a program's saves are given: where a rewrite in place keeps its backup when the
/// file's own folder takes no new file, and a seam for tests that stop a save at each step.
struct SaveOptions {
    /// The folder (tool form) of the backups that the file's own folder does not take: the
    /// tool's own. Empty: the system's temporary folder.
    std::string backupFolder;
    /// Runs at every step of every rewrite in place, on the saving thread.
    std::function<void(SaveStep)> stepObserver;
};

/// The rules of a safe save, written once over the few operations each system provides
/// (detail/NativeFile.h): UTF-16 text is refused, equal bytes leave the file untouched, a
/// new file takes the old one's place only when it is whole and on the disk, and a file that
/// a new one would not stand in for (hard links, an owner that could not be kept, a folder
/// that takes no new file) is rewritten where it is, after a synced backup of its old bytes.
/// writeWholeFile in Files.h says what the caller sees.
class SafeSave {
public:
    /// Backups in the system's temporary folder, no observer.
    SafeSave() = default;
    explicit SafeSave(SaveOptions options);

    /// Replaces the file with the bytes as writeWholeFile says.
    WriteResult write(std::string_view path, std::string_view bytes) const;
    /// The same, and the system's error code of a write that failed (0 for none).
    WriteResult write(std::string_view path, std::string_view bytes, int& errorCode) const;
    /// Replaces the file with the bytes, raising platform::Error as writeFile says.
    void writeFile(std::string_view path, std::string_view bytes) const;
    /// Finishes the rewrites in place that a kill interrupted whose backups lie in the
    /// folder, as recoverInterruptedSaves says; this object's backup folder may hold
    /// backups of files anywhere.
    std::vector<RecoveredSave> recover(std::string_view folder) const;

private:
    WriteResult rewriteKeepingBackup(const std::string& native, std::string_view bytes,
                                     std::string_view old, int& errorCode) const;
    std::string writeBackup(const std::string& target, std::string_view old,
                            std::string_view bytes) const;
    void reached(SaveStep step) const;

    /// Native and absolute; empty for the system's temporary folder.
    std::string backupFolder_;
    std::function<void(SaveStep)> stepObserver_;
};

} // namespace platform
