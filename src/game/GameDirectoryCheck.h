#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What makes a directory the game directory, and what the check tells the user about it.
// Paths are relative to the directory being checked.
namespace game {

inline constexpr std::string_view EngineExecutable = "engine.exe";
inline constexpr std::string_view EngineIni = "engine.ini";
inline constexpr std::string_view BuildSettingsHeader = "program\\BuildSettings.h";

/// The files that the check looks for, in its order.
const std::array<std::string_view, 3>& requiredGameFiles();

enum class GameCheck {
    Complete,
    NoEngine,
    NoEngineIni,
    NoBuildSettings,
};

/// The first required file that is not present, by the predicate (a file, not a
/// directory, of that name).
GameCheck firstMissingGameFile(const std::function<bool(std::string_view)>& present);

/// The protocol lines that open every check.
std::vector<std::string> checkHeadingLines(std::string_view gameDirectory);

/// The protocol lines that end a failed check.
std::vector<std::string> missingFileLines(GameCheck result);

inline constexpr std::string_view EngineIniFoundLine =
    "    OK: Zorv main configuration file (engine.ini) found";
inline constexpr std::string_view BuildSettingsFoundLine =
    "    OK: Build settings file (BuildSettings.h) found";

} // namespace game
