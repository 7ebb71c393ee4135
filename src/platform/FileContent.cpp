#include "platform/FileContent.h"

#include "platform/FileContentReader.h"
#include "platform/Paths.h"

#ifdef _WIN32
#include "platform/WindowsIo.h"
#else
#include "platform/PosixIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::detail {

namespace {

std::vector<unsigned char>& chunkBuffer() {
    thread_local std::vector<unsigned char> buffer(chunkSize);
    return buffer;
}

} // namespace

#ifdef _WIN32

bool HandleContent::read(const Chunk& consume) {
    std::vector<unsigned char>& buffer = chunkBuffer();
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        consume(buffer.data(), got);
    }
}

#else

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

#endif

} // namespace platform::detail

namespace platform {

bool readChunks(std::string_view path, const FileContent::Chunk& consume) {
    const std::string native = toNative(path);
#ifdef _WIN32
    // Sharing only reading makes the open fail while another program holds the file open
    // for writing, so a file in the middle of being written is never read.
    windows::FileHandle h(CreateFileA(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.valid()) {
        return false;
    }
    detail::HandleContent content(h.get());
    return content.read(consume);
#else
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
#endif
}

} // namespace platform
