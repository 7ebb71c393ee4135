#pragma once

// Helpers shared by this layer's POSIX file code; not for use above the platform layer.
#include "platform/Error.h"
#include "platform/FileContent.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform::posix {

/// Owns a file descriptor and closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    /// Closes the descriptor held so far and takes this one.
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    /// Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

/// Writes all bytes, resuming after interrupted or partial writes; false on an error.
bool writeAll(int fd, std::string_view bytes);

/// Appends all bytes at the end of a file opened for appending; when they cannot all be
/// written, the file is cut back to its size before and false returned (errno kept).
bool appendWhole(int fd, std::string_view bytes);

/// The error of a failed append to the file, carrying the system's error code.
InOutError appendError(std::string_view path, int code);

/// True when the file may take the protocol's lines: a regular file or a character device.
bool fitsLog(const struct stat& st);

/// The error of an append to a file that is no regular file and no device.
InOutError notALogFile(std::string_view path);

/// True when any write permission bit is set; without one a file counts as read-only,
/// for root as well.
constexpr bool hasWriteBit(mode_t mode) {
    return (mode & 0222) != 0;
}

/// False when the folder that holds or would hold the file has no write permission bit:
/// such a folder takes no new file, for root as well, as a file without one counts as
/// read-only, so that a read-only game folder fails the same way for everyone.
bool folderTakesNewFiles(const std::string& nativeFile);

} // namespace platform::posix

namespace platform::detail {

/// The content of an open regular file, read from the descriptor's position to its end;
/// the descriptor stays open.
///
/// knownSize is the file's size from its status, or negative. No more than that many bytes
/// are read, and reading ends as soon as they are, without asking once more only to be
/// told of the end. A file that is empty by its status counts as read only if a read
/// finds it so.
class DescriptorContent final : public FileContent {
public:
    DescriptorContent(int fd, std::int64_t knownSize) : fd_(fd), knownSize_(knownSize) {}
    bool read(const Chunk& consume) override;

private:
    int fd_;
    std::int64_t knownSize_;
};

} // namespace platform::detail
