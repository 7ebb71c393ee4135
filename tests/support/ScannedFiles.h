#pragma once

#include "hashes/HashScan.h"

#include <string>
#include <vector>

/// Every file the scan of the directory reports, in the order it reports them.
inline std::vector<hashes::ScannedFile> scan(const std::string& directory,
                                             hashes::ScanOptions options = {}) {
    std::vector<hashes::ScannedFile> files;
    hashes::scanTree(
        directory, [&](const hashes::ScannedFile& f) { files.push_back(f); }, options);
    return files;
}

/// The files' paths, in the same order.
inline std::vector<std::string> pathsOf(const std::vector<hashes::ScannedFile>& files) {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const hashes::ScannedFile& f : files) {
        paths.push_back(f.path);
    }
    return paths;
}
