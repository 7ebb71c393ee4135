#include "platform/Files.h"

#include "platform/CodePage.h"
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
#include <utility>

#ifdef _WIN32
#include "platform/WindowsIo.h"

#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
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

bool isTemporaryOf(std::string_view name, std::string_view target) {
    // "<target>.<16 hex digits>.tmp", the names temporaryNameBeside gives.
    constexpr std::size_t suffix = 1 + 16 + 4;
    if (name.size() != target.size() + suffix || !name.starts_with(target) ||
        !name.ends_with(".tmp") || name[target.size()] != '.') {
        return false;
    }
    const std::string_view digits = name.substr(target.size() + 1, 16);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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
    if (GetFileType(h.get()) != FILE_TYPE_DISK) {
        return ReadResult::NotRegular;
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

namespace {

// A save that was killed leaves its temporary file behind; the next save of that file
// takes it away.
void removeLeftTemporaries(const std::string& native) {
    WIN32_FIND_DATAA found{};
    // The pattern only narrows the listing: Windows lets "?" match no character before a
    // dot, so every name is checked for the exact form.
    const std::string pattern = native + ".*.tmp";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::size_t slash = native.find_last_of("\\/:");
    const std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
    const std::string target = native.substr(folder.size());
    do {
        if (isTemporaryOf(lowerCase(found.cFileName), lowerCase(target))) {
            DeleteFileA((folder + found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The path with its last name as the folder spells it: a file saved under a name of other
// letter case keeps the name it has.
std::string spelledAsOnDisk(const std::string& native) {
    if (native.find_first_of("*?") != std::string::npos) {
        return native; // a pattern would find other files
    }
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(native.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return native;
    }
    FindClose(search);
    const std::size_t slash = native.find_last_of("\\/:");
    return native.substr(0, slash == std::string::npos ? 0 : slash + 1) + found.cFileName;
}

bool writeAllTo(HANDLE h, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written != chunk) {
            return false;
        }
        done += written;
    }
    return true;
}

// Writes the bytes over the file's own, keeping its name, links and attributes; on failure
// the old bytes are put back as far as the system lets them.
WriteResult rewriteInPlace(const std::string& native, std::string_view bytes,
                           std::string_view old) {
    FileHandle h(CreateFileA(native.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        return WriteResult::CannotCreate;
    }
    const auto written = [&](std::string_view content) {
        LARGE_INTEGER zero{};
        return SetFilePointerEx(h.get(), zero, nullptr, FILE_BEGIN) &&
               writeAllTo(h.get(), content) && SetEndOfFile(h.get()) && FlushFileBuffers(h.get());
    };
    if (written(bytes)) {
        return h.close() ? WriteResult::Written : WriteResult::CannotWrite;
    }
    static_cast<void>(written(old));
    return WriteResult::CannotWrite;
}

} // namespace

WriteResult writeWholeFile(std::string_view path, std::string_view bytes) {
    if (toNative(path).empty() || isReadOnly(path) || directoryExists(path)) {
        return WriteResult::CannotCreate;
    }
    const bool exists = fileExists(path);
    const std::string native = exists ? spelledAsOnDisk(toNative(path)) : toNative(path);
    removeLeftTemporaries(native);
    std::string old;
    DWORD links = 1;
    if (exists) {
        if (readWholeFile(path, old) == ReadResult::Read) {
            if (isUtf16Text(old)) {
                return WriteResult::Refused;
            }
            if (old == bytes) {
                return WriteResult::Written;
            }
        }
        FileHandle info(CreateFileA(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION facts{};
        if (info.valid() && GetFileInformationByHandle(info.get(), &facts)) {
            links = facts.nNumberOfLinks;
        }
    }
    if (links > 1) {
        // A new file would part the names that share this one.
        return rewriteInPlace(native, bytes, old);
    }
    std::string temp;
    FileHandle h(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 8 && !h.valid(); ++attempt) {
        temp = temporaryNameBeside(native);
        h.reset(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    if (!h.valid()) {
        // A folder that takes no new file may still hold a file that can be written.
        return exists ? rewriteInPlace(native, bytes, old) : WriteResult::CannotCreate;
    }
    bool ok = writeAllTo(h.get(), bytes);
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
    FileHandle h(CreateFileA(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        throw appendError(path, GetLastError());
    }
    LARGE_INTEGER zero{};
    LARGE_INTEGER before{};
    const bool ok =
        SetFilePointerEx(h.get(), zero, &before, FILE_END) && writeAllTo(h.get(), bytes);
    const DWORD code = ok ? 0 : GetLastError();
    if (!ok) {
        // A line that did not fit whole is taken back, so that the file holds only whole ones.
        SetFilePointerEx(h.get(), before, nullptr, FILE_BEGIN);
        SetEndOfFile(h.get());
    }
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

namespace {

// A save that was killed leaves its temporary file behind; the next save of that file
// takes it away.
void removeLeftTemporaries(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string target = slash == std::string::npos ? native : native.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryOf(entry->d_name, target)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Writes the bytes over the file's own, keeping its name, links, owner and permissions;
// on failure the old bytes are put back as far as the system lets them.
WriteResult rewriteInPlace(const std::string& native, std::string_view bytes,
                           std::string_view old) {
    FileDescriptor fd(::open(native.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        return WriteResult::CannotCreate;
    }
    const auto written = [&](std::string_view content) {
        return ::lseek(fd.get(), 0, SEEK_SET) == 0 && posix::writeAll(fd.get(), content) &&
               ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0 &&
               ::fsync(fd.get()) == 0;
    };
    if (written(bytes)) {
        return ::close(fd.release()) == 0 ? WriteResult::Written : WriteResult::CannotWrite;
    }
    // Put back what was there; should that fail as well, the failure is all there is to say.
    static_cast<void>(written(old));
    return WriteResult::CannotWrite;
}

} // namespace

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
    removeLeftTemporaries(native);
    // A file that may be written but not read (write permission alone) is replaced
    // without a look at what it held.
    std::string old;
    if (exists && readWholeFile(fromNative(native), old) == ReadResult::Read) {
        if (isUtf16Text(old)) {
            return WriteResult::Refused;
        }
        if (old == bytes) {
            return WriteResult::Written;
        }
    }
    if (exists && st.st_nlink > 1) {
        // A new file would part the names that share this one.
        return rewriteInPlace(native, bytes, old);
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
        return exists ? rewriteInPlace(native, bytes, old) : WriteResult::CannotCreate;
    }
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
        return rewriteInPlace(native, bytes, old);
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
    // Non-blocking, so that a pipe nobody reads from is refused instead of stalling the
    // caller; once open, writes block as usual.
    FileDescriptor fd(
        ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (fd.get() < 0) {
        fail(errno);
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        fail(errno);
    }
    if (!posix::appendWhole(fd.get(), bytes)) {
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

InOutError appendError(std::string_view path, int code) {
    return InOutError("I/O error " + std::to_string(code) + " (" + std::strerror(code) +
                          "): " + std::string(path),
                      code);
}

} // namespace posix

#endif

std::string readFile(std::string_view path) {
    std::string bytes;
    switch (readWholeFile(path, bytes)) {
    case ReadResult::Read:
        return bytes;
    case ReadResult::NotRegular:
        throw Error(cannotOpen(path) + ": it is not a regular file");
    case ReadResult::CannotOpen:
    case ReadResult::CannotRead:
        break;
    }
    throw Error(cannotOpen(path));
}

void writeFile(std::string_view path, std::string_view bytes) {
    switch (writeWholeFile(path, bytes)) {
    case WriteResult::Written:
        return;
    case WriteResult::CannotCreate:
        throw Error(cannotCreate(path));
    case WriteResult::Refused:
        throw Error(refusedUtf16(path));
    case WriteResult::CannotWrite:
        break;
    }
    throw Error("Stream write error: " + std::string(path));
}

bool isUtf16Text(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string refusedUtf16(std::string_view path) {
    return "Cannot save file " + std::string(path) +
           ": it is UTF-16 text, which this tool shows but never rewrites";
}

void reserveLarge(std::string& text, std::size_t size) {
    text.reserve(size);
#if !defined(_WIN32)
    // Large buffers are filled page by page, and on virtual machines every page fault is
    // costly: very large ones ask for huge pages where the kernel grants them on request,
    // and large ones get their pages in one call where the kernel knows how (Linux 5.14 on;
    // elsewhere the call fails and the pages come one by one as before).
    constexpr std::size_t page = 4096;
    constexpr std::size_t huge = 2u << 20;
    const auto wholeUnits = [&text](std::size_t unit) {
        char* const data = text.data();
        const std::size_t skip = (unit - reinterpret_cast<std::uintptr_t>(data) % unit) % unit;
        const std::size_t length =
            text.capacity() > skip ? (text.capacity() - skip) & ~(unit - 1) : 0;
        return std::pair<char*, std::size_t>(data + skip, length);
    };
#if defined(MADV_HUGEPAGE)
    if (text.capacity() >= 4 * huge) {
        const auto [start, length] = wholeUnits(huge);
        if (length > 0) {
            ::madvise(start, length, MADV_HUGEPAGE);
        }
    }
#endif
#if defined(MADV_POPULATE_WRITE)
    if (text.capacity() >= 64 * page) {
        const auto [start, length] = wholeUnits(page);
        if (length > 0) {
            ::madvise(start, length, MADV_POPULATE_WRITE);
        }
    }
#endif
#endif
}

} // namespace platform
