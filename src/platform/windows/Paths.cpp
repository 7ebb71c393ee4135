#include "platform/Paths.h"

#include "platform/detail/CurrentDirectory.h"

#include <string>

#include <windows.h>

namespace platform {

// The ANSI functions take and give the tool's 8-bit text in the system's code page.
std::string toNative(std::string_view path) {
    return std::string(path);
}

std::string nameFromNative(std::string_view nativeName) {
    return std::string(nativeName);
}

bool nameableNative(std::string_view /*nativePath*/) {
    return true; // "\" separates names here and is in none
}

std::string fromNative(std::string_view nativePath) {
    std::string path(nativePath);
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string executablePath(const char* argv0) {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return argv0 == nullptr ? std::string() : fromNative(argv0);
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

namespace {
DWORD attributesOf(std::string_view path) {
    return GetFileAttributesA(toNative(path).c_str());
}
} // namespace

bool fileExists(std::string_view path) {
    const DWORD a = attributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool directoryExists(std::string_view path) {
    const DWORD a = attributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool entryExists(std::string_view path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

namespace {
// The volume and the file's number on it: one file has them whatever name leads to it (a
// relative or absolute name, "/" or "\\", letter case, a short name or a second link).
bool identityOf(std::string_view path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE h = CreateFileA(toNative(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}
} // namespace

bool sameFile(std::string_view a, std::string_view b) {
    BY_HANDLE_FILE_INFORMATION x{};
    BY_HANDLE_FILE_INFORMATION y{};
    return !a.empty() && !b.empty() && identityOf(a, x) && identityOf(b, y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

namespace detail {

bool changeCurrentDirectory(std::string_view path) {
    return SetCurrentDirectoryA(toNative(path).c_str()) != 0;
}

} // namespace detail

std::string currentDirectory() {
    // Asked for its length first: a folder may be deeper than MAX_PATH allows.
    std::string path(GetCurrentDirectoryA(0, nullptr), '\0');
    const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    path.resize(n < path.size() ? n : 0);
    return path;
}

bool namesIgnoreLetterCase() {
    return true;
}

bool filesFormOneTree() {
    return false;
}

std::string shownPath(std::string_view toolPath) {
    return std::string(toolPath);
}

} // namespace platform
