#include "platform/FileTail.h"

#include "platform/Paths.h"
#include "platform/detail/PosixIo.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads up to size bytes at the offset into out; stops early at the file's end or an error.
void readAt(int fd, std::uint64_t offset, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd, out.data() + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
}

} // namespace

FileTail readFileTail(std::string_view path, std::uint64_t offset, std::size_t maxBytes,
                      std::size_t headBytes) {
    FileTail tail;
    const std::string native = toNative(path);
    posix::FileDescriptor fd(
        ::open(native.empty() ? "." : native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return tail;
    }
    tail.exists = true;
    tail.size = static_cast<std::uint64_t>(st.st_size);
    tail.identity =
        (static_cast<std::uint64_t>(st.st_dev) << 40U) ^ static_cast<std::uint64_t>(st.st_ino);
    readAt(fd.get(), 0, static_cast<std::size_t>(std::min<std::uint64_t>(headBytes, tail.size)),
           tail.head);
    if (offset < tail.size) {
        readAt(fd.get(), offset,
               static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, tail.size - offset)),
               tail.bytes);
    }
    return tail;
}

} // namespace platform
