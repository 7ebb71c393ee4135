#include "platform/DirectoryListing.h"

#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool listDirectory(std::string_view directory,
                   const std::function<void(const DirectoryEntry&)>& visit) {
    const std::string native = toNative(directory);
    DIR* dir = ::opendir(native.empty() ? "." : native.c_str());
    if (dir == nullptr) {
        return false;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        DirectoryEntry entry;
        entry.name = nameFromNative(e->d_name);
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.isLink = S_ISLNK(st.st_mode);
            entry.modified = st.st_mtim.tv_sec;
        } else {
            // Vanished since it was listed: keep what the listing itself knows.
            entry.isDirectory = e->d_type == DT_DIR;
            entry.isLink = e->d_type == DT_LNK;
        }
        visit(entry);
    }
    ::closedir(dir);
    return true;
}

std::optional<DirectoryEntry> findEntry(std::string_view path) {
    struct stat st {};
    const std::string native = toNative(path);
    if (native.empty() || ::lstat(native.c_str(), &st) != 0) {
        return std::nullopt;
    }
    // The name as the file system spells it, which may differ in case from the one asked for.
    const auto slash = native.find_last_of('/');
    return DirectoryEntry{
        nameFromNative(slash == std::string::npos ? native : native.substr(slash + 1)),
        S_ISDIR(st.st_mode), st.st_mtim.tv_sec, S_ISLNK(st.st_mode)};
}

} // namespace platform
