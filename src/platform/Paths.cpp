#include "platform/Paths.h"

#include "platform/CodePage.h"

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

bool sameFile(std::string_view a, std::string_view b) {
    // Names differ only in letter case for one file; a link or a second name of the file
    // is not looked through.
    return entryExists(a) && lowerCase(a) == lowerCase(b);
}

bool setCurrentDirectory(std::string_view path) {
    if (!SetCurrentDirectoryA(toNative(path).c_str())) {
        return false;
    }
    ++directoryGeneration;
    return true;
}

std::string currentDirectory() {
    char buffer[MAX_PATH + 1];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    return std::string(buffer, n);
}
#else
namespace {
bool statOf(std::string_view path, struct stat& st) {
    return !path.empty() && ::stat(toNative(path).c_str(), &st) == 0;
}
} // namespace

bool fileExists(std::string_view path) {
    // A pipe or a device is no file the tool could read: for the tool it is not there.
    struct stat st {};
    return statOf(path, st) && S_ISREG(st.st_mode);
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
