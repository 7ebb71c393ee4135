#include "platform/Files.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/PosixIo.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <utility>

#include <dirent.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using posix::FileDescriptor;

namespace {

// Reads until the end of the file or until the buffer is full; false on a read error.
bool readInto(int fd, char* data, std::size_t size, std::size_t& done) {
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ReadResult readWholeFile(std::string_view path, std::string& bytes) {
    const std::string native = toNative(path);
    // Non-blocking, so that a named pipe cannot stall the caller.
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return ReadResult::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        return ReadResult::NotRegular;
    }
    // Never more than the file held when it was opened: a file that keeps growing (or a
    // link to a device that never ends) must not be read forever.
    const auto expected = static_cast<std::size_t>(st.st_size);
    bytes.clear();
    reserveLarge(bytes, expected);
    bytes.resize(expected);
    std::size_t done = 0;
    if (!readInto(fd.get(), bytes.data(), bytes.size(), done)) {
        return ReadResult::CannotRead;
    }
    bytes.resize(done);
    if (done == expected) {
        // One more byte asked for tells a file that cannot be read from an empty one.
        char probe = 0;
        std::size_t got = 0;
        if (!readInto(fd.get(), &probe, 1, got)) {
            return ReadResult::CannotRead;
        }
    }
    return ReadResult::Read;
}

bool isReadOnly(std::string_view path) {
    struct stat st {};
    return ::stat(toNative(path).c_str(), &st) == 0 && !posix::hasWriteBit(st.st_mode);
}

void appendFile(std::string_view path, std::string_view bytes) {
    FileDescriptor fd = posix::openForAppend(path);
    if (const int code = posix::appendInOneWrite(fd.get(), bytes, false); code != 0) {
        throw posix::appendError(path, code);
    }
    if (::close(fd.release()) != 0) {
        throw posix::appendError(path, errno);
    }
}

void releaseFreeMemory() noexcept {
#if defined(__GLIBC__)
    // glibc keeps freed small blocks in its arenas for reuse; trimming unmaps their pages.
    ::malloc_trim(0);
#endif
}

namespace {

// The part of the text's capacity that lies in whole units of the given size.
std::pair<char*, std::size_t> wholeUnits(std::string& text, std::size_t unit) {
    char* const data = text.data();
    const std::size_t skip = (unit - reinterpret_cast<std::uintptr_t>(data) % unit) % unit;
    const std::size_t length = text.capacity() > skip ? (text.capacity() - skip) & ~(unit - 1) : 0;
    return {data + skip, length};
}

constexpr std::size_t pageSize = 4096;
constexpr std::size_t hugePageSize = 2u << 20;

// Very large buffers ask for huge pages where the kernel grants them on request: a fault
// per 2 MB instead of per 4 KB.
void preferHugePages([[maybe_unused]] std::string& text) {
#if defined(MADV_HUGEPAGE)
    if (text.capacity() >= 4 * hugePageSize) {
        const auto [start, length] = wholeUnits(text, hugePageSize);
        if (length > 0) {
            ::madvise(start, length, MADV_HUGEPAGE);
        }
    }
#endif
}

} // namespace

void reserveLarge(std::string& text, std::size_t size) {
    text.reserve(size);
    // Large buffers are filled page by page, and on virtual machines every page fault is
    // costly: very large ones ask for huge pages, and large ones get their pages in one
    // call where the kernel knows how (Linux 5.14 on; elsewhere the call fails and the
    // pages come one by one as before).
    preferHugePages(text);
#if defined(MADV_POPULATE_WRITE)
    if (text.capacity() >= 64 * pageSize) {
        const auto [start, length] = wholeUnits(text, pageSize);
        if (length > 0) {
            ::madvise(start, length, MADV_POPULATE_WRITE);
        }
    }
#endif
}

void reserveGrowing(std::string& text, std::size_t size) {
    text.reserve(size);
    // Only the pages the text fills are ever taken: room it never reaches costs nothing.
    preferHugePages(text);
}

} // namespace platform
