#pragma once

#include "platform/Registry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the game is found on this computer without the user's help: only the places where
// games are installed, one or two folder levels deep, never a walk of whole drives.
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
    /// At most this many folder entries are looked at, whatever the places hold.
    std::size_t entryBudget = 5000;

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
/// nowhere, a Steam library list that cannot be read or makes no sense.
using SearchNote = std::function<void(std::string_view message)>;

/// Every folder of the places that the game directory check accepts, each once: the
/// configured directory first when it holds the game, then by engine.exe's time, newest first.
std::vector<FoundGame> findGames(const SearchPlaces& places, std::string_view configured = {},
                                 const SearchNote& note = {});

/// Whether the folder holds engine.exe, engine.ini and program\BuildSettings.h (letter case
/// ignored), as the game directory check wants them.
bool holdsGame(std::string_view folder);

/// The library folders that a Steam libraryfolders.vdf lists (both its old and its current
/// form), with its escapes undone; nothing when the text is no such file.
std::optional<std::vector<std::string>> steamLibraryFolders(std::string_view vdfText);

} // namespace game
