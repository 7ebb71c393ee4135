// The pieces the repair and its undo share: paths as keys, the table, protected paths,
// the game's files and where the repair writes.
#pragma once

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "repair/Repair.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace repair::detail {

inline constexpr std::string_view ProgramPrefix = "program\\";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

// A path as the player may type it: either separator, no "." at the start, none at the end.
std::string keyOf(std::string_view path);

struct TableEntry {
    std::string checksum;
    bool seen = false;
};

// The table's files below "program", by their lower-cased paths; the first line of a path
// counts.
std::unordered_map<std::string, TableEntry> readTable(std::string_view text,
                                                      std::vector<std::string>& messages);

// Protected paths: the settings file unless it takes part, and what the player named.
class Protection {
public:
    Protection(const std::vector<std::string>& keep, bool includeSettings) {
        if (!includeSettings) {
            keys_.push_back(keyOf(SettingsFile));
        }
        // Only the program tree is ever written: a path without its folder lies below it.
        for (const std::string& path : keep) {
            std::string key = keyOf(path);
            if (key != "program" && !startsWithIgnoringCase(key, ProgramPrefix)) {
                key.insert(0, ProgramPrefix);
            }
            keys_.push_back(std::move(key));
        }
    }
    bool covers(std::string_view key) const {
        return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& k) {
            return !k.empty() &&
                   (key == k || (key.size() > k.size() && key.substr(0, k.size()) == k &&
                                 key[k.size()] == '\\'));
        });
    }

private:
    std::vector<std::string> keys_;
};

enum class GameState { Missing, Read, Unreadable };

GameState readGameFile(const std::string& path, std::string& bytes);

// Where the repair writes: which of the game's folders lead into its script tree, and which
// folders exist, each found out once per repair.
class WritePlaces {
public:
    explicit WritePlaces(std::string game) : game_(std::move(game)) {}

    // Why the repair may not write the game's file (its path relative to the game
    // directory, "program\..."): it, or a folder on its way below "program", is a link,
    // which could lead out of the game's script tree. "" when it may.
    std::string refusal(const std::string& relative) {
        const std::string path = platform::joinPath(game_, relative);
        if (const auto entry = platform::findEntry(path); entry && entry->isLink) {
            return "it is a link, and the repair writes through none";
        }
        const std::string_view folder = platform::folderOf(relative);
        // Each folder below "program", from the top down.
        for (std::size_t end = folder.find('\\');; end = folder.find('\\', end + 1)) {
            const std::string part(folder.substr(0, end));
            if (part.size() > std::string_view("program").size() && checked_.count(part) == 0) {
                const auto entry = platform::findEntry(platform::joinPath(game_, part));
                if (entry && entry->isLink) {
                    return "a folder on its way is a link: " + part;
                }
                checked_.insert(part);
            }
            if (end == std::string_view::npos) {
                break;
            }
        }
        return {};
    }

    // Creates the folder with its parents unless this repair has seen it already.
    bool makeFolder(std::string_view folder) {
        std::string key(folder);
        if (made_.count(key) != 0) {
            return true;
        }
        if (!platform::createDirectories(key)) {
            return false;
        }
        made_.insert(std::move(key));
        return true;
    }

private:
    std::string game_;
    std::unordered_set<std::string> checked_;
    std::unordered_set<std::string> made_;
};

// A line of the backup list: the word, the size and checksum of the bytes, the path.
std::string listLine(std::string_view word, std::string_view bytes, std::string_view path);

std::string_view wordOf(Outcome outcome);

} // namespace repair::detail
