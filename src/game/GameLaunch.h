#pragma once

#include "platform/Process.h"

#include <cstddef>
#include <string>
#include <string_view>

// Starting the game: which file runs, what it is told, and what the protocol says.
namespace game {

inline constexpr std::string_view StartingGameText = "    Starting game ...";
inline constexpr std::string_view LoadingLogsStepLine = "    loading logs ...";
inline constexpr std::string_view GameStoppedText = "    game stopped";
inline constexpr std::string_view StoppedWaitingText =
    "    stopped waiting for the game; it runs on, no report is made";
inline constexpr std::string_view GameRunningStatus =
    "The game is running. The report follows when it ends.";
inline constexpr std::string_view ChooseGameFolderStatus =
    "Choose the folder where the game is installed (the folder that holds engine.exe).";
inline constexpr std::string_view StopWaitingQuestion =
    "The game is still running.\r"
    "Stop waiting for it and quit? The game runs on, and no report is made of this run.";
inline constexpr std::string_view StartGameQuestion =
    "The configuration was changed.\r"
    "Do you want to start the game with the changed configuration?";

/// The program that runs Windows programs on other systems, when the configuration names none.
inline constexpr std::string_view DefaultLauncher = "wine";

/// The command line a started program sees: the program, one blank, the parameters.
std::string commandLine(std::string_view program, std::string_view parameters);

/// True for a path that does not depend on the current directory ("C:\x", "\x", "\\host\x").
bool isAbsolutePath(std::string_view path);

/// The file that runs for the program. A program named without a folder is the working
/// directory's own file, never one found by a search elsewhere; a relative working directory
/// is taken against the current directory.
std::string programPath(std::string_view program, std::string_view workingDirectory,
                        std::string_view currentDirectory);

/// The launcher as the configuration names it (empty: the default), made one that does not
/// depend on the current directory, which is the game's: a relative path with a folder part
/// is taken in the tool's folder; a plain name is looked up on the search path.
std::string launcherPath(std::string_view configured, std::string_view toolFolder);

/// "    Error: Launcher for Windows programs not found : <launcher>"
std::string launcherMissingLine(std::string_view launcher);

/// The box when the launcher is not found: what is missing and both ways to mend it.
std::string launcherMissingText(std::string_view launcher, std::string_view configFile);
/// "    Error: Game not found : <program>" and its box.
std::string engineMissingLine(std::string_view program);
std::string engineMissingText(std::string_view program);
/// "    Error: Game could not be started : <program>" and its box.
std::string notStartedLine(std::string_view program);
std::string notStartedText(std::string_view program);

/// The protocol's text of how the game ended: "    game ended with exit code 0", "    game
/// ended by signal 11 (SIGSEGV)", "    game crashed with exception code 0xC0000005", or
/// "    game ended" where the system did not tell.
std::string gameEndedText(const platform::ProcessEnd& end);
/// False only for an end known not to be a normal one: an exit code other than 0, a signal,
/// an exception.
bool endedNormally(const platform::ProcessEnd& end);
/// The report heading's line of a game that did not end normally: "The game did not end
/// normally: it ended by signal 11 (SIGSEGV)."
std::string abnormalEndLine(const platform::ProcessEnd& end);

/// The status bar while the game runs, once its error log is followed:
/// "game running: 12 errors so far, 3 distinct".
std::string runningErrorsStatus(std::size_t errors, std::size_t distinct);

/// The engine.exe directly in a folder picked in the tree; empty for an item without a path,
/// which can hold no game.
std::string engineInFolder(std::string_view folder);

} // namespace game
