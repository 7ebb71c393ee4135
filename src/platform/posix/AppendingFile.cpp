#include "platform/AppendingFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include "platform/detail/PosixIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

AppendingFile::~AppendingFile() {
    close();
}

void AppendingFile::close() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    fileName_.clear();
}

void AppendingFile::append(std::string_view fileName, std::string_view bytes) {
    const std::string native = toNative(fileName);
    const unsigned generation = currentDirectoryGeneration();
    // One stat per line tells whether the open file still is the file the name leads to
    // and may still be written; it costs less than opening and closing it.
    struct stat st {};
    const bool reusable =
        fd_ >= 0 && fileName_ == fileName && generation_ == generation && !native.empty() &&
        ::stat(native.c_str(), &st) == 0 && static_cast<unsigned long long>(st.st_dev) == device_ &&
        static_cast<unsigned long long>(st.st_ino) == inode_ && posix::hasWriteBit(st.st_mode);
    if (reusable) {
        if (!posix::appendWhole(fd_, bytes)) {
            const int code = errno;
            close();
            throw posix::appendError(fileName, code);
        }
        return;
    }
    close();
    // The first line, and every line after a change, takes the ordinary way with its
    // errors; the file is kept open for the lines that follow.
    appendFile(fileName, bytes);
    // Kept open only when it is a regular file, where O_NONBLOCK changes nothing; a pipe
    // whose reader went away meanwhile must not stall the open.
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    fileName_ = std::string(fileName);
    generation_ = generation;
    device_ = static_cast<unsigned long long>(st.st_dev);
    inode_ = static_cast<unsigned long long>(st.st_ino);
}

} // namespace platform
