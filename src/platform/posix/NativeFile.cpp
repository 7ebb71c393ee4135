/*
 * Implements file writing, folder listing and time stamps on POSIX calls, over native paths. The
 * create and open functions hand out a descriptor wrapped as a NativeFile, or null on failure.
 * Opening for rewrite keeps the old bytes, so replacing content takes a rewind, the writes and a
 * truncate to the new length. The path helpers work on text alone, except that making a path
 * absolute asks for the current directory.
 */
#include "platform/detail/NativeFile.h"

#include "platform/detail/PosixIo.h"

#include <cerrno>
#include <chrono>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {

namespace {

class DescriptorFile final : public NativeFile {
public:
    explicit DescriptorFile(int fd) : fd_(fd) {}
    bool write(std::string_view bytes) override { return posix::writeAll(fd_.get(), bytes); }
    bool rewind() override { return ::lseek(fd_.get(), 0, SEEK_SET) == 0; }
    bool truncate(std::uint64_t size) override {
        return ::ftruncate(fd_.get(), static_cast<off_t>(size)) == 0;
    }
    bool sync() override { return ::fsync(fd_.get()) == 0; }
    // The descriptor leaves its owner before the close, so the destructor does not close the same
    // number again, even after an error.
    bool close() override { return fd_.get() < 0 || ::close(fd_.release()) == 0; }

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
