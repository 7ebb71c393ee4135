#include "platform/FileContent.h"

#include "platform/Paths.h"
#include "platform/detail/FileContentReader.h"
#include "platform/detail/PosixIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {

bool DescriptorContent::read(const Chunk& consume) {
    std::vector<unsigned char>& buffer = chunkBuffer();
    // No more than the size it had when it was measured: the kernel's pseudo-files claim
    // sizes they never end at, and a file that grows meanwhile would keep the read going.
    std::uint64_t left = knownSize_ >= 0 ? static_cast<std::uint64_t>(knownSize_) : UINT64_MAX;
    while (left > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
        const ssize_t n = ::read(fd_, buffer.data(), want);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        consume(buffer.data(), static_cast<std::size_t>(n));
        if (knownSize_ >= 0) {
            left -= static_cast<std::uint64_t>(n);
        }
    }
    if (knownSize_ == 0) {
        // Empty by its status: one look tells a truly empty file from a pseudo-file whose
        // content the status does not show, or one that cannot be read at all.
        unsigned char probe = 0;
        ssize_t n = 0;
        do {
            n = ::read(fd_, &probe, 1);
        } while (n < 0 && errno == EINTR);
        return n == 0;
    }
    return true;
}

} // namespace platform::detail

namespace platform {

bool readChunks(std::string_view path, const FileContent::Chunk& consume) {
    const std::string native = toNative(path);
    // Non-blocking, so that a named pipe cannot stall the caller; only regular files are
    // read (a device could be read forever).
    posix::FileDescriptor fd(
        ::open(native.empty() ? "." : native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    detail::DescriptorContent content(fd.get(), st.st_size);
    return content.read(consume);
}

} // namespace platform
