#include "platform/Paths.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
std::atomic<unsigned> directoryGeneration{0};

} // namespace

std::string toNative(std::string_view path) {
    std::string native(path);
#ifndef _WIN32
    for (char& c : native) {
        if (c == '\\') {
            c = '/';
        }
    }
#endif
    return native;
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

#ifdef _WIN32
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

bool setCurrentDirectory(std::string_view path) {
    if (!SetCurrentDirectoryA(toNative(path).c_str())) {
        return false;
    }
    ++directoryGeneration;
    return true;
}

std::string currentDirectory() {
    // Asked for its length first: a folder may be deeper than MAX_PATH allows.
    std::string path(GetCurrentDirectoryA(0, nullptr), '\0');
    const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    path.resize(n < path.size() ? n : 0);
    return path;
}
#else
namespace {
bool statOf(std::string_view path, struct stat& st) {
    return !path.empty() && ::stat(toNative(path).c_str(), &st) == 0;
}
} // namespace

bool fileExists(std::string_view path) {
    struct stat st {};
    return statOf(path, st) && !S_ISDIR(st.st_mode);
}

bool directoryExists(std::string_view path) {
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool entryExists(std::string_view path) {
    struct stat st {};
    return statOf(path, st);
}

bool sameFile(std::string_view a, std::string_view b) {
    struct stat sa {};
    struct stat sb {};
    return statOf(a, sa) && statOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool setCurrentDirectory(std::string_view path) {
    if (path.empty() || ::chdir(toNative(path).c_str()) != 0) {
        return false;
    }
    ++directoryGeneration;
    return true;
}

std::string currentDirectory() {
    std::error_code ec;
    const auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : fromNative(p.string());
}
#endif

unsigned currentDirectoryGeneration() {
    return directoryGeneration.load();
}

bool createDirectories(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(toNative(path)), ec);
    return directoryExists(path);
}

std::string directoryPart(std::string_view path) {
    const auto pos = path.find_last_of("\\/:");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string fileNamePart(std::string_view path) {
    const auto pos = path.find_last_of("\\/:");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string changeExtension(std::string_view path, std::string_view extension) {
    const auto nameStart = path.find_last_of("\\/:");
    const auto dot = path.find_last_of('.');
    const bool dotInName =
        dot != std::string_view::npos && (nameStart == std::string_view::npos || dot > nameStart);
    std::string result(dotInName ? path.substr(0, dot) : path);
    result += extension;
    return result;
}

} // namespace platform
