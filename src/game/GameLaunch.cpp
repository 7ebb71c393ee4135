/*
 * Works out which file is to run for the game and words the messages for a start that fails. The
 * functions work on text alone and do not look at the disk, so whether a resulting path exists is
 * for the caller to find out. Relative paths are resolved against folders passed in as arguments,
 * not against the process's own current directory.
 */
#include "game/GameLaunch.h"

#include "game/GameDirectoryCheck.h"
#include "platform/PathText.h"

#include <algorithm>

namespace game {

namespace {

using platform::isPathSeparator;
using platform::joinPath;

/// The working directory without the "." folders that name the directory it is in.
std::string_view withoutCurrentFolder(std::string_view directory) {
    // Repeated prefixes go as well: ".\.\game" becomes "game". A name such as "..\game" does not
    // match and stays whole.
    while (directory.starts_with(".\\") || directory.starts_with("./")) {
        directory.remove_prefix(2);
    }
    // An empty result means the current directory itself.
    return directory == "." ? std::string_view() : directory;
}

} // namespace

std::string commandLine(std::string_view program, std::string_view parameters) {
    std::string line(program);
    // The blank is added even when there are no parameters.
    line += ' ';
    line += parameters;
    return line;
}

bool isAbsolutePath(std::string_view path) {
    return (!path.empty() && isPathSeparator(path.front())) || (path.size() >= 2 && path[1] == ':');
}

std::string launcherPath(std::string_view configured, std::string_view toolFolder) {
    if (configured.empty()) {
        return std::string(DefaultLauncher);
    }
    // A plain name such as "wine" must stay without a folder, or the search path would not be
    // used. "bin\wine" has a folder part and is joined to the tool's folder.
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
    // The current directory plays no part once the working directory is absolute.
    if (isAbsolutePath(workingDirectory)) {
        return joinPath(workingDirectory, program);
    }
    // With the current directory "D:\Zorv", a working directory of ".\" gives D:\Zorv\engine.exe
    // for "engine.exe", and ".\game" gives D:\Zorv\game\engine.exe.
    const std::string_view relative = withoutCurrentFolder(workingDirectory);
    const std::string folder =
        relative.empty() ? std::string(currentDirectory) : joinPath(currentDirectory, relative);
    return joinPath(folder, program);
}

std::string launcherMissingLine(std::string_view launcher) {
    return "    Error: Launcher for Windows programs not found : " + std::string(launcher);
}

std::string launcherMissingText(std::string_view launcher, std::string_view configFile) {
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

std::string engineInFolder(std::string_view folder) {
    // Joining to an empty folder would yield a path that names no picked folder, so the empty case
    // is answered first.
    return folder.empty() ? std::string() : joinPath(folder, EngineExecutable);
}

} // namespace game
