#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hashes {

/// One file that the scan met.
struct ScannedFile {
    /// The start directory, then "\" and one name per level, as the names are spelt on disk.
    std::string path;
    /// The checksum text; empty when the file is empty or cannot be read to its end.
    std::string checksum;
    /// The last modification as the directory listing reports it, seconds since 1970 (UTC).
    std::int64_t modified = 0;
    /// False when a name holds a character that the tool's paths take for a separator: the
    /// path names another file, so the entry was neither read nor entered.
    bool nameable = true;
};

struct ScanOptions {
    /// Threads that read files besides the calling one; negative: one less than the
    /// machine's cores. Results never depend on it.
    int helpers = -1;
    /// Enumerates through the platform layer and hashes with HashFile, one file after the
    /// other: the plain form of the scan, which the fast one has to match.
    bool portable = false;
    /// Takes every entry's status while walking, as on file systems whose listing does not
    /// tell files from directories.
    bool statEveryEntry = false;
    /// Told of each folder that cannot be opened, with a message naming it, in the scan's
    /// order (the fast form only).
    std::function<void(std::string_view message)> onError;
};

/// Visits every file below the directory (a path without a trailing separator; "" is the
/// root), depth first in the platform's listing order: a subdirectory's files come where
/// the listing yields the subdirectory. Hidden and system entries are included, a save's
/// temporary files are not; a link to a directory is followed unless it leads to one above
/// it or to one that holds the start, which makes it a file without a checksum. The kernel's and
/// the devices' file systems are not entered, and no file is read beyond the size its status
/// gave before it was read. A directory that cannot be opened adds nothing and is told to onError.
/// The visitor runs on the calling thread, once per file and in that order, whatever the number of
/// helper threads; an exception from it ends the scan.
void scanTree(std::string_view directory, const std::function<void(const ScannedFile&)>& visit,
              const ScanOptions& options = {});

} // namespace hashes
