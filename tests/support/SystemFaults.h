#pragma once

// Conditions a test cannot arrange as an ordinary process: another user, a full disk.
// POSIX only: Windows has neither a per-process file size limit nor mount namespaces, and
// its tests of these conditions skip.

#include <gtest/gtest.h>

/// Skips the test where it cannot act as another user: without root, and under Wine, which
/// has no second account.
#ifdef _WIN32
#define SKIP_UNLESS_ANOTHER_USER()                                                                 \
    GTEST_SKIP() << "acting as another user needs a second account, which Wine does not have"
#else
#define SKIP_UNLESS_ANOTHER_USER()                                                                 \
    if (::geteuid() == 0) {                                                                        \
    } else                                                                                         \
        GTEST_SKIP() << "needs root to act as another user"
#endif

#ifndef _WIN32

#include <csignal>
#include <functional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/// Runs the check in a child process that has become the unprivileged user "nobody" and
/// gives its result; false too when the child could not become that user. Needs root.
inline bool runAsNobody(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

/// Runs the check as a user whom permissions hold for, and gives its result: as "nobody" in
/// a child process where this one is root (as CI runs), for whom they do not, else right
/// here. What the check reads must be open to others: TempDir's own folder is not until the
/// test opens it (chmod 0755). The check reports through its result, since a child's
/// failed expectations would not reach the test.
inline bool runWithoutRootsRights(const std::function<bool()>& check) {
    return ::geteuid() == 0 ? runAsNobody(check) : check();
}

/// Lets writes past the size fail as they do on a full disk, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit low = saved_;
        low.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &low);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    void (*previous_)(int);
    struct rlimit saved_ {};
};

/// Mounts a tiny file system on the directory in a mount namespace of this process's own,
/// so that nothing stays mounted when the process ends. False where that is not allowed.
inline bool mountTinyFilesystem(const std::string& directory, const std::string& size) {
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 &&
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ownNamespace &&
           ::mount("tmpfs", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

#endif
