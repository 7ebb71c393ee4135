#include "platform/DirectoryWalk.h"

#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/OrderedReads.h"
#include "platform/detail/WindowsIo.h"

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

namespace platform {

namespace {

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

// A queued file is opened again by its path: Windows has no opening relative to a folder's
// handle in its ordinary API.
struct EntryByPath {
    bool read(WalkedFile& file, const ContentReader& readContent) {
        // Sharing only reading makes the open fail while another program holds the file open
        // for writing, so a file in the middle of being written is never read.
        windows::FileHandle h(CreateFileA(toNative(file.path).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (h.valid()) {
            detail::HandleContent content(h.get());
            file.content = readContent(content);
        }
        return true;
    }
    void release() {}
};

// A waiting job holds no handle, so the window is not bounded by open files.
constexpr std::uint64_t window = 256;

using Reads = detail::OrderedReads<EntryByPath>;

// Walks through the portable listing and queues the files to the ordered reads.
// above: the directories the walk is in, the start first. Windows has no limit on open
// handles that a deep tree could reach, so each level keeps its listing open.
void walkDirectory(const std::string& directory, Reads& reads, const WalkOptions& options,
                   std::vector<std::string>& above) {
    above.push_back(directory);
    const bool listed = listDirectory(directory, [&](const DirectoryEntry& entry) {
        if (isDotEntry(entry.name) || isSaveTemporaryName(entry.name)) {
            return;
        }
        std::string path = directory + "\\" + entry.name;
        // A link to a folder is followed unless it leads to one the walk is in.
        const bool intoFolder =
            entry.isDirectory ||
            (entry.isLink && directoryExists(path) &&
             std::none_of(above.begin(), above.end(),
                          [&](const std::string& d) { return sameFile(path, d); }));
        if (intoFolder) {
            walkDirectory(path, reads, options, above);
            return;
        }
        reads.queue([&](EntryByPath&, WalkedFile& file) {
            file.path = std::move(path);
            file.modified = entry.modified;
        });
    });
    if (!listed && options.onError && entryExists(directory)) {
        const DWORD code = GetLastError();
        // Reported where the folder's files would have come.
        reads.finishPending();
        options.onError("Cannot open folder " + directory + " (error " + std::to_string(code) +
                        ")");
    }
    above.pop_back();
}

} // namespace

void walkFiles(std::string_view directory, const ContentReader& read,
               const std::function<void(WalkedFile&)>& visit, const WalkOptions& options) {
    Reads reads(read, visit, detail::helperPlan(options.helpers), window, options.statistics);
    // The folders that hold the start count as above it: a link to the drive's root must
    // not walk the start again and everything beside it.
    std::vector<std::string> above;
    std::string folder =
        fromNative(detail::nativeAbsolute(toNative(std::string(directory) + "\\")));
    while (true) {
        const std::string parent(folderOf(withoutTrailingSeparators(folder)));
        if (parent.empty() || parent == withoutTrailingSeparators(folder)) {
            break;
        }
        above.push_back(parent + "\\");
        folder = parent;
    }
    walkDirectory(std::string(directory), reads, options, above);
    reads.finishPending();
}

} // namespace platform
