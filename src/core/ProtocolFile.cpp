#include "core/ProtocolFile.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "util/_4str32.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

ProtocolFile::~ProtocolFile() {
    close();
}

void ProtocolFile::close() noexcept {
#ifndef _WIN32
    if (fd_ >= 0) {
        ::close(fd_);
    }
#endif
    fd_ = -1;
    fileName_.clear();
}

#ifdef _WIN32

void ProtocolFile::append(std::string_view fileName, std::string_view bytes) {
    AppendToFile(fileName, bytes);
}

#else

namespace {

constexpr mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void ProtocolFile::append(std::string_view fileName, std::string_view bytes) {
    const std::string native = platform::toNative(fileName);
    const unsigned generation = platform::currentDirectoryGeneration();
    // One stat per line tells whether the open file still is the file the name leads to
    // and may still be written; it costs less than opening and closing it.
    struct stat st {};
    const bool reusable =
        fd_ >= 0 && fileName_ == fileName && generation_ == generation && !native.empty() &&
        ::stat(native.c_str(), &st) == 0 && static_cast<unsigned long long>(st.st_dev) == device_ &&
        static_cast<unsigned long long>(st.st_ino) == inode_ && (st.st_mode & writeBits) != 0;
    if (reusable) {
        if (!writeAll(fd_, bytes)) {
            const int code = errno;
            close();
            throw platform::InOutError("I/O error " + std::to_string(code) + " (" +
                                           std::strerror(code) + "): " + std::string(fileName),
                                       code);
        }
        return;
    }
    close();
    // The first line, and every line after a change, takes the ordinary way with its
    // errors; the file is kept open for the lines that follow.
    AppendToFile(fileName, bytes);
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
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

#endif
