#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// Starting a program and waiting for it. Paths are in the tool's form (see Paths.h).
namespace platform {

/// What to start. The program is named by its full path, so no search of any folder can
/// put another file of the same name in its place.
struct ProcessStart {
    /// The program file.
    std::string program;
    /// The command line the program sees, its own name first ("engine.exe "). On POSIX it is
    /// split at blanks into the argument vector; double quotes keep blanks in one argument.
    std::string commandLine;
    /// The started process's current directory.
    std::string workingDirectory;
    /// Windows: the program's window is shown normally, or hidden.
    bool showWindow = true;
    /// POSIX: the program that runs Windows programs (a file that begins with "MZ"), with
    /// the command line's words as its arguments; a bare name is looked up on PATH.
    std::string launcher;
};

/// How a program ended, as far as the system tells.
struct ProcessEnd {
    enum class Kind {
        Unknown,
        /// It returned or called exit.
        Exited,
        /// POSIX: a signal ended it.
        Signalled,
        /// Windows: an exception it did not handle ended it.
        Crashed,
    };
    Kind kind = Kind::Unknown;
    /// The exit code, the signal's number or the exception code.
    std::uint32_t code = 0;

    bool operator==(const ProcessEnd&) const = default;
};

/// A started program, released when this ends (its handles closed; on POSIX a program
/// that still runs is reaped once it ends, so it never lingers as a zombie).
class Process {
public:
    enum class Failure { None, NotStarted, LauncherMissing };

    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    /// Starts the program with normal priority, the tool's environment and no inherited
    /// handles. The result tells why when nothing was started.
    static Process start(const ProcessStart& request);

    bool started() const noexcept;
    Failure failure() const noexcept { return failure_; }

    /// Blocks until the program has ended or the time is up, without spinning; true when it
    /// has ended.
    bool waitForEnd(std::chrono::milliseconds timeout);
    /// True when the program has ended (or was never started).
    bool hasEnded();
    /// Closes the handles now.
    void release() noexcept;
    /// How the program ended; known once hasEnded() or waitForEnd() has seen its end.
    ProcessEnd end() const noexcept { return end_; }

private:
    /// The system's hold on the started program; a default one holds nothing.
    struct Handles {
#ifdef _WIN32
        void* process = nullptr;
#else
        int pid = -1;
        int pidfd = -1;
#endif
    };

    Failure failure_ = Failure::NotStarted;
    bool ended_ = false;
    ProcessEnd end_;
    Handles handles_;
};

/// Makes a write to a pipe whose reader went away fail as an error, instead of ending the
/// process (a log file that turned out to be such a pipe must not take unsaved work with
/// it). Programs the tool starts get the usual behaviour back.
void ignoreBrokenPipes();

/// True when the file begins with the bytes "MZ", as Windows programs do.
bool isWindowsProgram(std::string_view path);

/// The full path (tool form) of the program of that name found in a folder of the search
/// path, or empty. A name with a folder part is taken as it is when that file is a program
/// and the path is absolute; a relative one is refused, since the current directory (the
/// game's) must never supply the program.
/// Relative folders on the search path are passed over, so that the current directory
/// never supplies the program.
std::string findOnPath(std::string_view name);

} // namespace platform
