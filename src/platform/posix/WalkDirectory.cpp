#include "platform/posix/WalkDirectory.h"

#include "platform/detail/PosixIo.h"

#include <fcntl.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace platform::posix {

bool Directory::reopen(int fd) {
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

bool EntryInDirectory::read(WalkedFile& file, const ContentReader& readContent) {
    if (statusWhenRead) {
        return readWithStatus(file, readContent);
    }
    if (!link && !regular) {
        directory.reset();
        return true;
    }
    // Non-blocking, so that a named pipe cannot stall the scan.
    const int fd = ::openat(directory->fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        directory.reset();
        return true;
    }
    bool readable = regular;
    std::int64_t known = size;
    if (link) {
        struct stat st {};
        readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        known = st.st_size;
    }
    if (readable) {
        detail::DescriptorContent content(fd, known);
        file.content = readContent(content);
    }
    ::close(fd);
    directory.reset();
    return true;
}

// The status of the file opened, taken before its first byte is read: its date, and the
// size beyond which nothing is read. A file that does not open (no permission, say) keeps
// the date of its name's status and is not read.
bool EntryInDirectory::readWithStatus(WalkedFile& file, const ContentReader& readContent) {
    struct stat st {};
    // Not through a link that took the file's place since the listing: a link's status is
    // its own.
    int fd =
        ::openat(directory->fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0 && ::fstatat(directory->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        directory.reset();
        return false; // gone before it was looked at
    }
    file.modified = st.st_mtim.tv_sec;
    if (fd >= 0) {
        if (S_ISREG(st.st_mode)) {
            detail::DescriptorContent content(fd, st.st_size);
            file.content = readContent(content);
        }
        ::close(fd);
    }
    directory.reset();
    return true;
}

} // namespace platform::posix
