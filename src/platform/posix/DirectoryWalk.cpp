#include "platform/DirectoryWalk.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/detail/OrderedReads.h"
#include "platform/posix/WalkDirectory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using posix::Directory;
using posix::EntryInDirectory;
using posix::isSystemFileSystem;

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

// Walks the tree on the calling thread and queues its files to the ordered reads.
class Walker {
public:
    Walker(const ContentReader& read, const std::function<void(WalkedFile&)>& visit,
           const WalkOptions& options)
        : error_(options.onError), statEveryEntry_(options.statEveryEntry),
          maxOpenDirectories_(openDirectoryLimit()),
          reads_(read, visit, detail::helperPlan(options.helpers), windowSize(),
                 options.statistics) {
        struct stat root {};
        struct stat devices {};
        if (::stat("/", &root) == 0 && ::stat("/dev", &devices) == 0 &&
            devices.st_dev != root.st_dev) {
            devicesFileSystem_ = devices.st_dev;
            hasDevicesFileSystem_ = true;
        }
    }

    void run(std::string_view directory) {
        std::string start(directory);
        // The listing pattern is the directory plus "\": "" is the root, "C:" that drive's root.
        const std::string native = toNative(start + "\\");
        const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            // A start that does not exist is an empty tree; one that cannot be read is not.
            if (errno != ENOENT && errno != ENOTDIR) {
                report(start, errno);
            }
            return;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || isSystemFileSystem(fd) || isDevices(st)) {
            ::close(fd);
            return;
        }
        noteFoldersAbove(fd);
        walk(std::make_shared<Directory>(fd, st, native, openDirectories_), start);
        finishPending();
    }

private:
    // Every waiting job may hold its directory open: the window stays a small part of the
    // descriptors the process may open, however many small directories the tree has.
    static std::uint64_t windowSize() {
        std::uint64_t size = 256;
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            size = std::min<std::uint64_t>(size, limit.rlim_cur / 8);
        }
        return std::max<std::uint64_t>(size, 1);
    }

    // The directories the walk keeps open at a time, for its path down the tree and the
    // waiting jobs together: another small part of the descriptors, so that depth costs none.
    static int openDirectoryLimit() {
        std::uint64_t limit = 256;
        struct rlimit rl {};
        if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
            limit = std::min<std::uint64_t>(limit, rl.rlim_cur / 4);
        }
        return static_cast<int>(std::max<std::uint64_t>(limit, 4));
    }

    bool isDevices(const struct stat& st) const {
        return hasDevicesFileSystem_ && st.st_dev == devicesFileSystem_;
    }

    void finishPending() { reads_.finishPending(); }

    // A folder that cannot be opened is reported where its files would have come.
    void report(const std::string& path, int code) {
        finishPending();
        if (error_) {
            error_("Cannot open folder " + path + " (" + std::strerror(code) + ")");
        }
    }

    // Gives back the descriptors of the directories above the current one; they are opened
    // again when the walk returns to them.
    void closeAncestors() {
        finishPending();
        for (std::size_t i = 0; i + 1 < ancestors_.size(); ++i) {
            ancestors_[i]->close();
        }
    }

    // Opens the directory again after the walk below it, through the child's "..", or by
    // its path where that leads elsewhere (the child was reached through a link).
    bool reopen(Directory& directory, const Directory& child) {
        if (directory.isOpen()) {
            return true;
        }
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        if (child.isOpen() && directory.reopen(::openat(child.fd(), "..", flags))) {
            return true;
        }
        return directory.reopen(::open(directory.native().c_str(), flags));
    }

    // The folders that hold the start, up to the root: a link to one of them would walk
    // the start again, and everything beside it.
    void noteFoldersAbove(int start) {
        int fd = ::openat(start, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd >= 0) {
            struct stat st {};
            const bool known =
                ::fstat(fd, &st) != 0 ||
                std::any_of(above_.begin(), above_.end(), [&](const std::pair<dev_t, ino_t>& d) {
                    return d.first == st.st_dev && d.second == st.st_ino;
                });
            if (known) {
                break;
            }
            above_.emplace_back(st.st_dev, st.st_ino);
            const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = parent;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    bool isAncestor(const struct stat& st) const {
        return std::any_of(ancestors_.begin(), ancestors_.end(),
                           [&](const Directory* d) {
                               return d->device() == st.st_dev && d->inode() == st.st_ino;
                           }) ||
               std::any_of(above_.begin(), above_.end(), [&](const std::pair<dev_t, ino_t>& d) {
                   return d.first == st.st_dev && d.second == st.st_ino;
               });
    }

    enum class Descent { Walked, NotADirectory, Loop, LostParent };

    // Opens a subdirectory, or the directory a link leads to, and walks it.
    Descent descend(const std::shared_ptr<Directory>& parent, const std::string& parentPath,
                    const char* name, bool link, const std::string& path) {
        if (openDirectories_.load() >= maxOpenDirectories_) {
            finishPending();
            if (openDirectories_.load() >= maxOpenDirectories_) {
                closeAncestors();
            }
        }
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW);
        int fd = ::openat(parent->fd(), name, flags);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            closeAncestors();
            fd = ::openat(parent->fd(), name, flags);
        }
        if (fd < 0) {
            if (link && (errno == ENOTDIR || errno == ENOENT || errno == ELOOP)) {
                return Descent::NotADirectory;
            }
            // A folder that went away since the listing is no longer part of the tree.
            if (errno != ENOENT) {
                report(path, errno);
            }
            return Descent::Walked;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            report(path, errno);
            ::close(fd);
            return Descent::Walked;
        }
        if (isAncestor(st)) {
            ::close(fd);
            return Descent::Loop;
        }
        // Another file system begins here: not one of the kernel's or the devices'.
        if (st.st_dev != parent->device() && (isSystemFileSystem(fd) || isDevices(st))) {
            ::close(fd);
            return Descent::Walked;
        }
        std::string native = parent->native();
        if (native.empty() || native.back() != '/') {
            native += '/';
        }
        native += name;
        const auto child = std::make_shared<Directory>(fd, st, std::move(native), openDirectories_);
        walk(child, path);
        if (!reopen(*parent, *child)) {
            report(parentPath, errno);
            return Descent::LostParent;
        }
        return Descent::Walked;
    }

    struct Entry {
        std::string name;
        unsigned char type;
    };

    // The directory's entries, read whole so that its listing holds no descriptor while
    // the walk is below it.
    // 0 when the listing is complete, else the system's error code.
    static int listAll(const Directory& directory, std::vector<Entry>& entries) {
        const int fd = ::openat(directory.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        DIR* stream = ::fdopendir(fd);
        if (stream == nullptr) {
            const int code = errno;
            ::close(fd);
            return code;
        }
        errno = 0;
        while (const dirent* e = ::readdir(stream)) {
            if (!isDotEntry(e->d_name)) {
                entries.push_back(Entry{e->d_name, e->d_type});
            }
            errno = 0;
        }
        const int code = errno;
        ::closedir(stream);
        return code;
    }

    // The tool's path of an entry of the folder at path.
    static std::string childPath(const std::string& path, const std::string& nativeName) {
        std::string entryPath;
        entryPath.reserve(path.size() + 1 + nativeName.size());
        entryPath += path;
        entryPath += '\\';
        entryPath += nameFromNative(nativeName);
        return entryPath;
    }

    void walk(const std::shared_ptr<Directory>& directory, const std::string& path) {
        std::vector<Entry> entries;
        if (const int code = listAll(*directory, entries); code != 0) {
            report(path, code);
        }
        ancestors_.push_back(directory.get());
        struct Pop {
            std::vector<Directory*>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{ancestors_};
        for (const Entry& e : entries) {
            if (isSaveTemporaryName(e.name)) {
                continue; // a save's file for a while, no part of the tree
            }
            bool isDirectory = e.type == DT_DIR;
            bool link = e.type == DT_LNK;
            bool regular = false;
            std::int64_t size = -1;
            std::int64_t modified = 0;
            // A regular file as listed has its status taken where it is read, so that the
            // walk's own thread makes no call per file.
            const bool statusWhenRead =
                e.type == DT_REG && !statEveryEntry_ && nameableNative(e.name);
            if (!statusWhenRead && (!isDirectory || statEveryEntry_)) {
                // The status as listed: the date stays the listing's when the file goes
                // away before it is read, and a link keeps its own date.
                struct stat st {};
                if (::fstatat(directory->fd(), e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    isDirectory = S_ISDIR(st.st_mode);
                    link = S_ISLNK(st.st_mode);
                    regular = S_ISREG(st.st_mode);
                    size = st.st_size;
                    modified = st.st_mtim.tv_sec;
                } else {
                    continue; // gone before it was looked at: no longer part of the tree
                }
            }
            std::string entryPath = childPath(path, e.name);
            if (!nameableNative(e.name)) {
                publish(directory, e.name, false, false, size, std::move(entryPath), modified,
                        false);
                continue;
            }
            if (isDirectory || link) {
                const Descent descent = descend(directory, path, e.name.c_str(), link, entryPath);
                if (descent == Descent::LostParent) {
                    return;
                }
                if (descent != Descent::NotADirectory && descent != Descent::Loop) {
                    continue;
                }
                // A link to a file, to nothing, or to a folder above: a file of its own.
            }
            publish(directory, e.name, link, regular, size, std::move(entryPath), modified, true,
                    statusWhenRead);
        }
    }

    void publish(const std::shared_ptr<Directory>& directory, std::string_view name, bool link,
                 bool regular, std::int64_t size, std::string path, std::int64_t modified,
                 bool nameable = true, bool statusWhenRead = false) {
        // A file of a few kilobytes is one unit of work, a large one one more per 64 KiB.
        const std::uint64_t work = 1 + (size > 0 ? static_cast<std::uint64_t>(size) >> 16 : 0);
        reads_.queue(
            [&](EntryInDirectory& entry, WalkedFile& file) {
                file.nameable = nameable;
                entry.directory = directory;
                entry.name.assign(name);
                entry.link = link;
                entry.regular = regular;
                entry.size = size;
                entry.statusWhenRead = statusWhenRead;
                file.path = std::move(path);
                file.modified = modified;
            },
            work);
    }

    const std::function<void(const std::string&)> error_;
    const bool statEveryEntry_;
    const int maxOpenDirectories_;
    // Before the reads, whose waiting jobs count themselves out of it when they go.
    std::atomic<int> openDirectories_{0};
    std::vector<Directory*> ancestors_; // the walk's path down the tree, the current one last
    std::vector<std::pair<dev_t, ino_t>> above_; // the folders that hold the start
    dev_t devicesFileSystem_ = 0;
    bool hasDevicesFileSystem_ = false;
    detail::OrderedReads<EntryInDirectory> reads_;
};

} // namespace

void walkFiles(std::string_view directory, const ContentReader& read,
               const std::function<void(WalkedFile&)>& visit, const WalkOptions& options) {
    Walker walker(read, visit, options);
    walker.run(directory);
}

} // namespace platform
