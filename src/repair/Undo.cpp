/*
 * Takes a repair back with the help of the list in its backup folder. undoRepair parses the list
 * line by line, checks each path and hands it to undoFile, which compares the game's file with the
 * recorded size and checksum before it changes anything. Files altered since the repair are left
 * alone and reported. Counts, messages and result lines gather in one UndoResult, which
 * undoSummary puts into words; lastBackupFolder finds a backup to undo.
 */
#include "repair/Repair.h"

#include "hashes/FileChecksum.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/RepairParts.h"
#include "repair/Source.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace repair {

namespace {

using namespace detail;

// Cuts the text before the next tab off the front of rest. Without a tab the whole remainder is
// the field and rest becomes empty, so a line with too few fields ends in empty ones instead of
// failing.
std::string_view nextField(std::string_view& rest) {
    const std::size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return field;
}

// A path of the backup list that stays below the game's program folder.
bool safeRelative(std::string relative) {
    // refusedNameReason expects "/" and refuses any backslash, so the separators are turned first:
    // "program\..\x" becomes "program/../x" and is refused for its "..".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return refusedNameReason(relative).empty();
}

// The two roots that a list entry's relative path is joined to: one for the saved copy, one for
// the live file.
struct UndoPlaces {
    std::string folder; // the backup
    std::string game;
};

using UndoLines = std::vector<std::pair<std::string, std::string>>; // path, word

// Puts back, or removes, one file of the backup list where it is still as the repair wrote
// it (its size and checksum).
void undoFile(const UndoPlaces& places, std::string_view word, std::uint64_t size,
              std::string_view checksum, const std::string& relative, UndoResult& result,
              UndoLines& lines) {
    // The key only names the file in the result lines; both paths on disk use the list's own
    // spelling.
    const std::string key = keyOf(relative);
    const std::string gamePath = platform::joinPath(places.game, relative);
    std::string current;
    const GameState state = readGameFile(gamePath, current);
    // The size is compared first, so a checksum is computed only for a file of the right length.
    const bool asWritten = state == GameState::Read && current.size() == size &&
                           hashes::checksumText(current) == checksum;
    if (word == "added") {
        if (state == GameState::Missing) {
            return; // the repair stopped before it, or it is gone already
        }
        std::error_code ec;
        // The short circuit keeps a changed file from being removed. With ec a failed removal
        // returns false instead of throwing, and asWritten then selects the message.
        if (asWritten && std::filesystem::remove(platform::toNative(gamePath), ec)) {
            ++result.removed;
            lines.emplace_back(key, "removed");
        } else {
            ++result.left;
            lines.emplace_back(key, "left");
            result.messages.push_back(
                asWritten ? "cannot remove " + gamePath
                          : "left as it is, since it changed after the repair: " + gamePath);
        }
        return;
    }
    std::string old;
    const std::string saved = platform::joinPath(places.folder, relative);
    // The saved copy is read whole before the game's file is touched, so an unreadable backup
    // leaves the game as it was.
    if (platform::readWholeFile(saved, old) != platform::ReadResult::Read) {
        ++result.left;
        lines.emplace_back(key, "left");
        result.messages.push_back("the backup cannot be read: " + saved);
        return;
    }
    // Must come before the asWritten test: a file that already has its old content does not match
    // the repair's checksum and would be reported as changed. This also lets an undo be run a
    // second time.
    if (state == GameState::Read && current == old) {
        ++result.putBack; // never written, or put back already
        lines.emplace_back(key, "put-back");
        return;
    }
    // A missing file passes on to be written again, since there is no later change to lose; any
    // other state that is not as the repair wrote it stops here.
    if (!asWritten && state != GameState::Missing) {
        ++result.left;
        lines.emplace_back(key, "left");
        result.messages.push_back("left as it is, since it changed after the repair: " + gamePath);
        return;
    }
    // The file's folder may have gone along with it.
    if (state == GameState::Missing) {
        platform::createDirectories(std::string(platform::folderOf(gamePath)));
    }
    if (platform::writeWholeFile(gamePath, old) == platform::WriteResult::Written) {
        ++result.putBack;
        lines.emplace_back(key, "put-back");
    } else {
        ++result.left;
        lines.emplace_back(key, "left");
        result.messages.push_back(platform::cannotCreateText(gamePath));
    }
}

} // namespace

// Sets error only when the backup folder or its list cannot be read. Bad lines and files left
// alone add messages, and the remaining lines are still worked through.
UndoResult undoRepair(std::string_view game, std::string_view backupFolder) {
    UndoResult result;
    const std::string folder(platform::withoutTrailingSeparators(backupFolder));
    const std::string list = platform::joinPath(folder, BackupListName);
    std::string text;
    if (!platform::directoryExists(folder) ||
        platform::readWholeFile(list, text) != platform::ReadResult::Read) {
        result.error = true;
        result.messages.push_back("no repair's backup: " + list + " cannot be read");
        return result;
    }
    const std::string gameDir(platform::withoutTrailingSeparators(game));
    UndoLines lines;
    const UndoPlaces places{folder, gameDir};
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view rest = std::string_view(text).substr(begin, end - begin);
        begin = end + 1;
        // A list with CR LF line ends would otherwise carry the CR into the path, the last field.
        if (!rest.empty() && rest.back() == '\r') {
            rest.remove_suffix(1);
        }
        if (rest.empty()) {
            continue;
        }
        const std::string_view word = nextField(rest);
        const std::string_view sizeText = nextField(rest);
        const std::string_view checksum = nextField(rest);
        // The path is whatever follows the third tab, for example "replaced", "120", a checksum,
        // then "program\a.txt".
        const std::string relative(rest);
        std::uint64_t size = 0;
        const bool sized =
            std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size).ec ==
            std::errc();
        // Both path tests are needed: the prefix alone would let "program\..\x" through, and
        // safeRelative alone would accept a path outside the program folder. An empty or
        // overflowing size fails as well.
        if ((word != "replaced" && word != "added") || !sized ||
            !startsWithIgnoringCase(keyOf(relative), ProgramPrefix) || !safeRelative(relative)) {
            result.messages.push_back("the backup list has a line that is none of a repair: " +
                                      std::string(word) + " " + relative);
            continue;
        }
        undoFile(places, word, size, checksum, relative, result, lines);
    }
    // Result lines come out in path order, whatever the order of the list.
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return platform::compareText(a.first, b.first) < 0;
    });
    for (const auto& [path, word] : lines) {
        std::string line = word;
        line += '\t';
        line += path;
        result.lines.push_back(std::move(line));
    }
    return result;
}

// Gives text such as "2 put back, 1 removed, 0 left as they are". An added file that was already
// missing is in none of the three counts.
std::string undoSummary(const UndoResult& result) {
    return std::to_string(result.putBack) + " put back, " + std::to_string(result.removed) +
           " removed, " + std::to_string(result.left) + " left as they are";
}

// Picks the backup whose folder name sorts last as text, not by date or number: "b9" beats "b10".
// Folders without a backup list are passed over, and the result is empty when none qualifies.
std::string lastBackupFolder(std::string_view game) {
    const std::string backups =
        platform::joinPath(platform::withoutTrailingSeparators(game), BackupsFolder);
    std::string best;
    platform::listDirectory(backups, [&](const platform::DirectoryEntry& e) {
        if (e.isDirectory && e.name != "." && e.name != ".." &&
            platform::fileExists(
                platform::joinPath(platform::joinPath(backups, e.name), BackupListName)) &&
            (best.empty() || platform::compareText(e.name, best) > 0)) {
            best = e.name;
        }
    });
    return best.empty() ? std::string() : platform::joinPath(backups, best);
}

} // namespace repair
