/*
 * Works out which file is to run and words what the user is told about it; it starts no process
 * and looks at no disk. launcherPath and programPath settle the paths by text alone, and
 * commandLine joins program and parameters. The missing and not-started functions come in pairs, a
 * one-line form for the protocol and a longer text for a box. For a finished game, gameEndedText
 * and abnormalEndLine both take their details from howItEnded, so the two agree.
 */
#include "game/GameLaunch.h"

#include "game/GameDirectoryCheck.h"
#include "platform/PathText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace game {

namespace {

using platform::isPathSeparator;
using platform::joinPath;

/// The working directory without the "." folders that name the directory it is in.
std::string_view withoutCurrentFolder(std::string_view directory) {
    // Repeated prefixes go too: ".\.\data" becomes "data", and "./" becomes empty. A leading ".."
    // is kept, as it names another folder. The result is a view into the caller's text and must
    // not outlive it.
    while (directory.starts_with(".\\") || directory.starts_with("./")) {
        directory.remove_prefix(2);
    }
    return directory == "." ? std::string_view() : directory;
}

} // namespace

// The blank is added even when there are no parameters, so "a.exe" alone gives "a.exe ".
std::string commandLine(std::string_view program, std::string_view parameters) {
    std::string line(program);
    line += ' ';
    line += parameters;
    return line;
}

bool isAbsolutePath(std::string_view path) {
    // The size tests come before the characters are read, so empty and one-character paths are
    // handled; an empty path counts as relative.
    return (!path.empty() && isPathSeparator(path.front())) || (path.size() >= 2 && path[1] == ':');
}

std::string launcherPath(std::string_view configured, std::string_view toolFolder) {
    if (configured.empty()) {
        return std::string(DefaultLauncher);
    }
    // A plain name such as "wine" must stay bare, or it would no longer be looked up on the search
    // path. "bin/wine" has a folder part and no root, so it falls through to the tool's folder.
    if (isAbsolutePath(configured) ||
        std::none_of(configured.begin(), configured.end(), isPathSeparator)) {
        return std::string(configured);
    }
    return joinPath(toolFolder, configured);
}

std::string programPath(std::string_view program, std::string_view workingDirectory,
                        std::string_view currentDirectory) {
    if (isAbsolutePath(program)) {
        return std::string(program);
    }
    if (isAbsolutePath(workingDirectory)) {
        return joinPath(workingDirectory, program);
    }
    // With program "engine.exe", working directory ".\game" and current directory "C:\work", this
    // leaves "game", and the file is engine.exe in the game folder under C:\work. An empty or "."
    // working directory means the current directory itself. The result is absolute only if
    // currentDirectory is.
    const std::string_view relative = withoutCurrentFolder(workingDirectory);
    const std::string folder =
        relative.empty() ? std::string(currentDirectory) : joinPath(currentDirectory, relative);
    return joinPath(folder, program);
}

std::string launcherMissingLine(std::string_view launcher) {
    return "    Error: Launcher for Windows programs not found : " + std::string(launcher);
}

std::string launcherMissingText(std::string_view launcher, std::string_view configFile) {
    // Lines are broken with "\r" alone, as in the other box texts; two in a row leave an empty
    // line.
    return "The game was not started: engine.exe is a Windows program, and the program that "
           "runs Windows programs here, \"" +
           std::string(launcher) +
           "\", was not found.\r\r"
           "Install Wine, or name the program that runs Windows programs in the configuration "
           "file\r" +
           std::string(configFile) +
           "\runder [Main] as Launcher=<its path>.\r\r"
           "No report was made: the game's logs are those of an earlier run.";
}

std::string engineMissingLine(std::string_view program) {
    return "    Error: Game not found : " + std::string(program);
}

std::string engineMissingText(std::string_view program) {
    return "The game was not started: there is no\r" + std::string(program) +
           "\r\rChoose the folder where the game is installed with File -> Select Zorv "
           "directory.\r\r"
           "No report was made: the game's logs are those of an earlier run.";
}

std::string notStartedLine(std::string_view program) {
    return "    Error: Game could not be started : " + std::string(program);
}

std::string notStartedText(std::string_view program) {
    return "The game was not started: the system could not run\r" + std::string(program) +
           "\r\rIt is not a program this system can run, or running it was refused (is it "
           "a complete copy of the game, and may you run it?).\r\r"
           "No report was made: the game's logs are those of an earlier run.";
}

namespace {

// The signals that end a program by default, by their numbers on Linux, where the game runs
// through its launcher.
std::string signalName(std::uint32_t number) {
    // Keep the size equal to the number of rows: a larger one would add a row of number 0 with a
    // null name, which a lookup of 0 would then turn into a string.
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 13> names{{
        {1, "SIGHUP"},
        {2, "SIGINT"},
        {3, "SIGQUIT"},
        {4, "SIGILL"},
        {5, "SIGTRAP"},
        {6, "SIGABRT"},
        {7, "SIGBUS"},
        {8, "SIGFPE"},
        {9, "SIGKILL"},
        {11, "SIGSEGV"},
        {13, "SIGPIPE"},
        {14, "SIGALRM"},
        {15, "SIGTERM"},
    }};
    for (const auto& [n, name] : names) {
        if (n == number) {
            return std::string(" (") + name + ")";
        }
    }
    // A number without a row, such as 10, adds nothing, and the text reads "by signal 10". Found
    // names bring their own leading blank.
    return {};
}

// "with exit code 3", "by signal 6 (SIGABRT)", "with exception code 0xC0000005".
std::string howItEnded(const platform::ProcessEnd& end) {
    using Kind = platform::ProcessEnd::Kind;
    switch (end.kind) {
    case Kind::Exited:
        return "with exit code " + std::to_string(end.code);
    case Kind::Signalled:
        return "by signal " + std::to_string(end.code) + signalName(end.code);
    case Kind::Crashed: {
        // Padded to eight digits, so 5 becomes "0x00000005"; a 32-bit code needs 11 bytes with the
        // terminator, which fits.
        std::array<char, 16> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%08X", static_cast<unsigned>(end.code));
        return std::string("with exception code ") + hex.data();
    }
    case Kind::Unknown:
        break;
    }
    return {};
}

} // namespace

std::string gameEndedText(const platform::ProcessEnd& end) {
    using Kind = platform::ProcessEnd::Kind;
    // Handled first because howItEnded returns an empty text for this kind, which would leave a
    // trailing blank.
    if (end.kind == Kind::Unknown) {
        return "    game ended";
    }
    return std::string(end.kind == Kind::Crashed ? "    game crashed " : "    game ended ") +
           howItEnded(end);
}

bool endedNormally(const platform::ProcessEnd& end) {
    using Kind = platform::ProcessEnd::Kind;
    // An end the system did not tell passes as normal; only a known bad one, such as exit code 3,
    // gives false.
    return end.kind == Kind::Unknown || (end.kind == Kind::Exited && end.code == 0);
}

// Meant for an end that endedNormally rejects: with Unknown there is no detail to put before the
// full stop.
std::string abnormalEndLine(const platform::ProcessEnd& end) {
    const bool crashed = end.kind == platform::ProcessEnd::Kind::Crashed;
    return std::string("The game did not end normally: it ") + (crashed ? "crashed " : "ended ") +
           howItEnded(end) + ".";
}

std::string runningErrorsStatus(std::size_t errors, std::size_t distinct) {
    // Only exactly 1 takes the singular, so zero reads "0 errors".
    return "game running: " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
           " so far, " + std::to_string(distinct) + " distinct";
}

std::string engineInFolder(std::string_view folder) {
    // The empty folder is passed on as empty, so a caller can tell "no folder" from a path to
    // test.
    return folder.empty() ? std::string() : joinPath(folder, EngineExecutable);
}

} // namespace game
