#include "hashes/HashScan.h"

#include "hashes/FileChecksum.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace hashes {

namespace {

// above: the directories the scan is in, the start first.
void scanPortable(const std::string& directory, std::vector<std::string>& above,
                  const std::function<void(const ScannedFile&)>& visit) {
    above.push_back(directory);
    platform::listDirectory(directory, [&](const platform::DirectoryEntry& entry) {
        if (entry.name == "." || entry.name == "..") {
            return;
        }
        std::string path = directory + "\\" + entry.name;
        const bool loop =
            entry.isLink && std::any_of(above.begin(), above.end(), [&](const std::string& d) {
                return platform::sameFile(path, d);
            });
        if (entry.isDirectory || (entry.isLink && !loop && platform::directoryExists(path))) {
            scanPortable(path, above, visit);
            return;
        }
        ScannedFile file;
        file.checksum = HashFile(path);
        file.path = std::move(path);
        file.modified = entry.modified;
        visit(file);
    });
    above.pop_back();
}

} // namespace

void scanTree(std::string_view directory, const std::function<void(const ScannedFile&)>& visit,
              const ScanOptions& options) {
    if (options.portable) {
        std::vector<std::string> above;
        scanPortable(std::string(directory), above, visit);
        return;
    }
    platform::WalkOptions walk;
    walk.helpers = options.helpers;
    walk.statEveryEntry = options.statEveryEntry;
    if (options.onError) {
        walk.onError = [&options](const std::string& message) { options.onError(message); };
    }
    ScannedFile file;
    platform::walkFiles(
        directory, checksumOfContent,
        [&](platform::WalkedFile& walked) {
            file.path = std::move(walked.path);
            file.checksum = std::move(walked.content);
            file.modified = walked.modified;
            visit(file);
        },
        walk);
}

} // namespace hashes
