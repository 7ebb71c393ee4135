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

std::vector<FoundGame> findGames(const SearchPlaces& places, std::string_view configured,
                                 const SearchNote& note) {
    detail::Search search(places, note);
    if (places.windows) {
        detail::searchWindowsPlaces(search);
    } else {
        detail::searchLinuxPlaces(search);
    }
    std::vector<FoundGame> found;
    const auto add = [&found](const std::string& folder) {
        for (const FoundGame& game : found) {
            if (platform::sameFile(game.directory, folder)) {
                return;
            }
        }
        const auto engine = platform::findEntry(joined(folder, EngineExecutable));
        found.push_back({folder, engine ? engine->modified : 0});
    };
    std::size_t first = 0;
    if (!configured.empty()) {
        const std::string folder = withoutFinalSeparator(std::string(configured));
        if (holdsGame(folder)) {
            add(folder);
            first = 1;
        }
    }
    for (const std::string& folder : search.candidates()) {
        if (holdsGame(folder)) {
            add(folder);
        }
    }
    std::stable_sort(
        found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
        [](const FoundGame& a, const FoundGame& b) { return a.engineModified > b.engineModified; });
    return found;
}

} // namespace game
