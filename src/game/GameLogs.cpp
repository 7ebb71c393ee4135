/*
 * Words the protocol line that names a loaded log file.
 */
#include "game/GameLogs.h"

namespace game {

std::string logLoadedLine(std::string_view fileName) {
    return "    Log file " + std::string(fileName) + " loaded.";
}

} // namespace game
