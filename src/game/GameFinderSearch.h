#pragma once

#include "game/GameFinder.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The parts of the game search that the places share: the budget of folder entries, the
// listing of a place's folders and the folders that may hold the game. Each kind of place
// (Wine prefixes, Steam libraries, what Windows records) has a file of its own.
namespace game::detail {

/// The folder and the name joined by one "\" (none added after a final separator).
std::string joined(std::string_view folder, std::string_view name);
/// The path without its final separators, a drive's root ("C:\") kept as it is.
std::string withoutFinalSeparator(std::string path);

/// One search through the places: what it has looked at, and what it found to check.
class Search {
public:
    Search(const SearchPlaces& places, const SearchNote& note) : places_(places), note_(note) {}

    const SearchPlaces& places() const noexcept { return places_; }
    /// The folders that may hold the game, each once, in the order they were met.
    const std::vector<std::string>& candidates() const noexcept { return candidates_; }

    /// Tells the caller why a place was passed over.
    void tell(const std::string& message) const;
    /// An environment variable's value; none when it is unset or empty.
    std::optional<std::string> variable(std::string_view name) const;
    /// A place that exists and can be listed; what keeps an existing one out is told.
    bool usable(const std::string& folder) const;

    struct Listing {
        std::vector<std::string> folders;
        /// The folder holds an engine.exe (letter case ignored).
        bool engine = false;
    };
    /// The folder's subfolders, within the budget of entries looked at.
    Listing list(const std::string& folder);
    std::vector<std::string> subfolders(const std::string& folder) { return list(folder).folders; }

    /// Takes the folder as one that may hold the game, once.
    void candidate(const std::string& folder);
    /// The folder's subfolders, and with depth 2 theirs as well.
    void below(const std::string& folder, int depth);
    /// True the first time a Steam library (by its path, letter case ignored) is met.
    bool firstVisit(const std::string& library);

private:
    const SearchPlaces& places_;
    const SearchNote& note_;
    std::size_t budget_ = places_.entryBudget;
    std::vector<std::string> candidates_;
    std::set<std::string> seen_;
    std::set<std::string> libraries_;
};

/// A Steam installation's libraries: its own and those its libraryfolders.vdf lists.
void searchSteam(Search& search, const std::string& root);
/// A Wine prefix's drive C: its Program Files, Games and GOG Games, two levels deep.
void searchWinePrefix(Search& search, const std::string& prefix);
/// A Linux home's places: Wine prefixes (WINEPREFIX, ~/.wine, Lutris, Bottles) and Steam.
void searchLinuxPlaces(Search& search);
/// What Windows records about installed programs, Program Files and each drive's Games.
void searchWindowsPlaces(Search& search);

} // namespace game::detail
