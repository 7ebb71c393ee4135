#include "game/GameFinderSearch.h"
#include "platform/Paths.h"

// Where a Linux home keeps Windows programs: Wine prefixes, and the Steam installations
// whose Proton runs each game in a prefix of its own.
namespace game::detail {

void searchWinePrefix(Search& search, const std::string& prefix) {
    if (!search.usable(prefix)) {
        return;
    }
    const std::string drive = joined(prefix, "drive_c");
    for (const char* place : {"Program Files", "Program Files (x86)", "Games", "GOG Games"}) {
        search.below(joined(drive, place), 2);
    }
}

void searchLinuxPlaces(Search& search) {
    const std::string& home = search.places().home;
    if (const auto prefix = search.variable("WINEPREFIX")) {
        searchWinePrefix(search, *prefix);
    }
    if (home.empty()) {
        return;
    }
    searchWinePrefix(search, joined(home, ".wine"));
    // Lutris installs each game into a prefix of its own under ~/Games; Bottles keeps its
    // bottles in its data folder, the Flatpak one in its sandbox's.
    for (const char* prefixes :
         {"Games", ".local\\share\\lutris\\prefixes", ".local\\share\\bottles\\bottles",
          ".var\\app\\com.usebottles.bottles\\data\\bottles\\bottles"}) {
        const std::string folder = joined(home, prefixes);
        if (platform::directoryExists(folder)) {
            for (const std::string& prefix : search.subfolders(folder)) {
                if (platform::directoryExists(joined(prefix, "drive_c"))) {
                    searchWinePrefix(search, prefix);
                }
            }
        }
    }
    for (const char* root : {".steam\\steam", ".steam\\root", ".local\\share\\Steam",
                             ".var\\app\\com.valvesoftware.Steam\\.local\\share\\Steam",
                             ".var\\app\\com.valvesoftware.Steam\\data\\Steam"}) {
        searchSteam(search, joined(home, root));
    }
}

} // namespace game::detail
