#include "platform/Paths.h"

#include "platform/CodePage.h"
#include "platform/PathText.h"
#include "platform/detail/CurrentDirectory.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The tool's text of a path as the system spells it, without looking anything up: "\" is
// ASCII, so it is "/" in UTF-8 as well.
std::string systemSpelling(std::string_view path) {
    std::string native = utf8Of(path);
    std::replace(native.begin(), native.end(), '\\', '/');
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
        char32_t c = 0;
        const std::size_t length = utf8Sequence(name.substr(i), c);
        if (length == 0) {
            return false;
        }
        text += c > 0xFFFF ? '?' : byteOf(static_cast<char16_t>(c));
        i += length;
    }
    return true;
}

// Uses lstat, so a link whose target is missing still counts as an entry.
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
    // The exact spelling wins over names that differ only in case, which can exist beside it here.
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
        // Both sides are compared as the tool's text, not as native bytes. If several names match,
        // the first in directory order is taken.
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
    // A run of leading separators becomes a single "/". The path must not be empty; toNative
    // returns before calling with an empty one.
    if (isPathSeparator(path.front())) {
        resolved = "/";
        while (i < path.size() && isPathSeparator(path[i])) {
            ++i;
        }
    }
    // Once a component is missing there is no directory left to search, so the rest keeps its
    // plain spelling. With only "/data" present, "\Data\New\a.txt" becomes "/data/New/a.txt".
    bool existing = true;
    while (i < path.size()) {
        std::size_t end = i;
        while (end < path.size() && !isPathSeparator(path[end])) {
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
        // Each separator run shrinks to one slash, and a trailing one is kept. So matchingName
        // receives a directory that is empty or ends in "/".
        if (i < path.size()) {
            resolved += '/';
        }
        while (i < path.size() && isPathSeparator(path[i])) {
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

// A backslash is legal in a native name, but fromNative would leave it looking like a separator,
// and toNative would then turn it into a slash.
bool nameableNative(std::string_view nativePath) {
    return nativePath.find('\\') == std::string_view::npos;
}

std::string fromNative(std::string_view nativePath) {
    std::string path;
    path.reserve(nativePath.size());
    std::size_t i = 0;
    // The bound includes the size, so the piece after a trailing slash is handled too, as an empty
    // name. After the last piece, i passes the size and ends the loop.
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
        // readlink cuts a long target silently, so a full buffer may hold only part of it. The
        // buffer then doubles, 256 to 512 and so on, and the link is read again.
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
            // An empty entry in PATH stands for the current directory. Without a colon, substr
            // takes all that is left.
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
    // realpath resolves links and allocates its result, which must be freed here. If it fails, a
    // relative program is only joined to the current directory.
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

namespace {
// Follows links, so unlike entryThere it fails for a link whose target is missing. An empty path
// is refused before any translation.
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

// Device and inode must both match, since inode numbers repeat across file systems. Two hard links
// to one file compare equal; a missing path equals nothing, not even itself.
bool sameFile(std::string_view a, std::string_view b) {
    struct stat sa {};
    struct stat sb {};
    return statOf(a, sa) && statOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace detail {

// The current directory belongs to the whole process, so this changes what relative paths mean in
// every thread.
bool changeCurrentDirectory(std::string_view path) {
    return !path.empty() && ::chdir(toNative(path).c_str()) == 0;
}

} // namespace detail

std::string currentDirectory() {
    std::error_code ec;
    const auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : fromNative(p.string());
}

// The case-blind search in toNative is only a fallback: "A" and "a" can be two files in one
// folder.
bool namesIgnoreLetterCase() {
    return false;
}

bool filesFormOneTree() {
    return true;
}

std::string shownPath(std::string_view toolPath) {
    std::string shown(toolPath);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

} // namespace platform
