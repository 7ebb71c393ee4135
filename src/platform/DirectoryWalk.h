#pragma once

#include "platform/FileContent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// A file that the walk met.
struct WalkedFile {
    /// The start directory, then "\" and one name per level, as the names are spelt on disk.
    std::string path;
    /// The last modification as the directory listing reports it (a link's own), seconds
    /// since 1970 (UTC).
    std::int64_t modified = 0;
    /// What the content reader made of the file; empty when the file was not read (not a
    /// regular file, or it could not be opened).
    std::string content;
    /// False when the entry's name holds a character that the tool's paths take for a
    /// separator ("\" on POSIX): its path names another entry, so it is neither entered
    /// nor read.
    bool nameable = true;
};

/// What the walk learns from a file's content. It may run on any of the walk's threads and
/// must not raise.
using ContentReader = std::function<std::string(FileContent& content)>;

/// What a walk's helpers did, for tests and benchmarks of the hand-off.
struct WalkStatistics {
    /// The files queued to be read.
    std::uint64_t files = 0;
    /// The helper threads started.
    int helpers = 0;
    /// The times a sleeping helper was woken for queued files, and the times a helper's
    /// sleep ended for any reason (the end of the walk and spurious wake-ups included).
    std::uint64_t wakeCalls = 0;
    std::uint64_t helperWakeups = 0;
};

struct WalkOptions {
    /// Threads that read files besides the calling one, all started at once. Negative: as
    /// many as pay, started one by one as the walk finds files, no more than the processors
    /// this process may use allow (the environment's QUORREL_WALK_HELPERS=N, if set, asks
    /// for N instead, for tests and benchmarks). Results never depend on it.
    int helpers = -1;
    /// Takes every entry's status while walking, as on file systems whose listing does not
    /// tell files from directories.
    bool statEveryEntry = false;
    /// Told of each folder that cannot be opened or listed, with a message naming it, on
    /// the calling thread and in the walk's order.
    std::function<void(const std::string& message)> onError;
    /// Filled at the end of the walk when set.
    WalkStatistics* statistics = nullptr;
};

/// Visits every file below the directory (a path without a trailing separator; "" is the
/// root), depth first in the platform's listing order: a subdirectory's files come where
/// the listing yields the subdirectory. Hidden and system entries are included, the save's
/// temporary files (isSaveTemporaryName) are not. A link to a directory is followed, unless
/// it leads to a directory above it or to one that holds the start (the root, say): such a
/// loop is a file of its own, which is not read. The kernel's and the devices' file systems are not
/// entered. A directory that cannot be opened adds nothing and is told to onError; the
/// descriptors the walk holds stay few however deep the tree is. A file's date is the one
/// its status gave before its content was read (taken while listing, or on POSIX, for a
/// file the listing calls regular, from the file as it is opened, so that the walking thread
/// makes no call per file), also if it changes or goes away while it is read, and no more
/// than its size then is read. A file gone before its status was taken is no longer part
/// of the tree.
///
/// Each regular file that opens is handed to the content reader, on the calling thread or a
/// helper, in any order and while the walk goes on. The visitor runs on the calling thread,
/// once per file and in the walk's order, whatever the number of helpers; it may take the
/// file's strings. An exception from it ends the walk.
void walkFiles(std::string_view directory, const ContentReader& read,
               const std::function<void(WalkedFile&)>& visit, const WalkOptions& options = {});

} // namespace platform
