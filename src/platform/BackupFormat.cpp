/*
 * Builds and reads the header that stands before a file's old bytes in a backup, and recognises
 * the names that temporary and backup files carry. backupHeader records the target, both sizes and
 * the hash of the new bytes, and parseBackup reads these fields back in the same order, so the two
 * must change together. The file stamps use the same contentHash.
 */
#include "platform/detail/BackupFormat.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/detail/NativeFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>

namespace platform {

namespace detail {

namespace {

constexpr std::string_view backupMagic = "QUORREL BACKUP 1\n";

} // namespace

std::uint64_t contentHash(std::string_view bytes) {
    // FNV-1a: tells whole new bytes from anything else a kill may have left.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

namespace {

// Upper-case digits are refused, since randomDigits writes lower case only.
bool isHexDigits(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

// "<name>.<16 hex digits>" followed by the suffix: the name, or empty when it is not one.
std::string_view ownerOf(std::string_view name, std::string_view suffix) {
    constexpr std::size_t digits = 16;
    // Demands at least one byte of name before the dot, which also keeps the subtraction below
    // from wrapping around.
    if (name.size() <= 1 + digits + suffix.size() || !name.ends_with(suffix)) {
        return {};
    }
    // For "a.ini.0123456789abcdef.tmp", 26 bytes long, the dot is at 26 - 4 - 16 - 1 = 5, which
    // leaves "a.ini".
    const std::size_t dot = name.size() - suffix.size() - digits - 1;
    if (name[dot] != '.' || !isHexDigits(name.substr(dot + 1, digits))) {
        return {};
    }
    return name.substr(0, dot);
}

std::string randomDigits() {
    static std::mt19937_64 random{std::random_device{}()};
    // Sixteen digits and the terminating zero; the zero padding keeps the fixed length that
    // ownerOf looks for.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return digits;
}

// The target must hold no LF, because parseBackup ends it at the first one. The old bytes are
// counted here but not appended.
std::string backupHeader(const std::string& target, std::string_view old, std::string_view bytes) {
    std::string header(backupMagic);
    header += target;
    header += '\n';
    header += std::to_string(old.size());
    header += ' ';
    header += std::to_string(bytes.size());
    header += ' ';
    header += std::to_string(contentHash(bytes));
    header += '\n';
    return header;
}

namespace {

// Takes a number and its end character off the text, which stays as it was on failure. A number
// that reaches the end of the text is refused, since "12" may be what is left of "123".
bool readNumber(std::string_view& text, char end, std::uint64_t& value) {
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || next == text.data() + text.size() || *next != end) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()) + 1);
    return true;
}

} // namespace

bool parseBackup(std::string_view bytes, Backup& backup) {
    if (!bytes.starts_with(backupMagic)) {
        return false;
    }
    bytes.remove_prefix(backupMagic.size());
    const std::size_t line = bytes.find('\n');
    if (line == std::string_view::npos) {
        return false;
    }
    backup.target = std::string(bytes.substr(0, line));
    bytes.remove_prefix(line + 1);
    std::uint64_t oldSize = 0;
    if (backup.target.empty() || !readNumber(bytes, ' ', oldSize) ||
        !readNumber(bytes, ' ', backup.newSize) || !readNumber(bytes, '\n', backup.newHash)) {
        // Cut short while its header was written: its file was not touched yet.
        backup.whole = false;
        return !backup.target.empty();
    }
    // Both too few and too many bytes make the backup not whole: with an old size of 10, 7 bytes
    // leave those 7 in old, and 12 bytes leave the first 10.
    backup.whole = bytes.size() == oldSize;
    backup.old = bytes.substr(0, std::min<std::size_t>(bytes.size(), oldSize));
    return true;
}

} // namespace detail

bool isSaveTemporaryName(std::string_view name) {
    return !detail::ownerOf(name, ".tmp").empty() ||
           !detail::ownerOf(name, detail::backupSuffix).empty();
}

// Size and time come from the file's status at the moment of the call, the hash from the caller's
// bytes.
FileStamp stampOf(std::string_view path, std::string_view bytes) {
    FileStamp stamp;
    stamp.exists = detail::nativeStatus(toNative(path), stamp.size, stamp.modifiedNanoseconds);
    stamp.contentHash = detail::contentHash(bytes);
    return stamp;
}

FileStamp currentStamp(std::string_view path) {
    std::string bytes;
    // A file that cannot be read is stamped with the hash of no bytes, whatever the failed read
    // left behind.
    if (readWholeFile(path, bytes) != ReadResult::Read) {
        bytes.clear();
    }
    return stampOf(path, bytes);
}

} // namespace platform
