#pragma once

#include <functional>

namespace platform {

/// The steps of a rewrite in place (a file saved where it is, with a backup of its old
/// bytes beside it), in their order.
enum class SaveStep {
    BackupHalfWritten, // half of the backup is written
    BackupSynced,      // the backup is whole and on the disk; the file is untouched
    TargetHalfWritten, // the file holds the first half of the new bytes, then old ones
    TargetWritten,     // the new bytes are written, the old file's tail not yet cut off
    TargetSynced,      // the file is new and on the disk; the backup is still there
    BackupRemoved,     // the save is done
};

/// Runs the observer at every step of every rewrite in place, on the saving thread; an empty
/// one ends that. A seam for tests that stop a save at each step, as a kill would.
void setSaveStepObserver(std::function<void(SaveStep)> observer);

} // namespace platform
