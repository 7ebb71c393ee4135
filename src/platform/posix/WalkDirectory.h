#pragma once

// The directories and entries of the POSIX walk, opened through descriptors.

#include "platform/DirectoryWalk.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform::posix {

// A directory whose files are opened through its descriptor. The descriptor stays open
// while the walk is inside the directory or any of its files waits to be read; in a deep
// tree the walk closes those of the directories above and opens them again on its way up.
class Directory {
public:
    Directory(int fd, const struct stat& status, std::string native, std::atomic<int>& open)
        : fd_(fd), device_(status.st_dev), inode_(status.st_ino), native_(std::move(native)),
          open_(open) {
        open_.fetch_add(1);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { close(); }

    int fd() const { return fd_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    const std::string& native() const { return native_; }
    bool isOpen() const { return fd_ >= 0; }

    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
            open_.fetch_sub(1);
        }
    }
    /// Takes a descriptor of this very directory (same device and inode); false, closing
    /// it, for any other.
    bool reopen(int fd);

private:
    int fd_;
    dev_t device_;
    ino_t inode_;
    std::string native_; // for opening it again when nothing else leads there
    std::atomic<int>& open_;
};

// File systems of the kernel's own state and of devices: their files are not the game's,
// their sizes are made up and some of them never end.
bool isSystemFileSystem(int fd);

// What a queued file needs to be opened: its directory, held open, and its name there.
struct EntryInDirectory {
    std::shared_ptr<Directory> directory;
    std::string name;
    // A link or anything else that is read only if it opens as a regular file; otherwise the
    // status taken while listing tells whether it is one, and its size.
    bool link = false;
    bool regular = false;
    std::int64_t size = -1;
    // A regular file as the listing tells: its status is taken where it is read, from the
    // opened file (or by its name where it does not open), not on the walk's thread.
    bool statusWhenRead = false;

    /// Fills the file's content, if it opens as a regular file, and its date where the
    /// status is taken here, and lets go of the directory; on any thread. False when the
    /// file went away before its status was taken: it is no longer part of the tree.
    bool read(WalkedFile& file, const ContentReader& readContent);
    void release() { directory.reset(); }

private:
    bool readWithStatus(WalkedFile& file, const ContentReader& readContent);
};

} // namespace platform::posix
