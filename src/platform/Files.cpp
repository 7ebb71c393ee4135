#include "platform/Files.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#ifndef _WIN32
#include "platform/PosixIo.h"
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include "platform/WindowsIo.h"

#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

std::string cannotOpen(std::string_view path) {
    return "Cannot open file " + std::string(path);
}
std::string cannotCreate(std::string_view path) {
    return "Cannot create file " + std::string(path);
}

#ifndef _WIN32
using posix::FileDescriptor;
#endif

std::string temporaryNameBeside(const std::string& native) {
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return native + suffix;
}

} // namespace

#ifdef _WIN32

namespace {

std::string fullPathOf(const std::string& native) {
    const DWORD size = GetFullPathNameA(native.c_str(), 0, nullptr, nullptr);
    std::string full(size, '\0');
    const DWORD n = size == 0 ? 0 : GetFullPathNameA(native.c_str(), size, full.data(), nullptr);
    return n > 0 && n < size ? full.substr(0, n) : native;
}

// Puts the complete temporary file in the target's place. A file that exists is replaced
// the way Windows keeps a file's identity: its attributes (hidden, system, archive), its
// security, creation time and short name stay. The attributes are also given to the new
// bytes first, since not every system's ReplaceFile carries them over.
bool replaceWith(const std::string& target, const std::string& temporary) {
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return MoveFileExA(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY;
    if ((attributes & kept) != 0) {
        SetFileAttributesA(temporary.c_str(), attributes & kept);
    }
    // Full paths: a relative pair is refused by some implementations.
    return ReplaceFileA(fullPathOf(target).c_str(), fullPathOf(temporary).c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr) != 0;
}

} // namespace

using windows::FileHandle;

ReadResult readWholeFile(std::string_view path, std::string& bytes) {
    const std::string native = toNative(path);
    FileHandle h(CreateFileA(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        return ReadResult::CannotOpen;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(h.get(), &size);
    bytes.clear();
    reserveLarge(bytes, static_cast<std::size_t>(size.QuadPart));
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        if (!ReadFile(h.get(), bytes.data() + done, chunk, &got, nullptr)) {
            return ReadResult::CannotRead;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.resize(done);
    return ReadResult::Read;
}

bool isReadOnly(std::string_view path) {
    const DWORD a = GetFileAttributesA(toNative(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0;
}

WriteResult writeWholeFile(std::string_view path, std::string_view bytes) {
    const std::string native = toNative(path);
    if (native.empty() || isReadOnly(path) || directoryExists(path)) {
        return WriteResult::CannotCreate;
    }
    std::string temp;
    FileHandle h(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 8 && !h.valid(); ++attempt) {
        temp = temporaryNameBeside(native);
        h.reset(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    if (!h.valid()) {
        return WriteResult::CannotCreate;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        ok = WriteFile(h.get(), bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    ok = FlushFileBuffers(h.get()) && ok;
    ok = h.close() && ok;
    if (!ok) {
        DeleteFileA(temp.c_str());
        return WriteResult::CannotWrite;
    }
    if (!replaceWith(native, temp)) {
        DeleteFileA(temp.c_str());
        return WriteResult::CannotCreate;
    }
    return WriteResult::Written;
}

namespace {

/// The system's text for an error code, without its line break.
std::string systemMessage(DWORD code) {
    char buffer[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, buffer, sizeof buffer, nullptr);
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ')) {
        --n;
    }
    return std::string(buffer, n);
}

InOutError appendError(std::string_view path, DWORD code) {
    const std::string message = systemMessage(code);
    return InOutError("I/O error " + std::to_string(code) +
                          (message.empty() ? std::string() : " (" + message + ")") + ": " +
                          std::string(path),
                      static_cast<int>(code));
}

} // namespace

void appendFile(std::string_view path, std::string_view bytes) {
    const std::string native = toNative(path);
    // The read-only attribute refuses every write, also where the system would let an
    // administrator through (Wine run by root does).
    if (isReadOnly(path)) {
        throw appendError(path, ERROR_ACCESS_DENIED);
    }
    FileHandle h(CreateFileA(native.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        throw appendError(path, GetLastError());
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        ok = WriteFile(h.get(), bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    const DWORD code = ok ? 0 : GetLastError();
    if (!h.close() && ok) {
        throw appendError(path, GetLastError());
    }
    if (!ok) {
        throw appendError(path, code);
    }
}

#else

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
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return ReadResult::CannotOpen;
    }
    const auto expected = static_cast<std::size_t>(st.st_size);
    bytes.clear();
    reserveLarge(bytes, expected);
    bytes.resize(expected);
    std::size_t done = 0;
    if (!readInto(fd.get(), bytes.data(), bytes.size(), done)) {
        return ReadResult::CannotRead;
    }
    bytes.resize(done);
    // The file may have grown since it was measured: read on to its end.
    char chunk[65536];
    for (;;) {
        std::size_t got = 0;
        if (!readInto(fd.get(), chunk, sizeof chunk, got)) {
            return ReadResult::CannotRead;
        }
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            break;
        }
    }
    return ReadResult::Read;
}

bool isReadOnly(std::string_view path) {
    struct stat st {};
    return ::stat(toNative(path).c_str(), &st) == 0 && !posix::hasWriteBit(st.st_mode);
}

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
    if (exists && (S_ISDIR(st.st_mode) || !posix::hasWriteBit(st.st_mode))) {
        return WriteResult::CannotCreate;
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
        return WriteResult::CannotCreate;
    }
    if (!exists) {
        // A new file gets the usual permissions, as if it had been created directly.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.get(), 0666 & ~mask);
    } else {
        ::fchmod(fd.get(), st.st_mode & 07777);
        if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
            // Keeping the owner is best effort; an ordinary user can only keep their own.
        }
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
    const std::string native = toNative(path);
    const auto fail = [&](int code) { throw posix::appendError(path, code); };
    if (isReadOnly(path)) {
        fail(EACCES);
    }
    FileDescriptor fd(::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        fail(errno);
    }
    if (!posix::writeAll(fd.get(), bytes)) {
        fail(errno);
    }
    if (::close(fd.release()) != 0) {
        fail(errno);
    }
}

#endif

#ifndef _WIN32

namespace posix {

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

InOutError appendError(std::string_view path, int code) {
    return InOutError("I/O error " + std::to_string(code) + " (" + std::strerror(code) +
                          "): " + std::string(path),
                      code);
}

} // namespace posix

#endif

std::string readFile(std::string_view path) {
    std::string bytes;
    if (readWholeFile(path, bytes) != ReadResult::Read) {
        throw Error(cannotOpen(path));
    }
    return bytes;
}

void writeFile(std::string_view path, std::string_view bytes) {
    switch (writeWholeFile(path, bytes)) {
    case WriteResult::Written:
        return;
    case WriteResult::CannotCreate:
        throw Error(cannotCreate(path));
    case WriteResult::CannotWrite:
        break;
    }
    throw Error("Stream write error");
}

void reserveLarge(std::string& text, std::size_t size) {
    text.reserve(size);
#if defined(MADV_HUGEPAGE) && !defined(_WIN32)
    // Large buffers are filled page by page; on virtual machines every page fault is
    // costly, so ask for huge pages where the kernel grants them on request.
    constexpr std::size_t huge = 2u << 20;
    if (text.capacity() < 4 * huge) {
        return;
    }
    // The whole huge pages inside the buffer: from its first page boundary on.
    char* const data = text.data();
    const std::size_t skip = (huge - reinterpret_cast<std::uintptr_t>(data) % huge) % huge;
    const std::size_t length = (text.capacity() - skip) & ~(huge - 1);
    if (length > 0) {
        ::madvise(data + skip, length, MADV_HUGEPAGE);
    }
#endif
}

} // namespace platform
