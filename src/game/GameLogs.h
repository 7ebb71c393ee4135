#pragma once

#include <array>
#include <string>
#include <string_view>

// The logs that the game writes into its directory while it runs, in the order they are
// loaded.
namespace game {

inline constexpr std::array<std::string_view, 3> GameLogFiles{"error.log", "compile.log",
                                                              "system.log"};

inline constexpr std::string_view LoadingLogsLine = " Loading log files ...";

/// "    Log file <name> loaded."
std::string logLoadedLine(std::string_view fileName);

} // namespace game
