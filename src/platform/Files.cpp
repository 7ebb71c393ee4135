/*
 * Turns failed file operations into messages a user can act on, and makes and recognises the names
 * of temporary files. Advice on a failed creation is built in layers: cannotCreateText starts the
 * message, and withWriteRightsAdvice adds at most one paragraph, from the folder's rights or else
 * from notAFolderAdvice. The reading and removing helpers add error texts or a regular-file check
 * to lower-level calls.
 */
#include "platform/Files.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/TemporaryFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace platform {

namespace {

std::string cannotOpen(std::string_view path) {
    return "Cannot open file " + std::string(path);
}
} // namespace

std::string cannotCreateText(std::string_view path) {
    return withWriteRightsAdvice("Cannot create file " + std::string(path), path);
}

std::string withWriteRightsAdvice(std::string message, std::string_view path) {
    // A game under a system folder is the usual cause, and the bare message does not say
    // what would help.
    const std::string folder = unwritableFolderAbove(path);
    // Missing write rights come first; the path is searched for a file in a folder's place only
    // when no unwritable folder was found.
    if (!folder.empty()) {
        message += "\r\n\r\n" + writeRightsAdvice(folder);
    } else if (const std::string advice = notAFolderAdvice(path); !advice.empty()) {
        message += "\r\n\r\n" + advice;
    }
    return message;
}

// Empty when nothing on the path blocks it. For /home/u/f/x/y.ini with f a file, the search starts
// at /home/u/f/x, finds nothing there, climbs to /home/u/f and reports that.
std::string notAFolderAdvice(std::string_view path) {
    std::error_code ec;
    std::filesystem::path entry =
        std::filesystem::absolute(toNative(path), ec).lexically_normal().parent_path();
    // The nearest entry above the path that is there: a file where a folder should be.
    while (!std::filesystem::exists(entry, ec) && entry.has_relative_path()) {
        entry = entry.parent_path();
    }
    // The climb stops at the root even when that does not exist, so a missing root gives no advice
    // either.
    if (std::filesystem::is_directory(entry, ec) || !std::filesystem::exists(entry, ec)) {
        return {};
    }
    std::string text =
        "The path leads through " + fromNative(entry.string()) + ", which is a file, not a folder.";
    // The variables that name the user's folders, where a file is set by mistake.
    for (const char* variable : {"XDG_STATE_HOME", "XDG_CONFIG_HOME", "HOME"}) {
        const char* value = std::getenv(variable);
        // Compares the entries on disk, not their spelling; with ec, a variable that leads nowhere
        // counts as no match instead of throwing.
        if (value != nullptr && *value != '\0' && std::filesystem::equivalent(value, entry, ec)) {
            return text + " " + variable + " names it: set " + variable +
                   " to a folder (or leave it unset for the usual one) and start Quorrel again.";
        }
    }
    return text + " Move that file away or choose another place, and try again.";
}

namespace detail {

// The suffix takes 21 characters and its terminator, so it fits the buffer. A name may still be
// taken: createNewFile then asks for another. Any change of format must be made in isTemporaryOf
// too.
std::string temporaryNameBeside(const std::string& native) {
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return native + suffix;
}

bool isTemporaryOf(std::string_view name, std::string_view target) {
    // "<target>.<16 hex digits>.tmp", the names temporaryNameBeside gives.
    constexpr std::size_t suffix = 1 + 16 + 4;
    // The length is compared first, which keeps the index and the substr below in range: for
    // "a.ini" only names of 5 + 21 = 26 characters go on.
    if (name.size() != target.size() + suffix || !name.starts_with(target) ||
        !name.ends_with(".tmp") || name[target.size()] != '.') {
        return false;
    }
    const std::string_view digits = name.substr(target.size() + 1, 16);
    // Lower case only, as %llx prints it.
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace detail

std::string readFile(std::string_view path) {
    std::string bytes;
    switch (readWholeFile(path, bytes)) {
    case ReadResult::Read:
        return bytes;
    case ReadResult::NotRegular:
        throw Error(cannotOpen(path) + ": it is not a regular file");
    case ReadResult::CannotOpen:
    // Both failures give the same text, and the bytes, unspecified by now, are dropped.
    case ReadResult::CannotRead:
        break;
    }
    throw Error(cannotOpen(path));
}

bool removeFile(std::string_view path) {
    // The check comes first so that a directory or a device is never handed to the removal.
    return fileExists(path) && detail::removeNativeFile(toNative(path));
}

bool isUtf16Text(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string refusedUtf16(std::string_view path) {
    return "Cannot save file " + std::string(path) +
           ": it is UTF-16 text, which this tool shows but never rewrites";
}

std::string refusalText(WriteResult result, std::string_view path) {
    switch (result) {
    case WriteResult::Unreadable:
        return "Cannot save file " + std::string(path) +
               ": it has to be rewritten where it is, and that is done only with a copy of "
               "its old content, which could not be read";
    case WriteResult::NoBackup:
        return "Cannot save file " + std::string(path) +
               ": it has to be rewritten where it is, and that is done only with a copy of "
               "its old content, for which neither its folder nor the tool's took a file";
    // Meant for Refused; any other result passed here would also get the UTF-16 text, so callers
    // must sort those out beforehand, as writeProfileString does.
    default:
        return refusedUtf16(path);
    }
}

} // namespace platform
