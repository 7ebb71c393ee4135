#pragma once

// Work that could hang (a read that waits for a pipe's writer, a device that never ends)
// runs in a child process, so that a hang fails its test instead of stalling the whole run.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildOutcome {
    /// False when the child was still running at the limit and had to be killed.
    bool ended = false;
    /// The child's exit code; -1 when a signal ended it.
    int exitCode = -1;
};

/// Runs the body in a child process and waits for it at most the limit; a child still
/// running then is killed. The body's result is the exit code; an exception it lets out
/// ends the child with 125 after printing its message. Nothing of the child's outlives it:
/// it ends without running the parent's destructors.
inline ChildOutcome runWithTimeLimit(const std::function<int()>& body,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 125;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "child: unknown exception\n");
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    ChildOutcome outcome;
    if (child < 0) {
        return outcome;
    }
    // Not a measurement: a bound far above what the work needs, that only ends a hang.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            outcome.ended = true;
            outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return outcome;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return outcome;
}

/// Runs a program with its arguments in a child process under the time limit, its standard
/// output and error going to the given files and its standard input reading nothing.
inline ChildOutcome
runProgramWithTimeLimit(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& outFile, const std::string& errFile,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return runWithTimeLimit(
        [&] {
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
                ::dup2(err, 2) < 0) {
                return 126;
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            return 127;
        },
        limit);
}
