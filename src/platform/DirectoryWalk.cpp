#include "platform/DirectoryWalk.h"

#include "platform/DirectoryListing.h"
#include "platform/FileContentReader.h"
#include "platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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
void walkSequentially(const std::string& directory, const ContentReader& read,
                      const std::function<void(WalkedFile&)>& visit) {
    listDirectory(directory, [&](const DirectoryEntry& entry) {
        if (isDotEntry(entry.name)) {
            return;
        }
        std::string path = directory + "\\" + entry.name;
        if (entry.isDirectory) {
            walkSequentially(path, read, visit);
            return;
        }
        WalkedFile file;
        file.path = std::move(path);
        file.modified = entry.modified;
        readFileContent(file, read);
        visit(file);
    });
}

#endif

#ifndef _WIN32

// A directory being listed, and the handle its files are opened through. It stays open
// while the walk is inside it or any of its files waits to be read.
class Directory {
public:
    explicit Directory(DIR* stream) : stream_(stream) {}
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { ::closedir(stream_); }

    DIR* stream() const { return stream_; }
    int fd() const { return ::dirfd(stream_); }

private:
    DIR* stream_;
};

enum JobState : int { Queued, Claimed, Done };

// What the walk knows of an entry. Its status is left to the reader where the listing
// tells files from directories by itself: a file listed as regular gets its status from
// the open file, which spares looking its name up twice.
enum class Listed {
    Known,       // the walk took the entry's status
    RegularFile, // listed as a regular file
    Other,       // a link, a pipe, a device: its own time, and read only if it opens as a file
};

struct Job {
    std::shared_ptr<Directory> directory;
    std::string name;
    Listed listed = Listed::Other;
    // For Listed::Known: whether it is a regular file, and its size.
    bool regular = false;
    std::int64_t size = -1;
    WalkedFile file;
    std::atomic<int> state{Done};
};

void readJob(Job& job, const ContentReader& read) {
    const int directory = job.directory->fd();
    const auto takeEntryTime = [&] {
        struct stat st {};
        if (::fstatat(directory, job.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            job.file.modified = st.st_mtim.tv_sec;
        }
    };
    if (job.listed == Listed::Other) {
        takeEntryTime(); // the link's own time, not its target's
    }
    // Non-blocking, so that a named pipe cannot stall the scan.
    const int fd = ::openat(directory, job.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (job.listed == Listed::RegularFile) {
            takeEntryTime();
        }
        job.directory.reset();
        return;
    }
    bool readable = job.listed == Listed::Known && job.regular;
    std::int64_t size = job.size;
    if (!readable) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            readable = S_ISREG(st.st_mode);
            size = st.st_size;
            if (job.listed == Listed::RegularFile) {
                job.file.modified = st.st_mtim.tv_sec;
            }
        }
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
    Walker(const ContentReader& read, const std::function<void(WalkedFile&)>& visit, int helpers,
           bool statEveryEntry)
        : read_(read), visit_(visit), statEveryEntry_(statEveryEntry),
          window_(helpers > 0 ? windowSize() : 1), ring_(new Job[window_]) {
        for (int i = 0; i < helpers; ++i) {
            try {
                threads_.emplace_back([this] { helperLoop(); });
            } catch (...) {
                break; // fewer helpers only make the scan slower
            }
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
            return;
        }
        DIR* stream = ::fdopendir(fd);
        if (stream == nullptr) {
            ::close(fd);
            return;
        }
        walk(std::make_shared<Directory>(stream), start);
        while (emitted_ < published_.load(std::memory_order_relaxed)) {
            emitOldest();
        }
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

    // Opens a subdirectory; when the process has run out of descriptors, the waiting jobs
    // are finished first, which closes the directories they hold, and it is tried again.
    int openDirectory(const Directory& parent, const char* name) {
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
        int fd = ::openat(parent.fd(), name, flags);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            while (emitted_ < published_.load(std::memory_order_relaxed)) {
                emitOldest();
            }
            fd = ::openat(parent.fd(), name, flags);
        }
        return fd;
    }

    void walk(const std::shared_ptr<Directory>& directory, const std::string& path) {
        while (const dirent* e = ::readdir(directory->stream())) {
            const std::string_view name = e->d_name;
            if (isDotEntry(name)) {
                continue;
            }
            bool isDirectory = e->d_type == DT_DIR;
            Listed listed = e->d_type == DT_REG ? Listed::RegularFile : Listed::Other;
            bool regular = false;
            std::int64_t size = -1;
            std::int64_t modified = 0;
            if (e->d_type == DT_UNKNOWN || statEveryEntry_) {
                // A file system that does not tell kinds apart in its listing.
                struct stat st {};
                if (::fstatat(directory->fd(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    isDirectory = S_ISDIR(st.st_mode);
                    regular = S_ISREG(st.st_mode);
                    size = st.st_size;
                    modified = st.st_mtim.tv_sec;
                }
                listed = Listed::Known;
            }
            std::string entryPath;
            entryPath.reserve(path.size() + 1 + name.size());
            entryPath += path;
            entryPath += '\\';
            entryPath += name;
            if (isDirectory) {
                const int fd = openDirectory(*directory, e->d_name);
                if (fd >= 0) {
                    if (DIR* stream = ::fdopendir(fd)) {
                        walk(std::make_shared<Directory>(stream), entryPath);
                    } else {
                        ::close(fd);
                    }
                }
                continue;
            }
            publish(directory, name, listed, regular, size, std::move(entryPath), modified);
        }
    }

    void publish(const std::shared_ptr<Directory>& directory, std::string_view name, Listed listed,
                 bool regular, std::int64_t size, std::string path, std::int64_t modified) {
        const std::uint64_t index = published_.load(std::memory_order_relaxed);
        if (index - emitted_ >= window_) {
            emitOldest();
        }
        Job& job = slot(index);
        job.directory = directory;
        job.name.assign(name);
        job.listed = listed;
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
    const bool statEveryEntry_;
    const std::uint64_t window_;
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
    (void)options;
    walkSequentially(std::string(directory), read, visit);
#else
    int helpers = options.helpers;
    if (helpers < 0) {
        helpers = std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    }
    Walker walker(read, visit, helpers, options.statEveryEntry);
    walker.run(directory);
#endif
}

} // namespace platform
