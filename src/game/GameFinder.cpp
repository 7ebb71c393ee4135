/*
 * Collects folders where the game may be installed and keeps those that pass the game directory
 * check. findGames drives this: a Search goes once through the Windows or the Linux places and
 * gathers candidates, holdsGame then tests them, and the ones that pass are ordered by the time of
 * their engine.exe. Candidates are only guesses until that test. One entry budget and the sets of
 * folders and libraries already met are shared by the whole search. Steam's library lists are cut
 * into tokens and read as nested blocks, which leads to libraries outside Steam's own folder.
 */
#include "game/GameFinder.h"

#include "game/GameDirectoryCheck.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <set>

namespace game {

namespace {

// Adds a separator only where one is needed: "C:" and "C:\" both give "C:\Games" for the name
// "Games". An empty folder gives the bare name.
std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    path += name;
    return path;
}

// Brings the spellings of a folder to one form for comparing: "C:\Games\" becomes "C:\Games". A
// drive's root such as "C:\" keeps its separator, because "C:" alone means the current directory
// on that drive. A lone separator stays too.
std::string withoutFinalSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

// --- libraryfolders.vdf: quoted keys and values, blocks in braces, "//" comments ---------

struct VdfToken {
    enum Kind { Text, Open, Close } kind;
    // Filled for Text only, with the quotes removed and the escapes undone; empty for braces.
    std::string text;
};

// Gives nothing for a string without its closing quote or for any text outside quotes that is not
// a blank, a brace or a comment. Whether the braces match is left to steamLibraryFolders.
std::optional<std::vector<VdfToken>> vdfTokens(std::string_view text) {
    std::vector<VdfToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            // A comment on the last line may have no line break after it; the scan then ends
            // instead of continuing from npos.
            i = i == std::string_view::npos ? text.size() : i;
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? VdfToken::Open : VdfToken::Close, {}});
            ++i;
        } else if (c == '"') {
            std::string value;
            // Starts behind the opening quote and leaves i behind the closing one, so that the
            // outer loop does not take that quote for the start of another string.
            for (++i;; ++i) {
                if (i >= text.size()) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    ++i;
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                    // The character after a backslash is taken as it is, except for n and t:
                    // "D:\\Games" in the file becomes D:\Games, and an escaped quote does not end
                    // the string.
                    value += text[i] == 'n' ? '\n' : text[i] == 't' ? '\t' : text[i];
                } else {
                    value += text[i];
                }
            }
            tokens.push_back({VdfToken::Text, std::move(value)});
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

bool allDigits(std::string_view text) {
    // The test for empty text is needed because all_of is true for an empty range.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- The search ----------------------------------------------------------------------

class Search {
public:
    // Both arguments are kept by reference and must outlive the search.
    Search(const SearchPlaces& places, const SearchNote& note) : places_(places), note_(note) {}

    void run() {
        if (places_.windows) {
            windowsPlaces();
        } else {
            linuxPlaces();
        }
    }

    const std::vector<std::string>& candidates() const noexcept { return candidates_; }

private:
    void tell(const std::string& message) const {
        // The note is optional, and calling an empty std::function would throw.
        if (note_) {
            note_(message);
        }
    }

    // A variable set to an empty value counts as unset, so that callers never build a path from an
    // empty folder name.
    std::optional<std::string> variable(std::string_view name) const {
        if (!places_.variable) {
            return std::nullopt;
        }
        auto value = places_.variable(name);
        if (value && value->empty()) {
            return std::nullopt;
        }
        return value;
    }

    // A place that exists and can be listed; what keeps an existing one out is told.
    bool usable(const std::string& folder) const {
        if (platform::directoryExists(folder)) {
            return true;
        }
        // Reached when no directory can be opened under this name. A place that simply does not
        // exist is passed over in silence, since most computers lack many of them; only a broken
        // link is worth a note.
        const auto entry = platform::findEntry(folder);
        if (entry && entry->isLink) {
            tell(folder + ": a link that leads nowhere");
        }
        return false;
    }

    struct Listing {
        std::vector<std::string> folders;
        /// The folder holds an engine.exe (letter case ignored).
        bool engine = false;
    };

    // The folder's subfolders, within the budget of entries looked at.
    Listing list(const std::string& folder) {
        Listing listing;
        // Once the budget is spent, later folders come back empty without being opened, which lets
        // the search run out quickly without a special exit.
        if (budget_ == 0 || !usable(folder)) {
            return listing;
        }
        const bool listed = platform::listDirectory(folder, [&](const platform::DirectoryEntry& e) {
            // Checked again for each entry, because the budget can run out in the middle of a
            // folder: with 5 left and 8 real entries, the first 5 count and the others are
            // ignored. The "." and ".." entries cost nothing.
            if (budget_ == 0 || e.name == "." || e.name == "..") {
                return;
            }
            --budget_;
            // A link's target is looked at when the folder is: the listing does not follow it.
            if (e.isDirectory || e.isLink) {
                listing.folders.push_back(joined(folder, e.name));
            } else if (platform::lowerCase(e.name) == EngineExecutable) {
                listing.engine = true;
            }
        });
        if (!listed) {
            // Entries delivered before the failure are still used.
            tell(folder + ": cannot be read");
        }
        // The order in which a system lists entries is not fixed. Sorting keeps the order of
        // candidates steady, which also decides between games whose engine.exe has the same time.
        std::sort(listing.folders.begin(), listing.folders.end());
        return listing;
    }

    std::vector<std::string> subfolders(const std::string& folder) { return list(folder).folders; }

    // Adds a folder without looking into it, so this costs no budget. The first spelling found is
    // kept, and a later one that differs only in letter case or a final separator is dropped.
    void candidate(const std::string& folder) {
        const std::string path = withoutFinalSeparator(folder);
        if (!path.empty() && seen_.insert(platform::lowerCase(path)).second) {
            candidates_.push_back(path);
        }
    }

    // The folder's subfolders, and with depth 2 theirs as well.
    void below(const std::string& folder, int depth) {
        // At depth 1 the subfolders become candidates unopened. At depth 2 they are listed first:
        // in "Games\Maker\Zorv", Maker has no engine.exe, so its subfolder Zorv becomes the
        // candidate; if Maker had one, Maker itself would be it and its subfolders would be left
        // out.
        for (const std::string& sub : subfolders(folder)) {
            if (depth == 1) {
                candidate(sub);
                continue;
            }
            // One listing tells a game's folder from a maker's folder that holds games.
            const Listing inside = list(sub);
            if (inside.engine) {
                candidate(sub);
                continue;
            }
            for (const std::string& subsub : inside.folders) {
                candidate(subsub);
            }
        }
    }

    // Looks where installers put programs on the prefix's C: drive. A path that is no directory
    // ends here, so callers may pass guesses.
    void winePrefix(const std::string& prefix) {
        if (!usable(prefix)) {
            return;
        }
        const std::string drive = joined(prefix, "drive_c");
        for (const char* place : {"Program Files", "Program Files (x86)", "Games", "GOG Games"}) {
            below(joined(drive, place), 2);
        }
    }

    void steamRoot(const std::string& root) {
        if (!usable(root)) {
            return;
        }
        // The root is a library itself and comes first, so its games are found even when neither
        // list can be read.
        std::vector<std::string> libraries{root};
        for (const char* list : {"steamapps\\libraryfolders.vdf", "config\\libraryfolders.vdf"}) {
            const std::string vdf = joined(root, list);
            if (!platform::fileExists(vdf)) {
                continue;
            }
            std::string text;
            try {
                text = platform::readFile(vdf);
            } catch (const std::exception& e) {
                tell(vdf + ": cannot be read: " + e.what());
                // A list that fails does not end the work on this root; the other list and the
                // root's own games are still looked at.
                continue;
            }
            const auto folders = steamLibraryFolders(text);
            if (!folders) {
                tell(vdf + ": not a list of Steam libraries; skipped");
                continue;
            }
            for (const std::string& folder : *folders) {
                // On Linux the file holds native paths, while the search works with the tool's
                // form.
                libraries.push_back(places_.windows ? folder : platform::fromNative(folder));
            }
        }
        for (const std::string& library : libraries) {
            const std::string key = platform::lowerCase(withoutFinalSeparator(library));
            // The root is often named in its own list, and both lists may name the same libraries.
            // This skips repeats, which would spend the budget again.
            if (!libraries_.insert(key).second) {
                continue;
            }
            const std::string apps = joined(library, "steamapps");
            // Steam gives a game its own folder directly under "common", so one level is enough.
            below(joined(apps, "common"), 1);
            // Proton's prefixes, one per game.
            if (!places_.windows) {
                // A game installed inside such a prefix, rather than by Steam itself, lies in
                // compatdata\<entry>\pfx\drive_c.
                for (const std::string& game : subfolders(joined(apps, "compatdata"))) {
                    winePrefix(joined(game, "pfx"));
                }
            }
        }
    }

    void linuxPlaces() {
        const std::string& home = places_.home;
        // The prefix that the user chose is searched first, while the budget is still full, and
        // needs no home folder.
        if (const auto prefix = variable("WINEPREFIX")) {
            winePrefix(*prefix);
        }
        if (!home.empty()) {
            winePrefix(joined(home, ".wine"));
            // Lutris installs each game into a prefix of its own under ~/Games; Bottles keeps
            // its bottles in its data folder, the Flatpak one in its sandbox's.
            for (const char* prefixes :
                 {"Games", ".local\\share\\lutris\\prefixes", ".local\\share\\bottles\\bottles",
                  ".var\\app\\com.usebottles.bottles\\data\\bottles\\bottles"}) {
                const std::string folder = joined(home, prefixes);
                if (platform::directoryExists(folder)) {
                    for (const std::string& prefix : subfolders(folder)) {
                        // These folders can hold other things than prefixes; drive_c is what marks
                        // one.
                        if (platform::directoryExists(joined(prefix, "drive_c"))) {
                            winePrefix(prefix);
                        }
                    }
                }
            }
            // Several of these can lead to the same installation through links. Their paths
            // differ, so the sets here do not notice; findGames drops such repeats with sameFile.
            for (const char* root : {".steam\\steam", ".steam\\root", ".local\\share\\Steam",
                                     ".var\\app\\com.valvesoftware.Steam\\.local\\share\\Steam",
                                     ".var\\app\\com.valvesoftware.Steam\\data\\Steam"}) {
                steamRoot(joined(home, root));
            }
        }
    }

    void windowsPlaces() {
        using platform::RegistryRoot;
        using platform::RegistryView;
        const platform::RegistryReader* registry = places_.registry;
        // On 64-bit Windows, 32-bit programs record themselves in a separate part of the registry,
        // so both views are asked.
        constexpr RegistryView views[] = {RegistryView::Bits64, RegistryView::Bits32};
        if (registry != nullptr) {
            const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
            for (const RegistryRoot root :
                 {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
                for (const RegistryView view : views) {
                    for (const std::string& entry : registry->subKeys(root, uninstall, view)) {
                        // The value is read from the same root and view that listed the entry,
                        // since the entry need not exist in the other ones.
                        const auto location =
                            registry->text(root, joined(uninstall, entry), "InstallLocation", view);
                        if (location && !location->empty()) {
                            // The recorded location may be the game's folder or one that contains
                            // it, so both the folder and its direct subfolders are candidates.
                            candidate(*location);
                            below(*location, 1);
                        }
                    }
                }
            }
            // Gathers the paths first, so that the same text found in both views is handled once.
            // Spellings that differ in slashes or letter case remain apart here and are caught by
            // libraries_ in steamRoot.
            std::set<std::string> steam;
            for (const RegistryView view : views) {
                if (auto path = registry->text(RegistryRoot::CurrentUser, "Software\\Valve\\Steam",
                                               "SteamPath", view)) {
                    steam.insert(*path);
                }
                if (auto path = registry->text(RegistryRoot::LocalMachine, "SOFTWARE\\Valve\\Steam",
                                               "InstallPath", view)) {
                    steam.insert(*path);
                }
            }
            for (std::string root : steam) {
                // Steam records its own path with "/".
                std::replace(root.begin(), root.end(), '/', '\\');
                steamRoot(root);
            }
            const std::string gog = "SOFTWARE\\GOG.com\\Games";
            for (const RegistryView view : views) {
                for (const std::string& id :
                     registry->subKeys(RegistryRoot::LocalMachine, gog, view)) {
                    if (auto path = registry->text(RegistryRoot::LocalMachine, joined(gog, id),
                                                   "path", view)) {
                        candidate(*path);
                    }
                }
            }
        }
        // ProgramW6432 names the 64-bit Program Files even for a 32-bit process, where
        // ProgramFiles names the 32-bit one. Where two of them agree, seen_ drops the repeats.
        for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
            if (const auto folder = variable(name)) {
                below(*folder, 1);
            }
        }
        for (const std::string& drive : places_.drives) {
            for (const char* name : {"Games", "GOG Games"}) {
                const std::string folder = joined(drive, name);
                if (platform::directoryExists(folder)) {
                    below(folder, 1);
                }
            }
        }
    }

    const SearchPlaces& places_;
    const SearchNote& note_;
    // Counts down over the whole search, not per place. Its initial value is read through places_,
    // which must therefore stay declared before it.
    std::size_t budget_ = places_.entryBudget;
    std::vector<std::string> candidates_;
    // Lower-case paths of the folders already in candidates_.
    std::set<std::string> seen_;
    // Lower-case paths of the Steam libraries already searched.
    std::set<std::string> libraries_;
};

} // namespace

SearchPlaces SearchPlaces::system() {
    SearchPlaces places;
    places.windows = platform::windowsInstallations();
    places.variable = [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise; hence the copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return platform::fromNative(value);
    };
    if (const auto home = places.variable("HOME")) {
        places.home = *home;
    }
    // The pointer does not own the registry reader.
    places.registry = &platform::systemRegistry();
    places.drives = platform::fixedDrives();
    return places;
}

bool holdsGame(std::string_view folder) {
    return firstMissingGameFile([folder](std::string_view name) {
               return platform::fileExists(joined(folder, name));
           }) == GameCheck::Complete;
}

// The search finishes before any folder is tested. The configured directory is tested separately,
// so it can be found even if it lies outside the places or the budget ran out.
std::vector<FoundGame> findGames(const SearchPlaces& places, std::string_view configured,
                                 const SearchNote& note) {
    Search search(places, note);
    search.run();
    std::vector<FoundGame> found;
    // Compares the folders themselves rather than their names, so one reached through a link or
    // another spelling is not added twice. The earlier path stays, which lets the configured
    // spelling win.
    const auto add = [&found](const std::string& folder) {
        for (const FoundGame& game : found) {
            if (platform::sameFile(game.directory, folder)) {
                return;
            }
        }
        const auto engine = platform::findEntry(joined(folder, EngineExecutable));
        // When the entry cannot be read the time is 0, which places the game behind those with a
        // later date.
        found.push_back({folder, engine ? engine->modified : 0});
    };
    // Number of entries at the front that sorting must leave alone: 1 when the configured
    // directory holds the game, otherwise 0.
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
    // Stable, so games with equal times keep the order in which the search met them.
    std::stable_sort(
        found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
        [](const FoundGame& a, const FoundGame& b) { return a.engineModified > b.engineModified; });
    return found;
}

std::optional<std::vector<std::string>> steamLibraryFolders(std::string_view vdfText) {
    const auto tokens = vdfTokens(vdfText);
    // The smallest valid file is the name, an opening and a closing brace: three tokens, which
    // give an empty list rather than nothing.
    if (!tokens || tokens->size() < 3 || (*tokens)[0].kind != VdfToken::Text ||
        platform::lowerCase((*tokens)[0].text) != "libraryfolders" ||
        (*tokens)[1].kind != VdfToken::Open) {
        return std::nullopt;
    }
    std::vector<std::string> folders;
    int depth = 0;
    // Starts at the opening brace, not at the name, so depth is 1 inside the top block.
    for (std::size_t i = 1; i < tokens->size(); ++i) {
        const VdfToken& token = (*tokens)[i];
        if (token.kind == VdfToken::Open) {
            ++depth;
            continue;
        }
        if (token.kind == VdfToken::Close) {
            if (--depth < 0) {
                return std::nullopt;
            }
            // The top block has closed, so nothing may follow it.
            if (depth == 0 && i + 1 != tokens->size()) {
                return std::nullopt;
            }
            continue;
        }
        // A key: its value follows, a text or a block.
        if (depth == 0 || i + 1 >= tokens->size() || (*tokens)[i + 1].kind == VdfToken::Close) {
            return std::nullopt;
        }
        const VdfToken& value = (*tokens)[i + 1];
        if (value.kind == VdfToken::Open) {
            // Only the key is used up; the next round meets the brace and raises the depth.
            continue;
        }
        const std::string key = platform::lowerCase(token.text);
        // The old form lists the libraries by number right in the top block; the current one
        // gives each library a block with its "path".
        if ((key == "path" && depth >= 2) || (depth == 1 && allDigits(key))) {
            if (!value.text.empty()) {
                folders.push_back(value.text);
            }
        }
        // Steps over the value, which would otherwise be read as the next key.
        ++i;
    }
    if (depth != 0) {
        return std::nullopt;
    }
    return folders;
}

} // namespace game
