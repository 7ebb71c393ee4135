#include "platform/SafeSave.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include "platform/detail/BackupFormat.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace platform {

namespace {

std::string nameOf(const std::string& native) {
    return native.substr(detail::nativeFolderOf(native).size());
}

// Writes the bytes over the file from its start; the observer, when given, is told the
// steps.
bool rewrite(detail::NativeFile& file, std::string_view bytes,
             const std::function<void(SaveStep)>* steps) {
    const std::size_t half = bytes.size() / 2;
    if (!file.rewind() || !file.write(bytes.substr(0, half))) {
        return false;
    }
    if (steps != nullptr && *steps) {
        (*steps)(SaveStep::TargetHalfWritten);
    }
    if (!file.write(bytes.substr(half))) {
        return false;
    }
    if (steps != nullptr && *steps) {
        (*steps)(SaveStep::TargetWritten);
    }
    return file.truncate(bytes.size()) && file.sync();
}

// Removes the temporary files that earlier saves of the file left beside it: only those a
// minute old, a minute more than a save takes to hold the file it has only just created.
void removeStaleTemporaries(const std::string& native) {
    constexpr std::int64_t minute = 60LL * 1000000000;
    const std::string folder = detail::nativeFolderOf(native);
    const std::string target = detail::comparableName(native.substr(folder.size()));
    const std::int64_t now = detail::nativeNow();
    for (const std::string& name : detail::namesInFolder(folder)) {
        std::int64_t modified = 0;
        const std::string path = detail::nativeJoin(folder, name);
        if (detail::isTemporaryOf(detail::comparableName(name), target) &&
            detail::nativeModified(path, modified) && now - modified >= minute) {
            detail::removeIfUnheld(path);
        }
    }
}

// A temporary file beside the file (native), held while it is written, and its name; null
// when none could be made under eight random names.
std::unique_ptr<detail::NativeFile> createTemporaryBeside(const std::string& native,
                                                          std::string& temporary) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = detail::temporaryNameBeside(native);
        bool taken = false;
        if (std::unique_ptr<detail::NativeFile> file =
                detail::createHeldTemporary(temporary, &taken)) {
            return file;
        }
        if (!taken) {
            break;
        }
    }
    return nullptr;
}

} // namespace

// Writes the backup into the first folder that takes it; its path, or empty.
std::string SafeSave::writeBackup(const std::string& target, std::string_view old,
                                  std::string_view bytes) const {
    const std::string header = detail::backupHeader(target, old, bytes);
    std::vector<std::string> folders{detail::nativeFolderOf(target)};
    if (!backupFolder_.empty()) {
        folders.push_back(backupFolder_);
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
            path = detail::nativeJoin(folder, nameOf(target) + "." + detail::randomDigits() +
                                                  std::string(detail::backupSuffix));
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

SafeSave::SafeSave(SaveOptions options)
    : backupFolder_(options.backupFolder.empty()
                        ? std::string()
                        : detail::nativeAbsolute(toNative(options.backupFolder))),
      stepObserver_(std::move(options.stepObserver)) {}

void SafeSave::reached(SaveStep step) const {
    if (stepObserver_) {
        stepObserver_(step);
    }
}

WriteResult SafeSave::write(std::string_view path, std::string_view bytes) const {
    int errorCode = 0;
    return write(path, bytes, errorCode);
}

WriteResult SafeSave::write(std::string_view path, std::string_view bytes, int& errorCode) const {
    const std::optional<detail::SaveTarget> found = detail::findSaveTarget(path);
    if (!found) {
        return WriteResult::CannotCreate;
    }
    const detail::SaveTarget& target = *found;
    removeStaleTemporaries(target.native);
    // A file that could not be read whole (write permission alone) is never rewritten in
    // place, where a failure or a kill could be mended only with its old bytes.
    std::string old;
    const bool oldRead =
        target.exists && readWholeFile(fromNative(target.native), old) == ReadResult::Read;
    const auto rewriteInPlace = [&] {
        return oldRead ? rewriteKeepingBackup(target.native, bytes, old, errorCode)
                       : WriteResult::Unreadable;
    };
    if (oldRead) {
        if (isUtf16Text(old)) {
            return WriteResult::Refused;
        }
        if (old == bytes) {
            return WriteResult::Written;
        }
    }
    // A new file would part the names that share this one, or would not be taken.
    if (target.exists && (target.links > 1 || !target.folderTakesNewFiles)) {
        return rewriteInPlace();
    }
    if (!target.folderTakesNewFiles) {
        return WriteResult::CannotCreate;
    }
    std::string temporary;
    const std::unique_ptr<detail::NativeFile> file =
        createTemporaryBeside(target.native, temporary);
    if (!file) {
        // A folder that takes no new file may still hold a file that can be written.
        return target.exists ? rewriteInPlace() : WriteResult::CannotCreate;
    }
    if (!target.exists) {
        file->takeUsualPermissions(); // as if it had been created directly
    } else if (!file->takeIdentityOf(target)) {
        // The file would change hands (a user saving someone else's file): it is written
        // where it is instead.
        file->close();
        detail::removeNativeFile(temporary);
        return rewriteInPlace();
    }
    const bool ok = file->write(bytes) && file->sync();
    const bool closed = file->close();
    if (!ok || !closed) {
        errorCode = file->error();
        detail::removeNativeFile(temporary);
        return WriteResult::CannotWrite;
    }
    if (!detail::replaceWithTemporary(target, temporary)) {
        detail::removeNativeFile(temporary);
        return WriteResult::CannotCreate;
    }
    return WriteResult::Written;
}

void SafeSave::writeFile(std::string_view path, std::string_view bytes) const {
    int errorCode = 0;
    const WriteResult result = write(path, bytes, errorCode);
    switch (result) {
    case WriteResult::Written:
        return;
    case WriteResult::CannotCreate:
        throw Error(cannotCreateText(path));
    case WriteResult::Refused:
    case WriteResult::Unreadable:
    case WriteResult::NoBackup:
        throw Error(refusalText(result, path));
    case WriteResult::CannotWrite:
        break;
    }
    // A full disk names itself: the bare message would not say what to do.
    throw Error("Stream write error: " + std::string(path) +
                (errorCode == 0 ? std::string() : ": " + detail::systemErrorText(errorCode)));
}

WriteResult SafeSave::rewriteKeepingBackup(const std::string& native, std::string_view bytes,
                                           std::string_view old, int& errorCode) const {
    const std::unique_ptr<detail::NativeFile> file = detail::openForRewrite(native);
    if (!file) {
        return WriteResult::CannotCreate;
    }
    const std::string backup = writeBackup(detail::nativeAbsolute(native), old, bytes);
    if (backup.empty()) {
        return WriteResult::NoBackup;
    }
    if (rewrite(*file, bytes, &stepObserver_) && file->close()) {
        reached(SaveStep::TargetSynced);
        detail::removeNativeFile(backup);
        reached(SaveStep::BackupRemoved);
        return WriteResult::Written;
    }
    errorCode = file->error();
    // The old bytes go back; should that fail too, the backup stays for the next start.
    const std::unique_ptr<detail::NativeFile> again = detail::openForRewrite(native);
    if (again && rewrite(*again, old, nullptr) && again->close()) {
        detail::removeNativeFile(backup);
    }
    return WriteResult::CannotWrite;
}

std::vector<RecoveredSave> SafeSave::recover(std::string_view folder) const {
    std::vector<RecoveredSave> done;
    const std::string native = detail::nativeAbsolute(toNative(folder));
    const bool backupFolder =
        !backupFolder_.empty() && sameFile(fromNative(native), fromNative(backupFolder_));
    for (const std::string& name : detail::namesInFolder(native)) {
        const std::string_view owner = detail::ownerOf(name, detail::backupSuffix);
        if (owner.empty()) {
            continue;
        }
        const std::string path = detail::nativeJoin(native, name);
        std::string bytes;
        detail::Backup backup;
        if (readWholeFile(fromNative(path), bytes) != ReadResult::Read ||
            !detail::parseBackup(bytes, backup) || nameOf(backup.target) != owner) {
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
            read && (current == backup.old || (current.size() == backup.newSize &&
                                               detail::contentHash(current) == backup.newHash));
        if (!backup.whole || untouchedOrNew) {
            // A backup cut short was made before its file was touched.
            detail::removeNativeFile(path);
            recovered.outcome = RecoveredSave::Outcome::Removed;
        } else {
            std::unique_ptr<detail::NativeFile> file = detail::openForRewrite(backup.target);
            if (!file) {
                file = detail::createNewSharedFile(backup.target);
            }
            if (file && rewrite(*file, backup.old, nullptr) && file->close()) {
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

WriteResult writeWholeFile(std::string_view path, std::string_view bytes) {
    return SafeSave().write(path, bytes);
}

void writeFile(std::string_view path, std::string_view bytes) {
    SafeSave().writeFile(path, bytes);
}

std::vector<RecoveredSave> recoverInterruptedSaves(std::string_view folder) {
    return SafeSave().recover(folder);
}

} // namespace platform
