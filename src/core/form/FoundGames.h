#pragma once

#include <string>
#include <vector>

/// What a search for the game on this computer found.
struct FoundGames {
    /// The game's folders, best first.
    std::vector<std::string> folders;
    /// Why the search ended before it had looked at every place; empty when it did.
    std::string stoppedEarly;
};
