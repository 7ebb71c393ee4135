/*
 * Answers questions about folders from listings it reads once and keeps, and turns candidate
 * folders into a list of games. candidate() asks gameIn(), which asks lookUp() for the files;
 * lookUp() takes the parent from folderAt(), which may call lookUp() for that folder in turn, so
 * the two climb the path until they meet a folder already read or the root. Reading is paid for
 * through spend(). Once stopped_ is set, spend() and lookUp() refuse, and the loops of the callers
 * run out without reading more.
 */
#include "game/GameFinderSearch.h"

#include "game/GameDirectoryCheck.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <algorithm>
#include <utility>

namespace game::detail {

namespace {

// 1000 gives "1 second", 2000 "2 seconds", and 1500 stays "1500 ms" rather than being rounded.
std::string secondsText(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 != 0) {
        return std::to_string(limit.count()) + " ms";
    }
    const auto seconds = limit.count() / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

} // namespace

// Both arguments are kept as references and must outlive the search.
Search::Search(const SearchPlaces& places, const SearchNote& note)
    : places_(places), note_(note), budget_(places.entryBudget),
      start_(places.now ? places.now() : std::chrono::steady_clock::now()) {}

void Search::tell(const std::string& message) const {
    if (note_) {
        note_(message);
    }
}

std::optional<std::string> Search::place(std::string_view variable) const {
    if (!places_.variable) {
        return std::nullopt;
    }
    auto value = places_.variable(variable);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    if (!isAbsolutePath(*value)) {
        tell(std::string(variable) + "=" + *value + ": not an absolute path; passed over");
        return std::nullopt;
    }
    return value;
}

// The reason must not be empty, since a non-empty stopped_ is also the mark that the search has
// ended. Both callers get here only while it is empty, so the message is told once.
void Search::stop(std::string reason) {
    stopped_ = std::move(reason);
    tell("the search stopped early: " + stopped_ +
         "; a game in a place not yet looked at is not listed");
}

bool Search::outOfTime() {
    if (!stopped_.empty()) {
        return true;
    }
    const auto now = places_.now ? places_.now() : std::chrono::steady_clock::now();
    // Reaching the limit exactly counts as over, so a limit of 0 stops the search at its first
    // question.
    if (now - start_ >= places_.timeLimit) {
        stop("it ran for " + secondsText(places_.timeLimit) + ", the longest it runs");
        return true;
    }
    return false;
}

bool Search::spend(std::size_t cost) {
    if (outOfTime()) {
        return false;
    }
    // A cost is taken whole or not at all. With a budget of 3, three questions of cost 1 pass and
    // the fourth stops the search.
    if (budget_ < cost) {
        budget_ = 0;
        stop("it looked at " + std::to_string(places_.entryBudget) +
             " folder entries, the most it looks at");
        return false;
    }
    budget_ -= cost;
    return true;
}

void Search::read(Folder& folder) {
    // One unit pays for opening the folder and one more for each entry but "." and "..": ten
    // entries cost 11.
    if (!spend(1)) {
        return;
    }
    std::vector<platform::DirectoryEntry> entries;
    bool within = true;
    const bool listed =
        platform::listDirectory(folder.path, [&](const platform::DirectoryEntry& e) {
            if (!within || e.name == "." || e.name == "..") {
                return;
            }
            // The callback has no way to end the listing, so after a refusal it lets the remaining
            // entries pass unused.
            if (!spend(1)) {
                within = false;
                return;
            }
            // A name that holds a separator would name another entry.
            if (e.name.find_first_of("\\/") == std::string::npos) {
                entries.push_back(e);
            }
        });
    // A listing cut short is dropped whole; kept in part, it would make the unread names look
    // absent.
    if (!within || !listed) {
        return;
    }
    folder.exists = true;
    folder.listed = true;
    folder.byLowerName.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        folder.byLowerName.emplace_back(platform::lowerCase(entries[i].name), i);
    }
    // match() needs this order for its binary search, and the stable sort keeps names that differ
    // only in letter case in listing order.
    std::stable_sort(folder.byLowerName.begin(), folder.byLowerName.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    folder.entries = std::move(entries);
}

const platform::DirectoryEntry* Search::match(const Folder& folder, std::string_view name) {
    const std::string lower = platform::lowerCase(name);
    const auto [first, last] =
        std::equal_range(folder.byLowerName.begin(), folder.byLowerName.end(),
                         std::pair<std::string, std::size_t>(lower, 0),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    if (first == last) {
        return nullptr;
    }
    // With "Games" and "games" both on disk, "games" finds the second by its exact spelling.
    for (auto it = first; it != last; ++it) {
        if (folder.entries[it->second].name == name) {
            return &folder.entries[it->second];
        }
    }
    // The first of the names that differ only in letter case, in listing order.
    return &folder.entries[first->second];
}

// Starts at the parent, so the path itself is not asked about: "\a\b" tries "\a" and then "\". A
// root is its own parent, which is why the loop has to end there.
bool Search::knownAbove(const std::string& path) const {
    std::string folder = path;
    while (!folder.empty() && !isRoot(folder)) {
        folder = parentOf(folder);
        if (folders_.contains(folder)) {
            return true;
        }
    }
    return false;
}

bool Search::mayFollow(const std::string& link) {
    if (!spend(1)) {
        return false;
    }
    if (!platform::directoryExists(link)) {
        // Only a link with nothing behind it is told; one that leads to something other than a
        // folder is turned away silently.
        if (!platform::entryExists(link)) {
            tell(link + ": a link that leads nowhere");
        }
        return false;
    }
    if (prefix_.empty() || !isInside(link, prefix_)) {
        return true;
    }
    if (!spend(1)) {
        return false;
    }
    // Resolved when the first link in the prefix needs it and then kept. If that fails it stays
    // empty, the link is refused, and the next link tries again.
    if (prefixReal_.empty()) {
        prefixReal_ = realPath(prefix_).value_or(std::string());
    }
    const auto target = realPath(link);
    if (prefixReal_.empty() || !target || !isInside(*target, prefixReal_)) {
        tell(link + ": a link that leads out of its Wine prefix; not followed");
        return false;
    }
    return true;
}

// The result stays valid while further folders are added, because an unordered_map does not move
// its elements. The key is the path as asked, while Folder::path holds the spelling on disk.
Search::Folder& Search::folderAt(const std::string& path) {
    if (const auto known = folders_.find(path); known != folders_.end()) {
        return known->second;
    }
    Folder folder;
    folder.path = path;
    if (isRoot(path) || !knownAbove(path)) {
        // Nothing above it has been read: the folder is read as it is named, and only when
        // that fails does its parent tell whether it is there at all. The file functions
        // then look for the name with letter case ignored on their own, which the budget
        // does not see; that happens once per level, since the parent's listing is kept.
        read(folder);
        // A root must not be looked up here: lookUp() would ask folderAt() for the same root,
        // which is not stored yet, and the two would call each other without end.
        if (!folder.listed && !isRoot(path)) {
            const auto entry = lookUp(path);
            folder.exists = entry && (entry->directory || (entry->link && mayFollow(entry->path)));
        }
    } else {
        // With "C:\Games" already read, "C:\Games\A\B" is settled level by level from there, and a
        // missing "A" ends it without another read.
        const auto entry = lookUp(path);
        if (!entry) {
            // Its absence is known from a folder read before: nothing to keep.
            missing_ = Folder{};
            return missing_;
        }
        folder.path = entry->path;
        folder.exists = entry->directory || (entry->link && mayFollow(entry->path));
        if (folder.exists) {
            read(folder);
        }
    }
    // Folders that turned out not to exist are stored too, so asking again does not read the disk
    // again.
    return folders_.emplace(path, std::move(folder)).first->second;
}

std::optional<Search::Entry> Search::lookUp(const std::string& path) {
    const std::string key = normal(path);
    if (outOfTime() || !isAbsolutePath(key)) {
        return std::nullopt;
    }
    // A root has no parent listing to be found in, so its entry is made up from the folder itself,
    // with time 0.
    if (isRoot(key)) {
        const Folder& root = folderAt(key);
        return root.exists ? std::optional<Entry>(Entry{root.path, true, false, 0}) : std::nullopt;
    }
    const Folder& parent = folderAt(parentOf(key));
    if (!parent.exists) {
        return std::nullopt;
    }
    const std::string name = nameOf(key);
    if (!parent.listed) {
        // There, but its entries cannot be read: a name in it may still be reached.
        if (!spend(1)) {
            return std::nullopt;
        }
        const auto entry = platform::findEntry(joined(parent.path, name));
        if (!entry) {
            return std::nullopt;
        }
        return Entry{joined(parent.path, entry->name), entry->isDirectory, entry->isLink,
                     entry->modified};
    }
    const platform::DirectoryEntry* entry = match(parent, name);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Entry{joined(parent.path, entry->name), entry->isDirectory, entry->isLink,
                 entry->modified};
}

std::optional<std::string> Search::folder(const std::string& path) {
    const std::string key = normal(path);
    if (!isAbsolutePath(key)) {
        return std::nullopt;
    }
    // The answer is the folder's spelling on disk, which can differ from the key in letter case.
    const Folder& there = folderAt(key);
    if (!there.exists) {
        return std::nullopt;
    }
    return there.path;
}

Search::Listing Search::list(const std::string& path) {
    Listing listing;
    const std::string key = normal(path);
    if (!isAbsolutePath(key)) {
        return listing;
    }
    Folder& folder = folderAt(key);
    if (!folder.exists) {
        return listing;
    }
    if (!folder.listed) {
        // After a stop, a folder may be unlisted merely because reading was refused, so it is not
        // reported as unreadable.
        if (!folder.told && stopped_.empty()) {
            tell(folder.path + ": cannot be read");
            folder.told = true;
        }
        return listing;
    }
    for (const platform::DirectoryEntry& e : folder.entries) {
        // A link's target is looked at when the folder is: the listing does not follow it.
        if (e.isDirectory || e.isLink) {
            listing.folders.push_back(joined(folder.path, e.name));
        } else if (platform::lowerCase(e.name) == EngineExecutable) {
            listing.engine = true;
        }
    }
    // Sorting makes the order of visits, and so what is found before a limit, independent of the
    // listing order.
    std::sort(listing.folders.begin(), listing.folders.end());
    return listing;
}

std::optional<FoundGame> Search::gameIn(const std::string& folder) {
    FoundGame game{folder, 0};
    const auto present = [&](std::string_view name) {
        // The name may contain a folder, as in "program\BuildSettings.h"; lookUp() then reads that
        // folder as well. An absent name is settled by the listing, and only a match pays for the
        // question whether it is a file.
        const auto entry = lookUp(joined(folder, name));
        // A regular file, or a link to one; a pipe or a device is none.
        if (!entry || entry->directory || !spend(1) || !platform::fileExists(entry->path)) {
            return false;
        }
        if (name == EngineExecutable) {
            game.engineModified = entry->modified;
        }
        return true;
    };
    if (firstMissingGameFile(present) != GameCheck::Complete) {
        return std::nullopt;
    }
    return game;
}

// The first path met for a folder wins, so a configured game added earlier keeps its place when
// the search meets it again.
void Search::add(FoundGame game) {
    for (const FoundGame& known : games_) {
        if (platform::sameFile(known.directory, game.directory)) {
            return;
        }
    }
    games_.push_back(std::move(game));
}

void Search::candidate(const std::string& folder) {
    const std::string path = normal(folder);
    // The path is recorded before it is checked, so a folder without the game is not checked twice
    // either. Relative paths are turned away before they are recorded.
    if (!isAbsolutePath(path) || !seen_.insert(platform::lowerCase(path)).second) {
        return;
    }
    if (auto game = gameIn(path)) {
        add(std::move(*game));
    }
}

void Search::below(const std::string& folder, int depth) {
    for (const std::string& sub : subfolders(folder)) {
        if (depth == 1) {
            candidate(sub);
            continue;
        }
        // One listing tells a game's folder from a maker's folder that holds games.
        const Listing inside = list(sub);
        // With depth 2, "Games\Maker\Title" is reached because "Maker" has no engine of its own.
        // Where a subfolder has one, it is the candidate and its own subfolders are skipped.
        if (inside.engine) {
            candidate(sub);
            continue;
        }
        for (const std::string& subsub : inside.folders) {
            candidate(subsub);
        }
    }
}

// Asking also records the library, so a second call for the same one gives false.
bool Search::firstVisit(const std::string& library) {
    return libraries_.insert(platform::lowerCase(normal(library))).second;
}

// Moves the outer prefix aside before setting the new one. The resolved path is cleared because it
// belonged to the outer prefix and would judge links against the wrong folder.
Search::InPrefix::InPrefix(Search& search, std::string prefix)
    : search_(search), outer_(std::move(search.prefix_)),
      outerReal_(std::move(search.prefixReal_)) {
    search_.prefix_ = std::move(prefix);
    search_.prefixReal_.clear();
}

// Restores the outer prefix, so nested objects must end in reverse order of their creation, as
// local variables do.
Search::InPrefix::~InPrefix() {
    search_.prefix_ = std::move(outer_);
    search_.prefixReal_ = std::move(outerReal_);
}

} // namespace game::detail
