#include "platform/Paths.h"

#include "platform/CodePage.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
std::atomic<unsigned> directoryGeneration{0};

} // namespace

#ifdef _WIN32

// The ANSI functions take and give the tool's 8-bit text in the system's code page.
std::string toNative(std::string_view path) {
    return std::string(path);
}

std::string nameFromNative(std::string_view nativeName) {
    return std::string(nativeName);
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

#else

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

void appendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The tool's text of a path as the system spells it, without looking anything up.
std::string systemSpelling(std::string_view path) {
    std::string native;
    native.reserve(path.size() + path.size() / 4);
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            native += '/';
        } else if (byte < 0x80) {
            native += c;
        } else {
            appendUtf8(native, unicodeOf(byte));
        }
    }
    return native;
}

// Decodes a name that is valid UTF-8 (shortest forms, no surrogates) into the tool's text;
// false, leaving the text unspecified, when it is not.
bool decodeUtf8(std::string_view name, std::string& text) {
    text.clear();
    text.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            text += static_cast<char>(b);
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1F;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(length) > name.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        text += c > 0xFFFF ? '?' : byteOf(static_cast<char16_t>(c));
        i += static_cast<std::size_t>(length);
    }
    return true;
}

bool entryThere(const std::string& native) {
    struct stat st {};
    return ::lstat(native.c_str(), &st) == 0;
}

// The name in the directory (a native path ending in "/", or "" for the current one) that
// stands for the component; "" when there is none.
std::string matchingName(const std::string& directory, std::string_view component,
                         const std::string& spelt) {
    if (component == "." || component == "..") {
        return std::string(component);
    }
    if (entryThere(directory + spelt)) {
        return spelt;
    }
    // A name that is not valid UTF-8 came into the tool as bytes.
    if (spelt != component && entryThere(directory + std::string(component))) {
        return std::string(component);
    }
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != ".." && compareText(nameFromNative(name), component) == 0) {
            found = name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Looks each component up with letter case ignored, for a path whose exact spelling names
// nothing.
std::string resolveCase(std::string_view path) {
    std::string resolved;
    std::size_t i = 0;
    if (isSeparator(path.front())) {
        resolved = "/";
        while (i < path.size() && isSeparator(path[i])) {
            ++i;
        }
    }
    bool existing = true;
    while (i < path.size()) {
        std::size_t end = i;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        const std::string_view component = path.substr(i, end - i);
        const std::string spelt = systemSpelling(component);
        std::string name = existing ? matchingName(resolved, component, spelt) : std::string();
        if (name.empty()) {
            existing = false;
            name = spelt;
        }
        resolved += name;
        i = end;
        if (i < path.size()) {
            resolved += '/';
        }
        while (i < path.size() && isSeparator(path[i])) {
            ++i;
        }
    }
    return resolved;
}

} // namespace

std::string toNative(std::string_view path) {
    std::string native = systemSpelling(path);
    // Where the spelling names something, that costs a single status query.
    if (native.empty() || entryThere(native)) {
        return native;
    }
    return resolveCase(path);
}

std::string nameFromNative(std::string_view nativeName) {
    std::string text;
    if (decodeUtf8(nativeName, text)) {
        return text;
    }
    return std::string(nativeName);
}

std::string fromNative(std::string_view nativePath) {
    std::string path;
    path.reserve(nativePath.size());
    std::size_t i = 0;
    while (i <= nativePath.size()) {
        std::size_t end = nativePath.find('/', i);
        if (end == std::string_view::npos) {
            end = nativePath.size();
        }
        path += nameFromNative(nativePath.substr(i, end - i));
        if (end < nativePath.size()) {
            path += '\\';
        }
        i = end + 1;
    }
    return path;
}

std::string executablePath(const char* argv0) {
    std::string bytes(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", bytes.data(), bytes.size());
        if (n < 0) {
            break;
        }
        if (static_cast<std::size_t>(n) < bytes.size()) {
            bytes.resize(static_cast<std::size_t>(n));
            return fromNative(bytes);
        }
        bytes.resize(bytes.size() * 2);
    }
    if (argv0 == nullptr || *argv0 == '\0') {
        return {};
    }
    std::string program(argv0);
    if (program.find('/') == std::string::npos) {
        // Started by name: the first folder of the search path that holds it.
        const char* searchPath = std::getenv("PATH");
        std::string_view folders = searchPath != nullptr ? searchPath : "";
        while (true) {
            const auto colon = folders.find(':');
            std::string folder(folders.substr(0, colon));
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) {
                program = candidate;
                break;
            }
            if (colon == std::string_view::npos) {
                break;
            }
            folders.remove_prefix(colon + 1);
        }
    }
    char* real = ::realpath(program.c_str(), nullptr);
    if (real != nullptr) {
        program = real;
        std::free(real);
    } else if (program.front() != '/') {
        std::error_code ec;
        program = (std::filesystem::current_path(ec) / program).string();
    }
    return fromNative(program);
}

#endif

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
