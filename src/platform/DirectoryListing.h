#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// One entry of a directory listing, with every attribute included.
struct DirectoryEntry {
    std::string name;          // the entry's name as the file system spells it
    bool isDirectory = false;  // as the listing reports it; a link is not followed
    std::int64_t modified = 0; // last modification, seconds since 1970 (UTC)
    bool isLink = false;       // a symbolic link, or on Windows any reparse point (a junction)
};

/// Calls the visitor for each entry of the directory in the platform's listing order,
/// "." and ".." included where the platform lists them. False when the listing cannot start.
bool listDirectory(std::string_view directory,
                   const std::function<void(const DirectoryEntry&)>& visit);

/// The entry that the path names (a file, a directory, hidden or not), if there is one.
std::optional<DirectoryEntry> findEntry(std::string_view path);

} // namespace platform
