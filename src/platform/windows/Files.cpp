#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/SafeSave.h"
#include "platform/detail/TemporaryFiles.h"
#include "platform/detail/WindowsIo.h"

#include <algorithm>
#include <string>

#include <windows.h>

namespace platform {

using detail::isTemporaryOf;
using detail::temporaryNameBeside;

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

} // namespace

namespace detail {

void removeStaleTemporaries(const std::string& native) {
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
    // A save holds its temporary file open without sharing, so that deleting it fails while
    // it is written; a minute's age more keeps the file of a save that has only just begun.
    constexpr std::int64_t minute = 60LL * 1000000000;
    const std::int64_t now = nativeNow();
    do {
        std::int64_t modified = 0;
        const std::string path = folder + found.cFileName;
        if (isTemporaryOf(lowerCase(found.cFileName), lowerCase(target)) &&
            nativeModified(path, modified) && now - modified >= minute) {
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

} // namespace detail

WriteResult writeWholeFile(std::string_view path, std::string_view bytes) {
    if (toNative(path).empty() || isReadOnly(path) || directoryExists(path)) {
        return WriteResult::CannotCreate;
    }
    const bool exists = fileExists(path);
    const std::string native = exists ? spelledAsOnDisk(toNative(path)) : toNative(path);
    detail::removeStaleTemporaries(native);
    std::string old;
    DWORD links = 1;
    // A file that could not be read whole is never rewritten in place, where a failure or
    // a kill could be mended only with its old bytes.
    const bool oldRead = exists && readWholeFile(path, old) == ReadResult::Read;
    const auto rewriteInPlace = [&] {
        return oldRead ? detail::rewriteKeepingBackup(native, bytes, old) : WriteResult::Unreadable;
    };
    if (exists) {
        if (oldRead) {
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
        return rewriteInPlace();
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
        return exists ? rewriteInPlace() : WriteResult::CannotCreate;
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

namespace {

// Opened for appending alone, so that every write goes to the file's end as one piece,
// whoever else appends; for reading too where that is allowed, to look at the last byte.
HANDLE openForAppend(const std::string& native) {
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = CreateFileA(native.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE, share,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        h = CreateFileA(native.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, share, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return h;
}

// False when the file's last byte is known and is no line break.
bool endsWithLineBreak(HANDLE h) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size) || size.QuadPart == 0) {
        return true;
    }
    const auto at = static_cast<ULONGLONG>(size.QuadPart - 1);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    char last = '\n';
    DWORD got = 0;
    return !ReadFile(h, &last, 1, &got, &where) || got != 1 || last == '\n';
}

} // namespace

void appendFile(std::string_view path, std::string_view bytes) {
    detail::appendToFile(path, bytes, false);
}

void detail::appendToFile(std::string_view path, std::string_view bytes, bool onOwnLine) {
    const std::string native = toNative(path);
    // The read-only attribute refuses every write, also where the system would let an
    // administrator through (Wine run by root does).
    if (isReadOnly(path)) {
        throw appendError(path, ERROR_ACCESS_DENIED);
    }
    FileHandle h(openForAppend(native));
    if (!h.valid()) {
        throw appendError(path, GetLastError());
    }
    // Only a file or a device such as NUL: a pipe's stalled reader would hold the window in
    // the write.
    const DWORD type = GetFileType(h.get());
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR) {
        throw appendError(path, ERROR_INVALID_FUNCTION);
    }
    // One write, never cut back, since others may have appended meanwhile: what did not fit
    // of a failed one stays, and the next line starts on a line of its own.
    std::string joined;
    std::string_view out = bytes;
    if (onOwnLine && type == FILE_TYPE_DISK && !endsWithLineBreak(h.get())) {
        joined = "\r\n";
        joined += bytes;
        out = joined;
    }
    const bool ok = writeAllTo(h.get(), out);
    const DWORD code = ok ? 0 : GetLastError();
    if (!h.close() && ok) {
        throw appendError(path, GetLastError());
    }
    if (!ok) {
        throw appendError(path, code == 0 ? ERROR_DISK_FULL : code);
    }
}

void releaseFreeMemory() noexcept {
    // The process heap gives back the free pages it can.
    ::HeapCompact(::GetProcessHeap(), 0);
}

void reserveLarge(std::string& text, std::size_t size) {
    text.reserve(size);
}

void reserveGrowing(std::string& text, std::size_t size) {
    text.reserve(size);
}

} // namespace platform
