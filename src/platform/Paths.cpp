/*
 * Changes the current directory, compares paths as text and creates folders. Successful directory
 * changes made through setCurrentDirectory advance a shared atomic counter, so a caller can keep a
 * resolved path until the number differs.
 */
#include "platform/Paths.h"

#include "platform/CodePage.h"
#include "platform/PathText.h"
#include "platform/detail/CurrentDirectory.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::atomic<unsigned> directoryGeneration{0};

} // namespace

bool setCurrentDirectory(std::string_view path) {
    if (!detail::changeCurrentDirectory(path)) {
        return false;
    }
    // Counted only after the change succeeded, so a failed attempt leaves cached paths valid.
    ++directoryGeneration;
    return true;
}

unsigned currentDirectoryGeneration() {
    return directoryGeneration.load();
}

namespace {

/// The path with "\\" for every separator and none at its end, lower-cased where letter
/// case names no other file.
std::string comparablePath(std::string_view path, bool foldCase) {
    std::string text(withoutTrailingSeparators(path));
    for (char& c : text) {
        if (isPathSeparator(c)) {
            c = '\\';
        }
    }
    return foldCase ? lowerCase(text) : text;
}

} // namespace

bool samePathText(std::string_view a, std::string_view b) {
    // Without this check "\" would equal an empty path, since stripping its trailing separator
    // leaves nothing.
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    const bool foldCase = namesIgnoreLetterCase();
    return comparablePath(a, foldCase) == comparablePath(b, foldCase);
}

bool createDirectories(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(toNative(path)), ec);
    // The error code is passed only to keep the call from throwing; the folder's existence
    // decides, so one already there counts as success.
    return directoryExists(path);
}

} // namespace platform
