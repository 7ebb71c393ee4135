#include "platform/Shell.h"

#include "platform/Paths.h"
#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

bool isBatchFile(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string extension(name.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension == ".bat" || extension == ".cmd";
}

/// Whether cmd takes the name as one plain file name after "/c": blanks would split it and
/// these characters would start another command, a redirection or a variable.
bool plainCommandName(std::string_view name) {
    return !name.empty() && name.find_first_of(" \t\"&|<>^%()") == std::string_view::npos;
}

void reportAndExit(int fd, int error) {
    // Best effort: the parent treats a closed pipe without a number as success.
    [[maybe_unused]] const auto written = ::write(fd, &error, sizeof error);
    ::_exit(127);
}

/// The grandchild's part: in a session of its own, with no signal blocked, input from
/// /dev/null and none of the tool's files, it becomes the program; what stops it goes
/// to the status pipe. Only async-signal-safe calls.
void runInOwnSession(char* const* argv, const std::string& directory, int statusFd) {
    ::setsid();
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(directory.c_str()) != 0) {
        reportAndExit(statusFd, errno);
    }
    const int input = ::open("/dev/null", O_RDONLY);
    if (input >= 0) {
        ::dup2(input, STDIN_FILENO);
        if (input != STDIN_FILENO) {
            ::close(input);
        }
    }
#ifdef CLOSE_RANGE_CLOEXEC
    // The tool's own files (the protocol log among them) are not the program's business.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    ::execve(argv[0], argv, environ);
    reportAndExit(statusFd, errno);
}

/// Starts the program in its own session and returns once it runs (or failed to start);
/// the intermediate child is reaped here, so the program is no child of the tool's.
bool spawnDetached(const std::vector<std::string>& arguments, const std::string& directory) {
    // Everything the children need is made before forking: between fork and exec a child of
    // a threaded program may only make async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (child == 0) {
        ::close(status[0]);
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                reportAndExit(status[1], errno);
            }
            ::_exit(0);
        }
        runInOwnSession(argv.data(), directory, status[1]);
    }
    ::close(status[1]);
    int childStatus = 0;
    while (::waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a number when exec succeeded (close-on-exec).
    int error = 0;
    ssize_t n;
    do {
        n = ::read(status[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(status[0]);
    return n == 0;
}

} // namespace

bool openWithDefaultAction(const ShellOpen& request) {
    const std::filesystem::path base =
        toNative(request.directory.empty() ? currentDirectory() : request.directory);
    const std::filesystem::path file = base / toNative(request.file);
    const std::string name = file.filename().string();
    std::vector<std::string> arguments;
    if (isBatchFile(name) && plainCommandName(name) && !request.launcher.empty()) {
        const std::string launcher = findOnPath(request.launcher);
        if (!launcher.empty()) {
            arguments = {toNative(launcher), "cmd", "/c", name};
        }
    }
    if (arguments.empty()) {
        const std::string opener = findOnPath("xdg-open");
        if (opener.empty()) {
            return false;
        }
        arguments = {toNative(opener), file.lexically_normal().string()};
    }
    return spawnDetached(arguments, file.parent_path().lexically_normal().string());
}

} // namespace platform
