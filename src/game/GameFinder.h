#pragma once

#include "platform/Registry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the game is found on this computer without the user's help: only the places where
// games are installed, one or two folder levels deep, never a walk of whole drives. A search
// is bounded in work and in time, so that no place can keep it busy; a place named by a
// relative path (which would follow the current directory) is passed over.
namespace game {

/// The places the search looks at: the system's own, or made-up ones for a test.
struct SearchPlaces {
    /// Look where Windows records installed programs (the registry, Program Files, each
    /// drive's Games folder) instead of in a Linux home folder's Wine prefixes.
    bool windows = false;
    /// The home folder, in the tool's form (Linux).
    std::string home;
    /// An environment variable's value in the tool's form: WINEPREFIX on Linux;
    /// ProgramFiles, ProgramFiles(x86) and ProgramW6432 on Windows.
    std::function<std::optional<std::string>(std::string_view name)> variable;
    /// Windows: the installations recorded by the system.
    const platform::RegistryReader* registry = nullptr;
    /// Windows: the fixed drives ("C:").
    std::vector<std::string> drives;
    /// At most this many folder entries are read, whatever the places hold: every entry of
    /// every folder listed, also to find a name with letter case ignored, and one for each
    /// other question asked of the file system. Folders already read are not read again.
    std::size_t entryBudget = 100000;
    /// The search ends after this long, wherever it is.
    std::chrono::milliseconds timeLimit{1000};
    /// The time the limit is measured by; the steady clock when none is given.
    std::function<std::chrono::steady_clock::time_point()> now;

    /// This computer's places.
    static SearchPlaces system();
};

struct FoundGame {
    /// The game directory in the tool's form, without a final separator.
    std::string directory;
    /// engine.exe's modification time, seconds since 1970 (UTC).
    std::int64_t engineModified = 0;
};

/// Told why a place was passed over: a folder that cannot be read, a link that leads
/// nowhere or out of its Wine prefix, a Steam library list that cannot be read or makes no
/// sense, a library it names by a relative path; and that the search stopped early.
using SearchNote = std::function<void(std::string_view message)>;

struct GameSearch {
    /// The games found, best first.
    std::vector<FoundGame> games;
    /// Why the search ended before it had looked at every place ("it ran for 1 second, the
    /// longest it runs"); empty when it looked everywhere.
    std::string stoppedEarly;
};

/// Every folder of the places that the game directory check accepts, each once: the
/// configured directory first when it holds the game, then by engine.exe's time, newest first.
/// Where the search stops early, the games it found until then.
GameSearch searchForGames(const SearchPlaces& places, std::string_view configured = {},
                          const SearchNote& note = {});
/// The games of searchForGames.
std::vector<FoundGame> findGames(const SearchPlaces& places, std::string_view configured = {},
                                 const SearchNote& note = {});

/// Whether the folder holds engine.exe, engine.ini and program\BuildSettings.h (letter case
/// ignored), as the game directory check wants them.
bool holdsGame(std::string_view folder);

/// The library folders that a Steam libraryfolders.vdf lists (both its old and its current
/// form), with its escapes undone; nothing when the text is no such file.
std::optional<std::vector<std::string>> steamLibraryFolders(std::string_view vdfText);

} // namespace game
