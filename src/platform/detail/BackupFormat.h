#pragma once

// The form of the backups that a rewrite in place leaves while it runs, and of the names of
// the files a save makes for a while; not for use above the platform layer.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

/// What the name of a backup ends with, after "<file name>.<16 hex digits>".
inline constexpr std::string_view backupSuffix = ".bak.tmp";

/// A hash of the bytes (FNV-1a): tells whole new bytes from anything else a kill may have
/// left.
std::uint64_t contentHash(std::string_view bytes);
/// "<name>.<16 hex digits>" followed by the suffix: the name, or empty when it is not one.
std::string_view ownerOf(std::string_view name, std::string_view suffix);
/// 16 random hex digits, for a name no other file has.
std::string randomDigits();

/// The first lines of a backup of the target's old bytes, made for a rewrite with the new
/// bytes.
std::string backupHeader(const std::string& target, std::string_view old, std::string_view bytes);

/// What a backup says.
struct Backup {
    std::string target;
    std::string_view old;
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;
    /// False when the backup was cut short: its file was not touched yet.
    bool whole = false;
};
/// Reads a backup; false when the bytes are no backup of this tool's (nothing to act on).
/// The backup's old bytes are a view of the bytes given.
bool parseBackup(std::string_view bytes, Backup& backup);

} // namespace platform::detail
