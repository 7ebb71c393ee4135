/*
 * Decides whether a directory holds the game and words the outcome for the protocol. No disk is
 * touched here: the caller's predicate answers for a name relative to the directory. The resulting
 * GameCheck then picks the error lines.
 */
#include "game/GameDirectoryCheck.h"

namespace game {

const std::array<std::string_view, 3>& requiredGameFiles() {
    static constexpr std::array<std::string_view, 3> files{EngineExecutable, EngineIni,
                                                           BuildSettingsHeader};
    return files;
}

// The order decides what is reported: with engine.exe and engine.ini both absent the result is
// NoEngine, and the predicate is not asked about the rest.
GameCheck firstMissingGameFile(const std::function<bool(std::string_view)>& present) {
    if (!present(EngineExecutable)) {
        return GameCheck::NoEngine;
    }
    if (!present(EngineIni)) {
        return GameCheck::NoEngineIni;
    }
    if (!present(BuildSettingsHeader)) {
        return GameCheck::NoBuildSettings;
    }
    return GameCheck::Complete;
}

std::vector<std::string> checkHeadingLines(std::string_view gameDirectory) {
    return {" Set current working directory to :", "    " + std::string(gameDirectory)};
}

std::vector<std::string> missingFileLines(GameCheck result) {
    switch (result) {
    case GameCheck::NoEngine:
        return {"    Error: Zorv engine (engine.exe) not found", "",
                "    Please select the Zorv directory manually",
                "       Menue: File -> Select Zorv directory", ""};
    case GameCheck::NoEngineIni:
        return {"    Error: Zorv congiguration (engine.ini) not found"};
    case GameCheck::NoBuildSettings:
        return {"    Error: Build settings file (BuildSettings.h) not found"};
    // Nothing is missing, so the list stays empty.
    case GameCheck::Complete:
        break;
    }
    return {};
}

} // namespace game
