#include "platform/detail/PosixIo.h"

#include "platform/Paths.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform::posix {

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // Interrupted before any byte was written, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part: if 4 of 10 bytes go out, the loop continues with the other
        // 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Writes the parts in one call; a device takes the rest of a short write where it left off.
int writeParts(int fd, iovec* first, int count, bool regular) {
    while (count > 0) {
        const ssize_t n = ::writev(fd, first, count);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        auto done = static_cast<std::size_t>(n);
        while (count > 0 && done >= first->iov_len) {
            done -= first->iov_len;
            ++first;
            --count;
        }
        if (count == 0) {
            break;
        }
        if (regular) {
            // A second write could land after another process's line: what did not fit is
            // given up, and the next line starts on a line of its own.
            return ENOSPC;
        }
        first->iov_base = static_cast<char*>(first->iov_base) + done;
        first->iov_len -= done;
    }
    return 0;
}

// Held by the writers of this tool from the look at the last byte to the end of the write,
// so that no line of theirs lands between another's broken line and the break it gets.
class AppendLock {
public:
    AppendLock(int fd, bool wanted) : fd_(wanted && ::flock(fd, LOCK_EX) == 0 ? fd : -1) {}
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;
    ~AppendLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
        }
    }

private:
    int fd_;
};

} // namespace

int appendInOneWrite(int fd, std::string_view bytes, bool onOwnLine) {
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const AppendLock lock(fd, onOwnLine && regular);
    char last = '\n';
    if (onOwnLine && regular && ::fstat(fd, &st) == 0 && st.st_size > 0 &&
        ::pread(fd, &last, 1, st.st_size - 1) != 1) {
        last = '\n'; // opened for writing alone: nothing to look at
    }
    static constexpr char lineBreak[] = "\r\n";
    iovec parts[2] = {{const_cast<char*>(lineBreak), 2},
                      {const_cast<char*>(bytes.data()), bytes.size()}};
    return last == '\n' ? writeParts(fd, parts + 1, 1, regular) : writeParts(fd, parts, 2, regular);
}

FileDescriptor openForAppend(std::string_view path) {
    const std::string native = toNative(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0 && !hasWriteBit(st.st_mode)) {
        throw appendError(path, EACCES);
    }
    // Non-blocking, so that a pipe nobody reads from is refused instead of stalling the
    // caller; once open, writes block as usual.
    constexpr int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK;
    FileDescriptor fd(::open(native.c_str(), O_RDWR | flags, 0666));
    if (fd.get() < 0 && errno == EACCES) {
        fd.reset(::open(native.c_str(), O_WRONLY | flags, 0666));
    }
    if (fd.get() < 0) {
        throw appendError(path, errno);
    }
    // Only a file or a device such as /dev/null: a pipe's stalled reader would hold the
    // window in the write.
    if (::fstat(fd.get(), &st) != 0) {
        throw appendError(path, errno);
    }
    if (!fitsLog(st)) {
        throw notALogFile(path);
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        throw appendError(path, errno);
    }
    return fd;
}

bool folderTakesNewFiles(const std::string& nativeFile) {
    const std::size_t slash = nativeFile.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : nativeFile.substr(0, slash));
    struct stat st {};
    // A folder that cannot be queried passes, which leaves the real error to the open that
    // follows.
    return ::stat(folder.c_str(), &st) != 0 || hasWriteBit(st.st_mode);
}

bool fitsLog(const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISCHR(st.st_mode);
}

InOutError notALogFile(std::string_view path) {
    return InOutError("I/O error " + std::to_string(EINVAL) +
                          " (neither a file nor a device): " + std::string(path),
                      EINVAL);
}

InOutError appendError(std::string_view path, int code) {
    std::string message = "I/O error " + std::to_string(code) + " (" + std::strerror(code) +
                          "): " + std::string(path);
    if (code == ENOTDIR || code == ENOENT) {
        if (const std::string advice = notAFolderAdvice(path); !advice.empty()) {
            message += ". " + advice;
        }
    }
    return InOutError(message, code);
}

} // namespace platform::posix
