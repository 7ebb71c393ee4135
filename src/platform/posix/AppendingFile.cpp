#include "platform/AppendingFile.h"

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
    if (!reusable) {
        close();
        // The first line, and every line after a change, opens the file anew with its
        // errors; a regular file is kept open for the lines that follow.
        posix::FileDescriptor fd = posix::openForAppend(fileName);
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (const int code = posix::appendInOneWrite(fd.get(), bytes, true); code != 0) {
                throw posix::appendError(fileName, code);
            }
            return;
        }
        fd_ = fd.release();
        fileName_ = std::string(fileName);
        generation_ = generation;
        device_ = static_cast<unsigned long long>(st.st_dev);
        inode_ = static_cast<unsigned long long>(st.st_ino);
    }
    if (const int code = posix::appendInOneWrite(fd_, bytes, true); code != 0) {
        close();
        throw posix::appendError(fileName, code);
    }
}

} // namespace platform
