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
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        reset(other.release());
        return *this;
    }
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

/// Appends the bytes at the end of a file opened with O_APPEND, in one write, so that the
/// lines of other processes appending to the same file never come between them. With
/// onOwnLine, a regular file that does not end with a line break (the remains of a write
/// that failed) gets one first, in the same write. The file is never cut back, since others
/// may have appended meanwhile: a write that does not fit leaves what of it fits. Returns 0,
/// or the system's error code (ENOSPC for a write that fitted only in part).
int appendInOneWrite(int fd, std::string_view bytes, bool onOwnLine);

/// Opens the file for appending, creating it when missing: for reading too where that is
/// allowed (appendInOneWrite looks at the last byte), never waiting for a pipe's reader,
/// and only a regular file or a character device. Raises appendError or notALogFile.
FileDescriptor openForAppend(std::string_view path);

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
