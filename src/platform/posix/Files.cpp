#include "platform/Files.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/PosixIo.h"
#include "platform/detail/SafeSave.h"
#include "platform/detail/TemporaryFiles.h"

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

using detail::temporaryNameBeside;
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

namespace detail {

void removeStaleTemporaries(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string target = slash == std::string::npos ? native : native.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    // A save holds a lock on its temporary file while it writes it; a minute's age more
    // keeps the file of a save that has only just created it.
    constexpr std::int64_t minute = 60LL * 1000000000;
    const std::int64_t now = nativeNow();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, target)) {
            continue;
        }
        FileDescriptor fd(
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - (static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) <
                minute ||
            ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace detail

WriteResult writeWholeFile(std::string_view path, std::string_view bytes) {
    std::string native = toNative(path);
    if (native.empty()) {
        return WriteResult::CannotCreate;
    }
    // Replace what a link points at, not the link itself; a link that leads nowhere is
    // not turned into a file.
    std::error_code ec;
    if (std::filesystem::is_symlink(native, ec)) {
        const auto target = std::filesystem::canonical(native, ec);
        if (ec) {
            return WriteResult::CannotCreate;
        }
        native = target.string();
    }
    struct stat st {};
    const bool exists = ::stat(native.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || !posix::hasWriteBit(st.st_mode))) {
        return WriteResult::CannotCreate;
    }
    detail::removeStaleTemporaries(native);
    // A file that may be written but not read (write permission alone) is replaced
    // without a look at what it held; it is never rewritten in place, where a failure or a
    // kill could be mended only with its old bytes.
    std::string old;
    const bool oldRead = exists && readWholeFile(fromNative(native), old) == ReadResult::Read;
    const auto rewriteInPlace = [&] {
        return oldRead ? detail::rewriteKeepingBackup(native, bytes, old) : WriteResult::Unreadable;
    };
    if (oldRead) {
        if (isUtf16Text(old)) {
            return WriteResult::Refused;
        }
        if (old == bytes) {
            return WriteResult::Written;
        }
    }
    if (exists && st.st_nlink > 1) {
        // A new file would part the names that share this one.
        return rewriteInPlace();
    }
    if (!posix::folderTakesNewFiles(native)) {
        return exists ? rewriteInPlace() : WriteResult::CannotCreate;
    }
    std::string temp;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 8 && fd.get() < 0; ++attempt) {
        temp = temporaryNameBeside(native);
        fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd.get() < 0) {
        // A folder that takes no new file may still hold a file that can be written.
        return exists ? rewriteInPlace() : WriteResult::CannotCreate;
    }
    // Held while the file is written, so that another tool's clean-up leaves it alone.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    if (!exists) {
        // A new file gets the usual permissions, as if it had been created directly.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.get(), 0666 & ~mask);
    } else if (::fchmod(fd.get(), st.st_mode & 07777) != 0 ||
               ::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
        // The file would change hands (a user saving someone else's file): write it where
        // it is instead.
        fd.reset(-1);
        ::unlink(temp.c_str());
        return rewriteInPlace();
    }
    const bool ok = posix::writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    const int closed = ::close(fd.release());
    if (!ok || closed != 0) {
        ::unlink(temp.c_str());
        return WriteResult::CannotWrite;
    }
    if (::rename(temp.c_str(), native.c_str()) != 0) {
        ::unlink(temp.c_str());
        return WriteResult::CannotCreate;
    }
    return WriteResult::Written;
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
