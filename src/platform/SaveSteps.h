#pragma once

namespace platform {

/// The steps of a rewrite in place (a file saved where it is, with a backup of its old
/// bytes beside it), in their order. SaveOptions::stepObserver is told each one.
enum class SaveStep {
    BackupHalfWritten, // half of the backup is written
    BackupSynced,      // the backup is whole and on the disk; the file is untouched
    TargetHalfWritten, // the file holds the first half of the new bytes, then old ones
    TargetWritten,     // the new bytes are written, the old file's tail not yet cut off
    TargetSynced,      // the file is new and on the disk; the backup is still there
    BackupRemoved,     // the save is done
};

} // namespace platform
