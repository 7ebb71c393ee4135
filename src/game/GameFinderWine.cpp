#include "game/GameFinderSearch.h"

// Where a Linux home keeps Windows programs: Wine prefixes, and the Steam installations
// whose Proton runs each game in a prefix of its own.
namespace game::detail {

void searchWinePrefix(Search& search, const std::string& prefix) {
    const auto there = search.folder(prefix);
    if (!there) {
        return;
    }
    const Search::InPrefix inside(search, *there);
    const auto drive = search.folder(joined(*there, "drive_c"));
    if (!drive) {
        return;
    }
    for (const char* place : {"Program Files", "Program Files (x86)", "Games", "GOG Games"}) {
        search.below(joined(*drive, place), 2);
    }
}

void searchLinuxPlaces(Search& search) {
    if (const auto prefix = search.place("WINEPREFIX")) {
        searchWinePrefix(search, *prefix);
    }
    const std::string& home = search.places().home;
    if (home.empty()) {
        return;
    }
    if (!isAbsolutePath(home)) {
        search.tell("the home folder " + home + ": not an absolute path; passed over");
        return;
    }
    searchWinePrefix(search, joined(home, ".wine"));
    // Lutris installs each game into a prefix of its own under ~/Games; Bottles keeps its
    // bottles in its data folder, the Flatpak one in its sandbox's.
    for (const char* prefixes :
         {"Games", ".local\\share\\lutris\\prefixes", ".local\\share\\bottles\\bottles",
          ".var\\app\\com.usebottles.bottles\\data\\bottles\\bottles"}) {
        for (const std::string& prefix : search.subfolders(joined(home, prefixes))) {
            if (search.lookUp(joined(prefix, "drive_c"))) {
                searchWinePrefix(search, prefix);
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
