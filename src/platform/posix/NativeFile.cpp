#include "platform/detail/NativeFile.h"

#include "platform/Paths.h"
#include "platform/detail/PosixIo.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {

namespace {

class DescriptorFile final : public NativeFile {
    // Reads errno only once the call has run.
    bool noted(bool ok) { return NativeFile::noted(ok, ok ? 0 : errno); }

public:
    explicit DescriptorFile(int fd) : fd_(fd) {}
    bool write(std::string_view bytes) override { return noted(posix::writeAll(fd_.get(), bytes)); }
    bool rewind() override { return noted(::lseek(fd_.get(), 0, SEEK_SET) == 0); }
    bool truncate(std::uint64_t size) override {
        return noted(::ftruncate(fd_.get(), static_cast<off_t>(size)) == 0);
    }
    bool sync() override { return noted(::fsync(fd_.get()) == 0); }
    bool close() override { return noted(fd_.get() < 0 || ::close(fd_.release()) == 0); }
    bool takeUsualPermissions() override {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return noted(::fchmod(fd_.get(), 0666 & ~mask) == 0);
    }
    bool takeIdentityOf(const SaveTarget& target) override {
        return noted(::fchmod(fd_.get(), static_cast<mode_t>(target.mode) & 07777) == 0 &&
                     ::fchown(fd_.get(), static_cast<uid_t>(target.owner),
                              static_cast<gid_t>(target.group)) == 0);
    }
    int descriptor() const { return fd_.get(); }

private:
    posix::FileDescriptor fd_;
};

std::unique_ptr<NativeFile> created(const std::string& native, mode_t mode, bool* nameTaken) {
    if (!posix::folderTakesNewFiles(native)) {
        if (nameTaken != nullptr) {
            *nameTaken = false;
        }
        errno = EACCES;
        return nullptr;
    }
    // O_NOFOLLOW with O_EXCL: a link planted at the name is a taken name, never followed.
    const int fd =
        ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // errno still belongs to the open here. The flag separates a name in use, where another name
    // may work, from other failures.
    if (nameTaken != nullptr) {
        *nameTaken = fd < 0 && errno == EEXIST;
    }
    return fd < 0 ? nullptr : std::make_unique<DescriptorFile>(fd);
}

} // namespace

std::unique_ptr<NativeFile> openForRewrite(const std::string& native) {
    // Non-blocking, so that a pipe put at the name meanwhile cannot stall the open.
    posix::FileDescriptor fd(::open(native.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // The type is read from the open descriptor, not the path, so it describes the very object
    // that would be written.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    return std::make_unique<DescriptorFile>(fd.release());
}

std::unique_ptr<NativeFile> createNewFile(const std::string& native, bool* nameTaken) {
    return created(native, 0600, nameTaken);
}

std::unique_ptr<NativeFile> createNewSharedFile(const std::string& native, bool* nameTaken) {
    // The process umask takes bits away: 0666 under umask 022 gives 0644.
    return created(native, 0666, nameTaken);
}

std::unique_ptr<NativeFile> createHeldTemporary(const std::string& native, bool* nameTaken) {
    std::unique_ptr<NativeFile> file = created(native, 0600, nameTaken);
    if (!file) {
        return nullptr;
    }
    // The lock tells a writer from the remains of a killed one. Taken only after the file
    // was made, it may come too late: a clean-up that removed the file in between leaves
    // it without a name, and another name is tried.
    const int fd = static_cast<DescriptorFile&>(*file).descriptor();
    struct stat st {};
    // A file system without locks (some network ones) still takes the file, unheld.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (!held || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        if (nameTaken != nullptr) {
            *nameTaken = true;
        }
        return nullptr;
    }
    return file;
}

void removeIfUnheld(const std::string& native) {
    posix::FileDescriptor fd(
        ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // A writer holds a lock on its file while it writes it.
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlink(native.c_str());
    }
}

std::optional<SaveTarget> findSaveTarget(std::string_view path) {
    SaveTarget target;
    target.native = toNative(path);
    if (target.native.empty()) {
        return std::nullopt;
    }
    // What a link points at is replaced, not the link itself; a link that leads nowhere is
    // not turned into a file.
    std::error_code ec;
    if (std::filesystem::is_symlink(target.native, ec)) {
        const auto resolved = std::filesystem::canonical(target.native, ec);
        if (ec) {
            return std::nullopt;
        }
        target.native = resolved.string();
    }
    struct stat st {};
    target.exists = ::stat(target.native.c_str(), &st) == 0;
    if (target.exists && (!S_ISREG(st.st_mode) || !posix::hasWriteBit(st.st_mode))) {
        return std::nullopt;
    }
    if (target.exists) {
        target.links = static_cast<std::uint64_t>(st.st_nlink);
        target.mode = static_cast<std::uint32_t>(st.st_mode);
        target.owner = static_cast<std::uint32_t>(st.st_uid);
        target.group = static_cast<std::uint32_t>(st.st_gid);
    }
    target.folderTakesNewFiles = posix::folderTakesNewFiles(target.native);
    return target;
}

bool replaceWithTemporary(const SaveTarget& target, const std::string& temporary) {
    return ::rename(temporary.c_str(), target.native.c_str()) == 0;
}

std::string comparableName(std::string_view name) {
    return std::string(name);
}

Published publishAsNew(NativeFile& /*file*/, const std::string& temporary,
                       const std::string& native, int& errorCode) {
    // Named while still open and held, so that no clean-up takes it away first.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, native.c_str(), RENAME_NOREPLACE) == 0) {
        return Published::Done;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the exclusive rename: a second link is made the same way,
        // and fails just as well on a name that is taken.
        if (::link(temporary.c_str(), native.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return Published::Done;
        }
    }
    if (errno == EEXIST) {
        return Published::Taken;
    }
    errorCode = errno;
    return Published::Failed;
}

std::string systemErrorText(int code) {
    return std::strerror(code);
}

// A name that is already gone counts as removed.
bool removeNativeFile(const std::string& native) {
    return ::unlink(native.c_str()) == 0 || errno == ENOENT;
}

// An unreadable folder gives the same empty list as an empty one.
std::vector<std::string> namesInFolder(const std::string& nativeFolder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// Keeps the slash, so nativeJoin can add a sibling's name: "a/b" gives "a/", "/b" gives "/", and
// "b" gives "".
std::string nativeFolderOf(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

std::string nativeJoin(const std::string& nativeFolder, std::string_view name) {
    if (nativeFolder.empty()) {
        return std::string(name);
    }
    std::string path = nativeFolder;
    if (path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

bool nativeStatus(const std::string& native, std::uint64_t& size, std::int64_t& modified) {
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    // Widened before multiplying, in nanoseconds: 2 s and 5 ns give 2000000005.
    modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Unlike nativeStatus, takes entries of other types too and reports a link's own time, not its
// target's.
bool nativeModified(const std::string& native, std::int64_t& modified) {
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) {
        return false;
    }
    modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::int64_t nativeNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Joins without tidying: "../x" in "/home/u" gives "/home/u/../x". The path stays relative if the
// current directory cannot be read.
std::string nativeAbsolute(const std::string& native) {
    if (!native.empty() && native.front() == '/') {
        return native;
    }
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) {
        return native;
    }
    return nativeJoin(buffer, native);
}

} // namespace platform::detail
