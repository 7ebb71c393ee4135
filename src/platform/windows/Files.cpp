#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "platform/detail/NativeFile.h"
#include "platform/detail/WindowsIo.h"

#include <algorithm>
#include <string>

#include <windows.h>

namespace platform {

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
    const std::string reason = systemMessage(code);
    std::string message = "I/O error " + std::to_string(code) +
                          (reason.empty() ? std::string() : " (" + reason + ")") + ": " +
                          std::string(path);
    if (code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY) {
        if (const std::string advice = notAFolderAdvice(path); !advice.empty()) {
            message += ". " + advice;
        }
    }
    return InOutError(message, static_cast<int>(code));
}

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
    // Held by the writers of this tool from the look at the last byte to the end of the
    // write, so that no line of theirs lands between another's broken line and its break:
    // a byte far beyond any file's end serves as the lock.
    OVERLAPPED lockAt{};
    lockAt.Offset = 0xFFFFFFFEu;
    lockAt.OffsetHigh = 0x7FFFFFFFu;
    const bool locked = onOwnLine && type == FILE_TYPE_DISK &&
                        LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lockAt);
    std::string joined;
    std::string_view out = bytes;
    if (onOwnLine && type == FILE_TYPE_DISK && !endsWithLineBreak(h.get())) {
        joined = "\r\n";
        joined += bytes;
        out = joined;
    }
    const bool ok = writeAllTo(h.get(), out);
    const DWORD code = ok ? 0 : GetLastError();
    if (locked) {
        UnlockFileEx(h.get(), 0, 1, 0, &lockAt);
    }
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
