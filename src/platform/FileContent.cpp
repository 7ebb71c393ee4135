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
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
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
        total += static_cast<std::uint64_t>(n);
        if (knownSize_ >= 0 && static_cast<std::size_t>(n) < buffer.size() &&
            total >= static_cast<std::uint64_t>(knownSize_)) {
            return true;
        }
    }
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
