/*
 * Starts another program, watches it until it ends and finds programs on the search path.
 * Process::start splits the command line into words, puts a launcher in front when the target is a
 * Windows program, and hands the argument array to spawn, whose two forms both give a pid or -1.
 * The pid and an optional process descriptor in handles_ then serve hasEnded, which reaps the
 * child and stores its result, and waitForEnd, which loops around hasEnded. release gives both
 * handles up, after which hasEnded answers true.
 */
#include "platform/Process.h"

#include "platform/Paths.h"
#include "platform/detail/ProcessPaths.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

using detail::absoluteNative;

namespace {

/// The command line's words, as a POSIX program receives them.
std::vector<std::string> splitCommandLine(std::string_view line) {
    // Quotes only switch the splitting at blanks off and on and are dropped; there is no escape
    // character, so a backslash stays in the word. The line a "b c"d "" gives three words: a, b cd
    // and an empty one, which survives because a quote alone sets inWord.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

bool isProgramFile(const std::string& native) {
    struct stat st {};
    // Folders usually carry execute bits too, so access alone would let them through.
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(native.c_str(), X_OK) == 0;
}

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    // The descriptor is created close-on-exec; a kernel without it answers ENOSYS.
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

/// The signals that the new program gets with their default handling, whatever the tool
/// set up for itself.
sigset_t defaultSignals() {
    sigset_t set;
    sigemptyset(&set);
    // An ignored signal stays ignored across exec, so the SIGPIPE setting from ignoreBrokenPipes
    // would otherwise pass to the new program.
    for (const int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,
                        SIGALRM, SIGTTIN, SIGTTOU, SIGTSTP}) {
        sigaddset(&set, s);
    }
    return set;
}

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define QUORREL_SPAWN_CHDIR 1
#endif

#ifdef QUORREL_SPAWN_CHDIR
/// glibc reports a failed exec as posix_spawn's result, so a missing or unrunnable
/// program is known at once.
pid_t spawn(const std::string& executable, char* const argv[], const std::string& directory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) {
        // The child changes folder before the exec, so a relative executable would be looked up
        // from there.
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    const sigset_t defaults = defaultSignals();
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags the mask and the default set stored above have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}
#else
/// fork and exec, with a close-on-exec pipe that carries a failed exec's error back.
pid_t spawn(const std::string& executable, char* const argv[], const std::string& directory) {
    int report[2];
    if (::pipe(report) != 0) {
        return -1;
    }
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int error = 0;
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
            error = errno;
        } else {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const sigset_t defaults = defaultSignals();
            for (int s = 1; s < NSIG; ++s) {
                if (sigismember(&defaults, s) == 1) {
                    ::signal(s, SIG_DFL);
                }
            }
            const long last = ::sysconf(_SC_OPEN_MAX);
            for (int fd = 3; fd < (last > 0 ? last : 1024); ++fd) {
                // The write end must outlive this loop to carry an exec error; close-on-exec shuts
                // it when the exec succeeds.
                if (fd != report[1]) {
                    ::close(fd);
                }
            }
            ::execve(executable.c_str(), argv, environ);
            error = errno;
        }
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return -1;
    }
    // The parent's own write end is closed by now, so the read returns 0 once a successful exec
    // has closed the child's copy; a positive count means an error number arrived.
    int error = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n > 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}
#endif

} // namespace

// The file to run comes from request.program, while the command line supplies the arguments from
// argv[0] on. With a launcher named run and the line game.exe -w, the file is the launcher found
// on the path and the words are run, game.exe, -w.
Process Process::start(const ProcessStart& request) {
    Process process;
    std::vector<std::string> words = splitCommandLine(request.commandLine);
    if (words.empty()) {
        words.push_back(fileNamePart(request.program));
    }
    std::string executable = absoluteNative(request.program);
    if (!request.launcher.empty() && isWindowsProgram(request.program)) {
        const std::string launcher = findOnPath(request.launcher);
        if (launcher.empty()) {
            process.failure_ = Failure::LauncherMissing;
            return process;
        }
        executable = toNative(launcher);
        // The launcher's own name as given, in the system's form: a wrapper script finds its
        // installation through it.
        words.insert(words.begin(), toNative(request.launcher));
    }
    // These pointers lead into the strings of words, so they are taken after the last insert,
    // which could move them, and words must live until spawn returns.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = spawn(executable, argv.data(),
                            request.workingDirectory.empty() ? std::string()
                                                             : toNative(request.workingDirectory));
    if (pid < 0) {
        return process;
    }
    process.handles_.pid = pid;
    // A result of -1 is no failure: hasEnded needs the pid alone, and waitForEnd then sleeps
    // between looks.
    process.handles_.pidfd = openPidfd(pid);
    process.failure_ = Failure::None;
    return process;
}

// Asks without blocking and reaps a child that has ended. ended_ keeps the answer because the
// system may reuse a reaped pid, so waitpid must not be asked again. end_ changes only when this
// call did the reaping: exit code 3 is stored as Exited with 3, a death by SIGKILL as Signalled
// with 9.
bool Process::hasEnded() {
    if (ended_ || handles_.pid < 0) {
        return true;
    }
    pid_t r;
    int status = 0;
    do {
        r = ::waitpid(handles_.pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // ECHILD: someone else reaped it (or children are reaped by the system); it is gone.
    ended_ = r == handles_.pid || (r < 0 && errno == ECHILD);
    if (r == handles_.pid && WIFEXITED(status)) {
        end_ = {ProcessEnd::Kind::Exited, static_cast<std::uint32_t>(WEXITSTATUS(status))};
    } else if (r == handles_.pid && WIFSIGNALED(status)) {
        end_ = {ProcessEnd::Kind::Signalled, static_cast<std::uint32_t>(WTERMSIG(status))};
    }
    return ended_;
}

bool Process::waitForEnd(std::chrono::milliseconds timeout) {
    if (hasEnded()) {
        return true;
    }
    using Clock = std::chrono::steady_clock;
    // With a fixed deadline, interrupted polls and short sleeps do not lengthen the wait, since
    // each round works out anew what is left.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return hasEnded();
        }
        if (handles_.pidfd >= 0) {
            // The descriptor becomes readable when the process ends; poll does not collect the
            // status, so hasEnded follows.
            pollfd watched{handles_.pidfd, POLLIN, 0};
            const int n = ::poll(&watched, 1, static_cast<int>(left.count()));
            if (n > 0) {
                return hasEnded();
            }
            // Such an error could come back at once on each round, so the descriptor is dropped
            // and the sleeping branch takes over.
            if (n < 0 && errno != EINTR) {
                ::close(handles_.pidfd);
                handles_.pidfd = -1;
            }
            continue;
        }
        // Without a process descriptor: look now and then, sleeping in between.
        if (hasEnded()) {
            return true;
        }
        const auto step = std::min(left, std::chrono::milliseconds(5));
        timespec pause{0, static_cast<long>(std::chrono::nanoseconds(step).count())};
        ::nanosleep(&pause, nullptr);
    }
}

// Lets go of the program without stopping it. hasEnded reaps a child that is already gone; for a
// running one a detached thread waits, with its own copy of the pid because this object may be
// gone first. A second call finds both handles at -1 and does nothing.
void Process::release() noexcept {
    if (handles_.pidfd >= 0) {
        ::close(handles_.pidfd);
        handles_.pidfd = -1;
    }
    if (handles_.pid >= 0 && !hasEnded()) {
        // Nobody waits for it any more; it is reaped when it ends.
        const pid_t pid = handles_.pid;
        try {
            std::thread([pid] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (...) {
            // Without a thread it stays a zombie until the tool ends.
        }
    }
    handles_.pid = -1;
}

// True for a regular file that starts with MZ, the mark of DOS and Windows executables; a file
// shorter than two bytes fails the length test. The non-blocking open keeps a pipe without a
// writer from stalling the call before fstat rules it out.
bool isWindowsProgram(std::string_view path) {
    const int fd = ::open(toNative(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    char head[2] = {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    return ok && head[0] == 'M' && head[1] == 'Z';
}

void ignoreBrokenPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

std::string findOnPath(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    if (name.find_first_of("\\/") != std::string_view::npos) {
        // Never a path relative to the current directory, which is the game's.
        if (!isPathSeparator(name.front())) {
            return {};
        }
        const std::string native = absoluteNative(name);
        return isProgramFile(native) ? fromNative(native) : std::string();
    }
    const char* variable = std::getenv("PATH");
    std::string searchPath;
    if (variable != nullptr) {
        searchPath = variable;
    } else {
        // confstr counts the closing null, which the last resize cuts off again: a default path of
        // 13 characters is fetched as 14.
        searchPath.resize(::confstr(_CS_PATH, nullptr, 0));
        ::confstr(_CS_PATH, searchPath.data(), searchPath.size());
        searchPath.resize(searchPath.empty() ? 0 : searchPath.size() - 1);
    }
    std::size_t begin = 0;
    // For /usr/bin:/bin, 13 characters long, begin runs through 0, 9 and 14, where the loop stops.
    while (begin <= searchPath.size()) {
        std::size_t end = searchPath.find(':', begin);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        const std::string folder = searchPath.substr(begin, end - begin);
        // An empty or relative entry would depend on the current directory, so it is skipped.
        if (!folder.empty() && folder.front() == '/') {
            const std::string native = folder + "/" + std::string(name);
            if (isProgramFile(native)) {
                return fromNative(native);
            }
        }
        begin = end + 1;
    }
    return {};
}

} // namespace platform
