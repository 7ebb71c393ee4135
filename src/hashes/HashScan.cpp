/*
 * Walks a directory tree and hands each file, with its checksum and time, to a visitor. The
 * portable form recurses through directory listings and hashes each file with HashFile; the other
 * leaves the walk to platform::walkFiles and gives it checksumOfContent to run on the files. The
 * portable form finds link loops by keeping a stack of the directories it is in, which
 * foldersHolding fills beforehand with those above the start.
 */
#include "hashes/HashScan.h"

#include "hashes/FileChecksum.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace hashes {

namespace {

// above: the directories the scan is in, the start first.
void scanPortable(const std::string& directory, std::vector<std::string>& above,
                  const std::function<void(const ScannedFile&)>& visit) {
    // Pushed before the listing, so that a link to this very directory counts as a loop as well.
    above.push_back(directory);
    platform::listDirectory(directory, [&](const platform::DirectoryEntry& entry) {
        if (entry.name == "." || entry.name == "..") {
            return;
        }
        if (platform::isSaveTemporaryName(entry.name)) {
            return;
        }
        std::string path = directory + "\\" + entry.name;
        if (entry.name.find('\\') != std::string::npos) {
            // A name that holds the separator: its path names another entry.
            ScannedFile file;
            file.path = std::move(path);
            file.modified = entry.modified;
            file.nameable = false;
            visit(file);
            return;
        }
        const bool loop =
            entry.isLink && std::any_of(above.begin(), above.end(), [&](const std::string& d) {
                return platform::sameFile(path, d);
            });
        // A looping link fails this test and goes on to be visited as a file; entering it would
        // never end.
        if (entry.isDirectory || (entry.isLink && !loop && platform::directoryExists(path))) {
            scanPortable(path, above, visit);
            return;
        }
        ScannedFile file;
        // The checksum needs the path, so it is taken before the path is moved away.
        file.checksum = HashFile(path);
        file.path = std::move(path);
        file.modified = entry.modified;
        visit(file);
    });
    above.pop_back();
}

// The folders that hold the directory, up to its root: a link to one of them is a loop too.
std::vector<std::string> foldersHolding(std::string_view directory) {
    std::string path(platform::withoutTrailingSeparators(directory));
    // A path that begins with neither a separator nor a drive is relative. It is joined to the
    // current directory, or the climb below would miss the folders above that directory.
    if (!path.empty() && !platform::isPathSeparator(path.front()) &&
        (path.size() < 2 || path[1] != ':')) {
        path = platform::joinPath(platform::currentDirectory(), path);
    }
    std::vector<std::string> folders;
    while (true) {
        const std::string parent(platform::folderOf(path));
        if (parent == path || parent.empty()) {
            break;
        }
        folders.push_back(parent);
        path = parent;
    }
    folders.emplace_back("\\");
    return folders;
}

} // namespace

void scanTree(std::string_view directory, const std::function<void(const ScannedFile&)>& visit,
              const ScanOptions& options) {
    if (options.portable) {
        std::vector<std::string> above = foldersHolding(directory);
        scanPortable(std::string(directory), above, visit);
        return;
    }
    platform::WalkOptions walk;
    walk.helpers = options.helpers;
    walk.statEveryEntry = options.statEveryEntry;
    if (options.onError) {
        // Wrapped only when there is a receiver, since a wrapper around an empty function would
        // throw when called.
        walk.onError = [&options](const std::string& message) { options.onError(message); };
    }
    // One object serves all files and is overwritten for each, so a visitor that wants to keep a
    // file must copy it.
    ScannedFile file;
    platform::walkFiles(
        directory, checksumOfContent,
        [&](platform::WalkedFile& walked) {
            file.path = std::move(walked.path);
            file.checksum = std::move(walked.content);
            file.modified = walked.modified;
            file.nameable = walked.nameable;
            visit(file);
        },
        walk);
}

} // namespace hashes
