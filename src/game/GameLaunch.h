#pragma once

#include <string>
#include <string_view>

// Starting the game: which file runs, what it is told, and what the protocol says.
namespace game {

inline constexpr std::string_view StartingGameText = "    Starting game ...";
inline constexpr std::string_view LoadingLogsStepLine = "    loading logs ...";
inline constexpr std::string_view GameStoppedText = "    game stopped";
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

/// The engine.exe directly in a folder picked in the tree; empty for an item without a path,
/// which can hold no game.
std::string engineInFolder(std::string_view folder);

} // namespace game
