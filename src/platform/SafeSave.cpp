#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SaveSteps.h"

#include "platform/detail/NativeFile.h"
#include "platform/detail/SafeSave.h"
#include "platform/detail/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <utility>

namespace platform {

namespace {

std::function<void(SaveStep)>& stepObserver() {
    static std::function<void(SaveStep)> observer;
    return observer;
}

void reached(SaveStep step) {
    if (stepObserver()) {
        stepObserver()(step);
    }
}

std::string& backupFolderNative() {
    static std::string folder;
    return folder;
}

constexpr std::string_view backupMagic = "QUORREL BACKUP 1\n";
constexpr std::string_view backupSuffix = ".bak.tmp";

std::uint64_t contentHash(std::string_view bytes) {
    // FNV-1a: tells whole new bytes from anything else a kill may have left.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool isHexDigits(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<name>.<16 hex digits>" followed by the suffix: the name, or empty when it is not one.
std::string_view ownerOf(std::string_view name, std::string_view suffix) {
    constexpr std::size_t digits = 16;
    if (name.size() <= 1 + digits + suffix.size() || !name.ends_with(suffix)) {
        return {};
    }
    const std::size_t dot = name.size() - suffix.size() - digits - 1;
    if (name[dot] != '.' || !isHexDigits(name.substr(dot + 1, digits))) {
        return {};
    }
    return name.substr(0, dot);
}

std::string randomDigits() {
    static std::mt19937_64 random{std::random_device{}()};
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return digits;
}

std::string nameOf(const std::string& native) {
    return native.substr(detail::nativeFolderOf(native).size());
}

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

// Writes the backup into the first folder that takes it; its path, or empty.
std::string writeBackup(const std::string& target, std::string_view old, std::string_view bytes) {
    const std::string header = backupHeader(target, old, bytes);
    std::vector<std::string> folders{detail::nativeFolderOf(target)};
    if (!backupFolderNative().empty()) {
        folders.push_back(backupFolderNative());
    } else {
        // Before the tool has named its folder: the system's, which survives a kill too.
        std::error_code ec;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
        if (!ec) {
            folders.push_back(temporary.string());
        }
    }
    for (const std::string& folder : folders) {
        std::unique_ptr<detail::NativeFile> file;
        std::string path;
        for (int attempt = 0; attempt < 8 && !file; ++attempt) {
            path = detail::nativeJoin(folder, nameOf(target) + "." + randomDigits() +
                                                  std::string(backupSuffix));
            bool taken = false;
            file = detail::createNewFile(path, &taken);
            if (!file && !taken) {
                break;
            }
        }
        if (!file) {
            continue;
        }
        const std::size_t half = old.size() / 2;
        bool ok = file->write(header) && file->write(old.substr(0, half));
        reached(SaveStep::BackupHalfWritten);
        ok = ok && file->write(old.substr(half)) && file->sync();
        ok = file->close() && ok;
        if (ok) {
            reached(SaveStep::BackupSynced);
            return path;
        }
        detail::removeNativeFile(path);
    }
    return {};
}

bool rewrite(detail::NativeFile& file, std::string_view bytes, bool steps) {
    const std::size_t half = bytes.size() / 2;
    if (!file.rewind() || !file.write(bytes.substr(0, half))) {
        return false;
    }
    if (steps) {
        reached(SaveStep::TargetHalfWritten);
    }
    if (!file.write(bytes.substr(half))) {
        return false;
    }
    if (steps) {
        reached(SaveStep::TargetWritten);
    }
    return file.truncate(bytes.size()) && file.sync();
}

struct Backup {
    std::string target;
    std::string_view old;
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;
    bool whole = false;
};

bool readNumber(std::string_view& text, char end, std::uint64_t& value) {
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || next == text.data() + text.size() || *next != end) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()) + 1);
    return true;
}

// False when the bytes are no backup of this tool's (nothing to act on).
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
    backup.whole = bytes.size() == oldSize;
    backup.old = bytes.substr(0, std::min<std::size_t>(bytes.size(), oldSize));
    return true;
}

} // namespace

void setSaveStepObserver(std::function<void(SaveStep)> observer) {
    stepObserver() = std::move(observer);
}

void setBackupFolder(std::string_view folder) {
    backupFolderNative() =
        folder.empty() ? std::string() : detail::nativeAbsolute(toNative(folder));
}

bool isSaveTemporaryName(std::string_view name) {
    return !ownerOf(name, ".tmp").empty() || !ownerOf(name, backupSuffix).empty();
}

namespace detail {

WriteResult rewriteKeepingBackup(const std::string& native, std::string_view bytes,
                                 std::string_view old) {
    const std::unique_ptr<NativeFile> file = openForRewrite(native);
    if (!file) {
        return WriteResult::CannotCreate;
    }
    const std::string backup = writeBackup(nativeAbsolute(native), old, bytes);
    if (backup.empty()) {
        return WriteResult::NoBackup;
    }
    if (rewrite(*file, bytes, true) && file->close()) {
        reached(SaveStep::TargetSynced);
        removeNativeFile(backup);
        reached(SaveStep::BackupRemoved);
        return WriteResult::Written;
    }
    // The old bytes go back; should that fail too, the backup stays for the next start.
    const std::unique_ptr<NativeFile> again = openForRewrite(native);
    if (again && rewrite(*again, old, false) && again->close()) {
        removeNativeFile(backup);
    }
    return WriteResult::CannotWrite;
}

} // namespace detail

std::vector<RecoveredSave> recoverInterruptedSaves(std::string_view folder) {
    std::vector<RecoveredSave> done;
    const std::string native = detail::nativeAbsolute(toNative(folder));
    const bool backupFolder = !backupFolderNative().empty() &&
                              sameFile(fromNative(native), fromNative(backupFolderNative()));
    for (const std::string& name : detail::namesInFolder(native)) {
        const std::string_view owner = ownerOf(name, backupSuffix);
        if (owner.empty()) {
            continue;
        }
        const std::string path = detail::nativeJoin(native, name);
        std::string bytes;
        Backup backup;
        if (readWholeFile(fromNative(path), bytes) != ReadResult::Read ||
            !parseBackup(bytes, backup) || nameOf(backup.target) != owner) {
            continue;
        }
        // Beside its file a backup never leads elsewhere: one planted there must not make
        // the tool write into another folder.
        if (!backupFolder &&
            !sameFile(fromNative(detail::nativeFolderOf(backup.target)), fromNative(native))) {
            continue;
        }
        RecoveredSave recovered;
        recovered.path = fromNative(backup.target);
        std::string current;
        const bool read = readWholeFile(recovered.path, current) == ReadResult::Read;
        const bool untouchedOrNew =
            read && (current == backup.old ||
                     (current.size() == backup.newSize && contentHash(current) == backup.newHash));
        if (!backup.whole || untouchedOrNew) {
            // A backup cut short was made before its file was touched.
            detail::removeNativeFile(path);
            recovered.outcome = RecoveredSave::Outcome::Removed;
        } else {
            std::unique_ptr<detail::NativeFile> file = detail::openForRewrite(backup.target);
            if (!file) {
                file = detail::createNewSharedFile(backup.target);
            }
            if (file && rewrite(*file, backup.old, false) && file->close()) {
                detail::removeNativeFile(path);
                recovered.outcome = RecoveredSave::Outcome::Restored;
            } else {
                recovered.outcome = RecoveredSave::Outcome::Failed;
            }
        }
        done.push_back(std::move(recovered));
    }
    return done;
}

namespace {

constexpr int maxSuffix = 1000;

// The path with " (<number>)" before its extension; the path itself for 1.
std::string numberedName(const std::string& wanted, int number) {
    if (number == 1) {
        return wanted;
    }
    const std::string folder = directoryPart(wanted);
    const std::string name = wanted.substr(folder.size());
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return folder + stem + " (" + std::to_string(number) + ")" + name.substr(stem.size());
}

} // namespace

std::string freeFileName(std::string_view path) {
    std::string wanted(path);
    for (int number = 1; number < maxSuffix; ++number) {
        std::int64_t modified = 0;
        std::string candidate = numberedName(wanted, number);
        if (!detail::nativeModified(toNative(candidate), modified)) {
            return candidate;
        }
    }
    return wanted;
}

std::string createNewFile(std::string_view path, std::string_view bytes) {
    const std::string wanted(path);
    const std::string native = toNative(wanted);
    // The remains of a writer that was killed go first; a file being written stays.
    detail::removeUnheldTemporaries(detail::nativeFolderOf(native));
    // Written whole under a temporary name beside its place and named only then, so that a
    // kill or a full disk never leaves a report cut short under its own name.
    std::unique_ptr<detail::NativeFile> file;
    std::string temporary;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary = detail::temporaryNameBeside(native);
        bool taken = false;
        file = detail::createHeldTemporary(temporary, &taken);
        if (!file && !taken) {
            break;
        }
    }
    if (!file) {
        throw Error(cannotCreateText(wanted));
    }
    const auto failed = [&](const std::string& message, int code) {
        file->close();
        detail::removeNativeFile(temporary);
        throw Error(code == 0 ? message : message + ": " + detail::systemErrorText(code));
    };
    if (!file->write(bytes) || !file->sync()) {
        failed("Stream write error: " + freeFileName(wanted), file->error());
    }
    for (int number = 1; number < maxSuffix; ++number) {
        std::string candidate = numberedName(wanted, number);
        int code = 0;
        switch (detail::publishAsNew(*file, temporary, toNative(candidate), code)) {
        case detail::Published::Done:
            if (!file->close()) {
                // Too late to be sure of the bytes: no report rather than one cut short.
                const int late = file->error();
                detail::removeNativeFile(toNative(candidate));
                throw Error("Stream write error: " + candidate + ": " +
                            detail::systemErrorText(late));
            }
            return candidate;
        case detail::Published::Taken:
            continue;
        case detail::Published::Failed:
            failed(cannotCreateText(candidate), code == ENOTDIR || code == EACCES ? 0 : code);
        }
    }
    failed(cannotCreateText(wanted), 0);
    return {};
}

FileStamp stampOf(std::string_view path, std::string_view bytes) {
    FileStamp stamp;
    stamp.exists = detail::nativeStatus(toNative(path), stamp.size, stamp.modifiedNanoseconds);
    stamp.contentHash = contentHash(bytes);
    return stamp;
}

FileStamp currentStamp(std::string_view path) {
    std::string bytes;
    if (readWholeFile(path, bytes) != ReadResult::Read) {
        bytes.clear();
    }
    return stampOf(path, bytes);
}

} // namespace platform
