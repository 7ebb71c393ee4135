#include "game/GameLogs.h"

namespace game {

std::string LogLoadedLine(std::string_view fileName) {
    return "    Log file " + std::string(fileName) + " loaded.";
}

} // namespace game
