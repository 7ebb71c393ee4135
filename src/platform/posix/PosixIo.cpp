/*
 * Holds the descriptor writing and log checks. Appending remembers the file's size, relies on the
 * complete-write loop, and cuts the file back if that loop fails. The error builders put the error
 * number into both the message and the exception.
 */
#include "platform/detail/PosixIo.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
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

bool appendWhole(int fd, std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    if (writeAll(fd, bytes)) {
        return true;
    }
    // A line that did not fit whole is taken back, so that the file holds only whole ones
    // and the next line does not continue a broken one.
    const int code = errno;
    static_cast<void>(::ftruncate(fd, st.st_size));
    errno = code;
    return false;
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
    return InOutError("I/O error " + std::to_string(code) + " (" + std::strerror(code) +
                          "): " + std::string(path),
                      code);
}

} // namespace platform::posix
