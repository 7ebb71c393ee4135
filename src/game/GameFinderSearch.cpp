#include "game/GameFinderSearch.h"

#include "game/GameDirectoryCheck.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <algorithm>

namespace game::detail {

std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    path += name;
    return path;
}

std::string withoutFinalSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

void Search::tell(const std::string& message) const {
    if (note_) {
        note_(message);
    }
}

std::optional<std::string> Search::variable(std::string_view name) const {
    if (!places_.variable) {
        return std::nullopt;
    }
    auto value = places_.variable(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

bool Search::usable(const std::string& folder) const {
    if (platform::directoryExists(folder)) {
        return true;
    }
    const auto entry = platform::findEntry(folder);
    if (entry && entry->isLink) {
        tell(folder + ": a link that leads nowhere");
    }
    return false;
}

Search::Listing Search::list(const std::string& folder) {
    Listing listing;
    if (budget_ == 0 || !usable(folder)) {
        return listing;
    }
    const bool listed = platform::listDirectory(folder, [&](const platform::DirectoryEntry& e) {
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
        tell(folder + ": cannot be read");
    }
    std::sort(listing.folders.begin(), listing.folders.end());
    return listing;
}

void Search::candidate(const std::string& folder) {
    const std::string path = withoutFinalSeparator(folder);
    if (!path.empty() && seen_.insert(platform::lowerCase(path)).second) {
        candidates_.push_back(path);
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
        if (inside.engine) {
            candidate(sub);
            continue;
        }
        for (const std::string& subsub : inside.folders) {
            candidate(subsub);
        }
    }
}

bool Search::firstVisit(const std::string& library) {
    return libraries_.insert(platform::lowerCase(withoutFinalSeparator(library))).second;
}

} // namespace game::detail
