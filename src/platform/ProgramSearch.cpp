/*
 * Finds a program file by name, through the system's search on Windows and by walking PATH
 * elsewhere. An empty result means that nothing was found.
 */
#include "platform/ProgramSearch.h"

#include "platform/Paths.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

std::string findOnPath(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    const std::string wanted(name);
    char buffer[MAX_PATH];
    // ".exe" is added only to a name without an extension. The call returns 0 on failure and the
    // needed size when the buffer is too small, so only a smaller count is a length.
    const DWORD n = ::SearchPathA(nullptr, wanted.c_str(), ".exe", MAX_PATH, buffer, nullptr);
    if (n == 0 || n >= MAX_PATH) {
        return {};
    }
    return std::string(buffer, n);
}

#else

namespace {

bool isExecutableFile(const std::string& nativePath) {
    struct stat st {};
    // Directories carry execute bits too, so the regular-file test is needed beside access.
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(nativePath.c_str(), X_OK) == 0;
}

} // namespace

std::string findOnPath(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    const std::string native = toNative(name);
    // toNative has already turned "\" into "/", so one test finds either separator.
    if (native.find('/') != std::string::npos) {
        return isExecutableFile(native) ? fromNative(native) : std::string();
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    const std::string_view directories(path);
    std::size_t begin = 0;
    while (begin <= directories.size()) {
        // With "/usr/bin:/bin" the entries span 0 to 8 and 9 to 13; begin then becomes 14 and the
        // loop ends.
        std::size_t end = directories.find(':', begin);
        if (end == std::string_view::npos) {
            end = directories.size();
        }
        // An empty entry stands for the current directory, as for the shell.
        const std::string_view entry = directories.substr(begin, end - begin);
        std::string candidate(entry.empty() ? std::string_view(".") : entry);
        candidate += '/';
        candidate += native;
        if (isExecutableFile(candidate)) {
            return fromNative(candidate);
        }
        begin = end + 1;
    }
    return {};
}

#endif

} // namespace platform
