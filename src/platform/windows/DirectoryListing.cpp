#include "platform/DirectoryListing.h"

#include "platform/Paths.h"

#include <windows.h>

namespace platform {

namespace {
std::int64_t unixSecondsOf(const FILETIME& ft) {
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return static_cast<std::int64_t>(u.QuadPart / 10000000ULL) - 11644473600LL;
}

// A link or junction to a directory is a link, as a symbolic link is on POSIX, not a
// directory: whoever enters it checks first that it does not point back up.
bool isDirectory(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

DirectoryEntry entryOf(const WIN32_FIND_DATAA& data) {
    return DirectoryEntry{data.cFileName, isDirectory(data.dwFileAttributes),
                          unixSecondsOf(data.ftLastWriteTime),
                          (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
}

class FindHandle {
public:
    explicit FindHandle(HANDLE h) : h_(h) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (valid()) {
            FindClose(h_);
        }
    }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// Short names are not needed; large fetches save calls in big directories.
HANDLE findFirst(const std::string& pattern, WIN32_FIND_DATAA& data) {
    return FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

bool hasWildcards(std::string_view path) {
    return path.find_first_of("*?") != std::string_view::npos;
}
} // namespace

bool listDirectory(std::string_view directory,
                   const std::function<void(const DirectoryEntry&)>& visit) {
    std::string pattern = toNative(directory);
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' &&
        pattern.back() != ':') {
        pattern += '\\';
    }
    pattern += '*';
    WIN32_FIND_DATAA data;
    const FindHandle find(findFirst(pattern, data));
    if (!find.valid()) {
        return false;
    }
    do {
        visit(entryOf(data));
    } while (FindNextFileA(find.get(), &data));
    return true;
}

std::optional<DirectoryEntry> findEntry(std::string_view path) {
    const std::string native = toNative(path);
    if (native.empty()) {
        return std::nullopt;
    }
    WIN32_FIND_DATAA data;
    if (const FindHandle find(findFirst(native, data)); find.valid()) {
        return entryOf(data);
    }
    if (hasWildcards(native)) {
        return std::nullopt;
    }
    // The listing has no entry for a drive's root (which may be a mount point) or a path
    // that ends in a separator; both still name a directory.
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExA(native.c_str(), GetFileExInfoStandard, &attributes)) {
        return std::nullopt;
    }
    return DirectoryEntry{fileNamePart(path),
                          (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                          unixSecondsOf(attributes.ftLastWriteTime)};
}

} // namespace platform
