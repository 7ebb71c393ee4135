#pragma once

#include "game/GameFinder.h"
#include "game/GameFinderPaths.h"
#include "platform/DirectoryListing.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The parts of the game search that the places share: the budget, the clock, the folders
// read so far, and the games found. Each kind of place (Wine prefixes, Steam libraries, what
// Windows records) has a file of its own.
//
// Every name is found through the listing of its folder, which is read once and kept: a
// name is matched with letter case ignored (an exact match first, as the file functions
// match it), and a name in a folder already read costs no further look at the disk. So the
// budget counts what the search really reads, and a thousand places below one folder cost
// one listing of it.
namespace game::detail {

/// One search through the places: what it has read, and what it found.
class Search {
public:
    Search(const SearchPlaces& places, const SearchNote& note);

    const SearchPlaces& places() const noexcept { return places_; }
    /// The games found so far, each once, in the order they were met.
    const std::vector<FoundGame>& games() const noexcept { return games_; }
    /// Why the search stopped before it was done; empty while it goes on.
    const std::string& stoppedEarly() const noexcept { return stopped_; }

    /// Tells the caller why a place was passed over.
    void tell(const std::string& message) const;
    /// Takes the cost of a question to the file system from the budget, and watches the
    /// clock; false once the search has stopped.
    bool spend(std::size_t cost);
    /// An environment variable's value as a place: none when it is unset, empty or relative.
    std::optional<std::string> place(std::string_view variable) const;

    /// What the search knows of an entry.
    struct Entry {
        /// The path, with each name spelt as the file system spells it.
        std::string path;
        bool directory = false;
        bool link = false;
        std::int64_t modified = 0;
    };
    /// The entry the path (an absolute one) names, with letter case ignored.
    std::optional<Entry> lookUp(const std::string& path);
    /// The path as a folder to look into: a directory, or a link that leads to one and may
    /// be followed; its path as spelt on disk. What keeps a link out is told.
    std::optional<std::string> folder(const std::string& path);

    struct Listing {
        /// The subfolders (and links), sorted by name.
        std::vector<std::string> folders;
        /// The folder holds an engine.exe (letter case ignored).
        bool engine = false;
    };
    /// The folder's subfolders; a folder that exists but cannot be read is told, once.
    Listing list(const std::string& folder);
    std::vector<std::string> subfolders(const std::string& folder) { return list(folder).folders; }

    /// Checks the folder for the game, once, and keeps it when it holds it.
    void candidate(const std::string& folder);
    /// The folder's subfolders as candidates, and with depth 2 theirs as well.
    void below(const std::string& folder, int depth);
    /// True the first time a Steam library (by its path, letter case ignored) is met.
    bool firstVisit(const std::string& library);

    /// While it lives, the links met below the prefix are followed only where they stay
    /// inside it, as the hash scan keeps out of the system's folders.
    class InPrefix {
    public:
        InPrefix(Search& search, std::string prefix);
        InPrefix(const InPrefix&) = delete;
        InPrefix& operator=(const InPrefix&) = delete;
        ~InPrefix();

    private:
        Search& search_;
        std::string outer_;
        std::string outerReal_;
    };

    /// The game files the folder holds, as the game directory check wants them.
    std::optional<FoundGame> gameIn(const std::string& folder);
    /// Adds the game unless a game of the same folder was added before.
    void add(FoundGame game);

private:
    /// A folder as the search has read it.
    struct Folder {
        /// The path with each name as the file system spells it.
        std::string path;
        /// A directory, or a link followed to one.
        bool exists = false;
        /// Its entries could be read.
        bool listed = false;
        /// That it cannot be read has been told.
        bool told = false;
        /// In listing order, "." and ".." and names that no path of the tool can name left out.
        std::vector<platform::DirectoryEntry> entries;
        /// Each entry's index by its name in lower case, in listing order within one name.
        std::vector<std::pair<std::string, std::size_t>> byLowerName;
    };

    void stop(std::string reason);
    bool outOfTime();
    Folder& folderAt(const std::string& path);
    /// Reads the folder's entries into it.
    void read(Folder& folder);
    /// True when the folder or a folder above it has been read.
    bool knownAbove(const std::string& path) const;
    /// True when the link leads to a folder that may be entered.
    bool mayFollow(const std::string& link);
    static const platform::DirectoryEntry* match(const Folder& folder, std::string_view name);

    const SearchPlaces& places_;
    const SearchNote& note_;
    std::size_t budget_;
    std::chrono::steady_clock::time_point start_;
    std::string stopped_;
    /// Every folder asked for by its path as asked, but those whose absence a folder read
    /// before tells (they are given as the one missing folder).
    std::unordered_map<std::string, Folder> folders_;
    Folder missing_;
    std::vector<FoundGame> games_;
    std::set<std::string> seen_;
    std::set<std::string> libraries_;
    /// The Wine prefix being searched (its path as spelt on disk), and where it really
    /// lies once a link inside it asked; empty outside a prefix.
    std::string prefix_;
    std::string prefixReal_;
};

/// A Wine prefix's drive C: its Program Files, Games and GOG Games, two levels deep.
void searchWinePrefix(Search& search, const std::string& prefix);
/// A Steam installation's libraries: its own and those its libraryfolders.vdf lists.
void searchSteam(Search& search, const std::string& root);
/// A Linux home's places: Wine prefixes (WINEPREFIX, ~/.wine, Lutris, Bottles) and Steam.
void searchLinuxPlaces(Search& search);
/// What Windows records about installed programs, Program Files and each drive's Games.
void searchWindowsPlaces(Search& search);

} // namespace game::detail
