#include "platform/DirectoryWalk.h"

#include "platform/DirectoryListing.h"
#include "platform/FileContentReader.h"
#include "platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "platform/WindowsIo.h"
#else
#include "platform/PosixIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <unistd.h>
#endif

namespace platform {

namespace {

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

#ifdef _WIN32

// The content of the file at its path, for the walk that goes by paths.
void readFileContent(WalkedFile& file, const ContentReader& read) {
    file.content.clear();
    // Sharing only reading makes the open fail while another program holds the file open
    // for writing, so a file in the middle of being written is never read.
    windows::FileHandle h(CreateFileA(toNative(file.path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (h.valid()) {
        detail::HandleContent content(h.get());
        file.content = read(content);
    }
}

// One file after the other, through the portable listing: the form of the walk where the
// system offers nothing faster.
// above: the directories the walk is in, the start first. Windows has no limit on open
// handles that a deep tree could reach, so each level keeps its listing open.
void walkSequentially(const std::string& directory, const ContentReader& read,
                      const std::function<void(WalkedFile&)>& visit, const WalkOptions& options,
                      std::vector<std::string>& above) {
    above.push_back(directory);
    const bool listed = listDirectory(directory, [&](const DirectoryEntry& entry) {
        if (isDotEntry(entry.name)) {
            return;
        }
        std::string path = directory + "\\" + entry.name;
        // A link to a folder is followed unless it leads to one the walk is in.
        const bool intoFolder =
            entry.isDirectory ||
            (entry.isLink && directoryExists(path) &&
             std::none_of(above.begin(), above.end(),
                          [&](const std::string& d) { return sameFile(path, d); }));
        if (intoFolder) {
            walkSequentially(path, read, visit, options, above);
            return;
        }
        WalkedFile file;
        file.path = std::move(path);
        file.modified = entry.modified;
        readFileContent(file, read);
        visit(file);
    });
    if (!listed && options.onError && entryExists(directory)) {
        options.onError("Cannot open folder " + directory + " (error " +
                        std::to_string(GetLastError()) + ")");
    }
    above.pop_back();
}

#endif

#ifndef _WIN32

// A directory whose files are opened through its descriptor. The descriptor stays open
// while the walk is inside the directory or any of its files waits to be read; in a deep
// tree the walk closes those of the directories above and opens them again on its way up.
class Directory {
public:
    Directory(int fd, const struct stat& status, std::string native, std::atomic<int>& open)
        : fd_(fd), device_(status.st_dev), inode_(status.st_ino), native_(std::move(native)),
          open_(open) {
        open_.fetch_add(1);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { close(); }

    int fd() const { return fd_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    const std::string& native() const { return native_; }
    bool isOpen() const { return fd_ >= 0; }

    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
            open_.fetch_sub(1);
        }
    }
    /// Takes a descriptor of this very directory (same device and inode); false, closing
    /// it, for any other.
    bool reopen(int fd) {
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_dev != device_ || st.st_ino != inode_) {
            if (fd >= 0) {
                ::close(fd);
            }
            return false;
        }
        fd_ = fd;
        open_.fetch_add(1);
        return true;
    }

private:
    int fd_;
    dev_t device_;
    ino_t inode_;
    std::string native_; // for opening it again when nothing else leads there
    std::atomic<int>& open_;
};

// File systems of the kernel's own state and of devices: their files are not the game's,
// their sizes are made up and some of them never end.
bool isSystemFileSystem(int fd) {
#ifdef __linux__
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0UL:     // proc
    case 0x62656572UL: // sysfs
    case 0x1cd1UL:     // devpts
    case 0x64626720UL: // debugfs
    case 0x74726163UL: // tracefs
    case 0x73636673UL: // securityfs
    case 0x27e0ebUL:   // cgroup
    case 0x63677270UL: // cgroup2
    case 0xcafe4a11UL: // bpf
    case 0x62656570UL: // configfs
    case 0x6165676cUL: // pstore
    case 0xde5e81e4UL: // efivarfs
    case 0x65735543UL: // fusectl
    case 0x42494e4dUL: // binfmt_misc
    case 0x19800202UL: // mqueue
        return true;
    default:
        return false;
    }
#else
    (void)fd;
    return false;
#endif
}

enum JobState : int { Queued, Claimed, Done };

struct Job {
    std::shared_ptr<Directory> directory;
    std::string name;
    // A link or anything else that is read only if it opens as a regular file; otherwise the
    // status taken while listing tells whether it is one, and its size.
    bool link = false;
    bool regular = false;
    std::int64_t size = -1;
    WalkedFile file;
    std::atomic<int> state{Done};
};

void readJob(Job& job, const ContentReader& read) {
    if (!job.link && !job.regular) {
        job.directory.reset();
        return;
    }
    // Non-blocking, so that a named pipe cannot stall the scan.
    const int fd =
        ::openat(job.directory->fd(), job.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        job.directory.reset();
        return;
    }
    bool readable = job.regular;
    std::int64_t size = job.size;
    if (job.link) {
        struct stat st {};
        readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        size = st.st_size;
    }
    if (readable) {
        detail::DescriptorContent content(fd, size);
        job.file.content = read(content);
    }
    ::close(fd);
    job.directory.reset();
}

// Walks the tree on the calling thread and hands the files to helper threads, which read
// them in any order; the files are visited strictly in the order the walk met them, from a
// window of jobs that the caller empties from its oldest end. When the oldest job is not
// done yet the caller reads a file itself rather than wait.
class Walker {
public:
    Walker(const ContentReader& read, const std::function<void(WalkedFile&)>& visit,
           const WalkOptions& options, int helpers)
        : read_(read), visit_(visit), error_(options.onError),
          statEveryEntry_(options.statEveryEntry), window_(helpers > 0 ? windowSize() : 1),
          maxOpenDirectories_(openDirectoryLimit()), ring_(new Job[window_]) {
        for (int i = 0; i < helpers; ++i) {
            try {
                threads_.emplace_back([this] { helperLoop(); });
            } catch (...) {
                break; // fewer helpers only make the scan slower
            }
        }
        struct stat root {};
        struct stat devices {};
        if (::stat("/", &root) == 0 && ::stat("/dev", &devices) == 0 &&
            devices.st_dev != root.st_dev) {
            devicesFileSystem_ = devices.st_dev;
            hasDevicesFileSystem_ = true;
        }
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    ~Walker() {
        stopping_.store(true);
        wake_.fetch_add(1);
        wake_.notify_all();
        for (auto& t : threads_) {
            t.join();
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

    void finishPending() {
        while (emitted_ < published_.load(std::memory_order_relaxed)) {
            emitOldest();
        }
    }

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

    bool isAncestor(const struct stat& st) const {
        return std::any_of(ancestors_.begin(), ancestors_.end(), [&](const Directory* d) {
            return d->device() == st.st_dev && d->inode() == st.st_ino;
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
            bool isDirectory = e.type == DT_DIR;
            bool link = e.type == DT_LNK;
            bool regular = false;
            std::int64_t size = -1;
            std::int64_t modified = 0;
            if (!isDirectory || statEveryEntry_) {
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
            std::string entryPath;
            entryPath.reserve(path.size() + 1 + e.name.size());
            entryPath += path;
            entryPath += '\\';
            entryPath += nameFromNative(e.name);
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
            publish(directory, e.name, link, regular, size, std::move(entryPath), modified);
        }
    }

    void publish(const std::shared_ptr<Directory>& directory, std::string_view name, bool link,
                 bool regular, std::int64_t size, std::string path, std::int64_t modified) {
        const std::uint64_t index = published_.load(std::memory_order_relaxed);
        if (index - emitted_ >= window_) {
            emitOldest();
        }
        Job& job = slot(index);
        job.directory = directory;
        job.name.assign(name);
        job.link = link;
        job.regular = regular;
        job.size = size;
        job.file.path = std::move(path);
        job.file.content.clear();
        job.file.modified = modified;
        // Releases the fields above to whoever claims the job.
        job.state.store(Queued, std::memory_order_release);
        published_.store(index + 1);
        if (sleeping_.load() > 0) {
            wake_.fetch_add(1);
            wake_.notify_all();
        }
        // Visit what is ready, so lines flow while the walk goes on.
        while (emitted_ < index + 1 &&
               slot(emitted_).state.load(std::memory_order_acquire) == Done) {
            emit(slot(emitted_));
        }
        if (threads_.empty()) {
            emitOldest();
        }
    }

    void emitOldest() {
        Job& job = slot(emitted_);
        for (;;) {
            int state = job.state.load(std::memory_order_acquire);
            if (state == Done) {
                break;
            }
            if (state == Queued) {
                if (job.state.compare_exchange_strong(state, Claimed)) {
                    readJob(job, read_);
                    job.state.store(Done, std::memory_order_release);
                    break;
                }
                continue;
            }
            if (helpOne()) {
                continue;
            }
            waiting_.fetch_add(1);
            if (job.state.load() == Claimed) {
                job.state.wait(Claimed);
            }
            waiting_.fetch_sub(1);
        }
        emit(job);
    }

    void emit(Job& job) {
        ++emitted_;
        job.directory.reset();
        visit_(job.file);
    }

    // Claims the next job nobody has taken and reads it; false when there is none.
    bool helpOne() {
        std::uint64_t index = next_.load();
        while (index < published_.load()) {
            if (next_.compare_exchange_weak(index, index + 1)) {
                Job& job = slot(index);
                int expected = Queued;
                if (job.state.compare_exchange_strong(expected, Claimed)) {
                    readJob(job, read_);
                    finish(job);
                    return true;
                }
                index = next_.load();
            }
        }
        return false;
    }

    void finish(Job& job) {
        job.state.store(Done);
        if (waiting_.load() > 0) {
            job.state.notify_all();
        }
    }

    void helperLoop() {
        for (;;) {
            if (helpOne()) {
                continue;
            }
            const std::uint64_t seen = wake_.load();
            sleeping_.fetch_add(1);
            if (stopping_.load()) {
                sleeping_.fetch_sub(1);
                return;
            }
            if (next_.load() >= published_.load()) {
                wake_.wait(seen);
            }
            sleeping_.fetch_sub(1);
        }
    }

    Job& slot(std::uint64_t index) { return ring_[index % window_]; }

    const ContentReader& read_;
    const std::function<void(WalkedFile&)>& visit_;
    const std::function<void(const std::string&)> error_;
    const bool statEveryEntry_;
    const std::uint64_t window_;
    const int maxOpenDirectories_;
    std::atomic<int> openDirectories_{0};
    std::vector<Directory*> ancestors_; // the walk's path down the tree, the current one last
    dev_t devicesFileSystem_ = 0;
    bool hasDevicesFileSystem_ = false;
    std::unique_ptr<Job[]> ring_;
    std::vector<std::thread> threads_;
    std::uint64_t emitted_ = 0; // the caller's alone
    std::atomic<std::uint64_t> published_{0};
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::uint64_t> wake_{0};
    std::atomic<int> sleeping_{0};
    std::atomic<int> waiting_{0};
    std::atomic<bool> stopping_{false};
};

#endif

} // namespace

void walkFiles(std::string_view directory, const ContentReader& read,
               const std::function<void(WalkedFile&)>& visit, const WalkOptions& options) {
#ifdef _WIN32
    std::vector<std::string> above;
    walkSequentially(std::string(directory), read, visit, options, above);
#else
    int helpers = options.helpers;
    if (helpers < 0) {
        helpers = std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    }
    Walker walker(read, visit, options, helpers);
    walker.run(directory);
#endif
}

} // namespace platform
