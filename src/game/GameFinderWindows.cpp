/*
 * Feeds one Search with the folders where a Windows machine may hold the game. searchWindowsPlaces
 * is the entry: it runs the three registry readers when a registry is given, then turns to
 * environment folders and drives. The helpers return nothing; what they read goes straight into
 * the Search passed through them, which is the only state they share.
 */
#include "game/GameFinderSearch.h"
#include "platform/Registry.h"

#include <algorithm>
#include <set>

// Where Windows records installed programs: the uninstall entries, Steam's and GOG's keys;
// and the folders programs are installed into, Program Files and each drive's Games.
namespace game::detail {

namespace {

using platform::RegistryRoot;
using platform::RegistryView;

// A 32-bit program's keys under HKLM\SOFTWARE are kept apart from 64-bit ones, so reading one view
// alone would miss installations.
constexpr RegistryView views[] = {RegistryView::Bits64, RegistryView::Bits32};

void uninstallEntries(Search& search, const platform::RegistryReader& registry) {
    const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        for (const RegistryView view : views) {
            for (const std::string& entry : registry.subKeys(root, uninstall, view)) {
                // The value is read in the view that listed the entry; the other view may have no
                // such key.
                const auto location =
                    registry.text(root, joined(uninstall, entry), "InstallLocation", view);
                if (location && !location->empty()) {
                    search.candidate(*location);
                    search.below(*location, 1);
                }
            }
        }
    }
}

void steamInstallations(Search& search, const platform::RegistryReader& registry) {
    // Up to four values arrive here, two per view; the set keeps identical texts from being
    // searched twice.
    std::set<std::string> steam;
    for (const RegistryView view : views) {
        if (auto path = registry.text(RegistryRoot::CurrentUser, "Software\\Valve\\Steam",
                                      "SteamPath", view)) {
            steam.insert(*path);
        }
        if (auto path = registry.text(RegistryRoot::LocalMachine, "SOFTWARE\\Valve\\Steam",
                                      "InstallPath", view)) {
            steam.insert(*path);
        }
    }
    // Taken by value, since elements of a set are const and the separators are changed in place.
    for (std::string root : steam) {
        // Steam records its own path with "/".
        std::replace(root.begin(), root.end(), '/', '\\');
        searchSteam(search, root);
    }
}

void gogGames(Search& search, const platform::RegistryReader& registry) {
    const std::string gog = "SOFTWARE\\GOG.com\\Games";
    for (const RegistryView view : views) {
        for (const std::string& id : registry.subKeys(RegistryRoot::LocalMachine, gog, view)) {
            if (auto path =
                    registry.text(RegistryRoot::LocalMachine, joined(gog, id), "path", view)) {
                search.candidate(*path);
            }
        }
    }
}

} // namespace

void searchWindowsPlaces(Search& search) {
    const SearchPlaces& places = search.places();
    if (places.registry != nullptr) {
        uninstallEntries(search, *places.registry);
        steamInstallations(search, *places.registry);
        gogGames(search, *places.registry);
    }
    // In a 32-bit process ProgramFiles names the x86 folder, and ProgramW6432 still gives the
    // 64-bit one.
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        if (const auto folder = search.place(name)) {
            search.below(*folder, 1);
        }
    }
    for (const std::string& drive : places.drives) {
        for (const char* name : {"Games", "GOG Games"}) {
            search.below(joined(drive, name), 1);
        }
    }
}

} // namespace game::detail
