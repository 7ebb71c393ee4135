/*
 * Runs one game search from start to end. It tries the configured folder first, lets the places of
 * Windows or Linux feed candidates into the same Search, and then orders what was found. That
 * Search carries the budget, the clock and the games through these steps, so the configured folder
 * is looked at before the other places can use up a limit.
 */
#include "game/GameFinder.h"

#include "game/GameDirectoryCheck.h"
#include "game/GameFinderSearch.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cstdlib>

namespace game {

using detail::joined;
using detail::withoutFinalSeparator;

SearchPlaces SearchPlaces::system() {
    SearchPlaces places;
    places.windows = platform::windowsInstallations();
    places.variable = [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return platform::fromNative(value);
    };
    // Read through places.variable, which must be set by now: calling an empty std::function
    // throws.
    if (const auto home = places.variable("HOME")) {
        places.home = *home;
    }
    places.registry = &platform::systemRegistry();
    places.drives = platform::fixedDrives();
    return places;
}

bool holdsGame(std::string_view folder) {
    return firstMissingGameFile([folder](std::string_view name) {
               return platform::fileExists(joined(folder, name));
           }) == GameCheck::Complete;
}

GameSearch searchForGames(const SearchPlaces& places, std::string_view configured,
                          const SearchNote& note) {
    detail::Search search(places, note);
    if (!configured.empty()) {
        const std::string folder = withoutFinalSeparator(std::string(configured));
        if (detail::isAbsolutePath(folder)) {
            search.candidate(folder);
        } else if (holdsGame(folder)) {
            // The command line may be given a configuration that names the game relatively.
            const auto engine = platform::findEntry(joined(folder, EngineExecutable));
            // candidate() drops a relative path, so this game is added directly, outside the
            // budget; its time is 0 when the engine's entry is not found.
            search.add({folder, engine ? engine->modified : 0});
        }
    }
    // Either 0 or 1 here. Sorting starts after the configured game, which so stays first even when
    // its engine is the oldest.
    const std::size_t first = search.games().size();
    if (places.windows) {
        detail::searchWindowsPlaces(search);
    } else {
        detail::searchLinuxPlaces(search);
    }
    GameSearch result{search.games(), search.stoppedEarly()};
    // Games with equal times keep the order in which they were met.
    std::stable_sort(
        result.games.begin() + static_cast<std::ptrdiff_t>(first), result.games.end(),
        [](const FoundGame& a, const FoundGame& b) { return a.engineModified > b.engineModified; });
    return result;
}

std::vector<FoundGame> findGames(const SearchPlaces& places, std::string_view configured,
                                 const SearchNote& note) {
    return searchForGames(places, configured, note).games;
}

} // namespace game
