#include "hashes/HashScan.h"

#include "hashes/FileChecksum.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"

namespace hashes {

namespace {

void scanPortable(const std::string& directory,
                  const std::function<void(const ScannedFile&)>& visit) {
    platform::listDirectory(directory, [&](const platform::DirectoryEntry& entry) {
        if (entry.name == "." || entry.name == "..") {
            return;
        }
        std::string path = directory + "\\" + entry.name;
        if (entry.isDirectory) {
            scanPortable(path, visit);
            return;
        }
        ScannedFile file;
        file.checksum = HashFile(path);
        file.path = std::move(path);
        file.modified = entry.modified;
        visit(file);
    });
}

} // namespace

void ScanTree(std::string_view directory, const std::function<void(const ScannedFile&)>& visit,
              const ScanOptions& options) {
    if (options.portable) {
        scanPortable(std::string(directory), visit);
        return;
    }
    platform::WalkOptions walk;
    walk.helpers = options.helpers;
    walk.statEveryEntry = options.statEveryEntry;
    ScannedFile file;
    platform::walkFiles(
        directory, ChecksumOf,
        [&](platform::WalkedFile& walked) {
            file.path = std::move(walked.path);
            file.checksum = std::move(walked.content);
            file.modified = walked.modified;
            visit(file);
        },
        walk);
}

} // namespace hashes
