/*
 * Holds the rules the repair relies on to name and compare files, and turns its result into text.
 * Source names, table paths and protected paths all pass through keyOf, so they can be compared as
 * plain strings. The table reader and the list writer handle tab-separated lines, and the last
 * functions build the exit code and the printed report.
 */
#include "repair/RepairParts.h"

#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/Files.h"

namespace repair::detail {

// The length test comes first, so a text shorter than the prefix is simply no match.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::compareText(text.substr(0, prefix.size()), prefix) == 0;
}

// Turns ./Program/Sub/ into program\sub. Slashes are replaced before the loop, which looks only
// for a dot and a backslash and removes as many of these as lead the path.
std::string keyOf(std::string_view path) {
    std::string key = platform::lowerCase(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    while (key.size() >= 2 && key[0] == '.' && key[1] == '\\') {
        key.erase(0, 2);
    }
    return std::string(platform::withoutTrailingSeparators(key));
}

std::unordered_map<std::string, TableEntry> readTable(std::string_view text,
                                                      std::vector<std::string>& messages) {
    std::unordered_map<std::string, TableEntry> table;
    std::size_t begin = 0;
    std::size_t number = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        // Counts blank lines too, so the number in a message fits what an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const hashes::HashLineFields fields = hashes::splitHashLine(line);
        const bool hexOrEmpty =
            fields.checksum.empty() ||
            (fields.checksum.size() == 8 &&
             fields.checksum.find_first_not_of("0123456789abcdef") == std::string_view::npos);
        // A usable line has at least three tabs and a checksum that is either empty or eight
        // lower-case hex digits. Others are reported and skipped, and reading goes on.
        if (std::count(line.begin(), line.end(), '\t') < 3 || !hexOrEmpty) {
            messages.push_back("table line " + std::to_string(number) + " is no hash line");
            continue;
        }
        const std::string key = keyOf(fields.path);
        // Files outside the program tree take no part, so they are dropped without a message.
        if (!startsWithIgnoringCase(key, ProgramPrefix)) {
            continue;
        }
        table.try_emplace(key, TableEntry{std::string(fields.checksum)});
    }
    return table;
}

// Looks for the entry first, so a file that is absent (to be added) is told apart from one that is
// there but cannot be read (a failure).
GameState readGameFile(const std::string& path, std::string& bytes) {
    if (!platform::entryExists(path)) {
        return GameState::Missing;
    }
    return platform::readWholeFile(path, bytes) == platform::ReadResult::Read
               ? GameState::Read
               : GameState::Unreadable;
}

// Three bytes added as program\a.h give "added", 3, their checksum and the path, separated by
// tabs.
std::string listLine(std::string_view word, std::string_view bytes, std::string_view path) {
    std::string line(word);
    line += '\t';
    line += std::to_string(bytes.size());
    line += '\t';
    line += hashes::checksumText(bytes);
    line += '\t';
    line += path;
    line += "\r\n";
    return line;
}

std::string_view wordOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Restored:
        return "restored";
    case Outcome::Added:
        return "added";
    case Outcome::Kept:
        return "kept";
    case Outcome::BadInSource:
        return "bad-in-source";
    case Outcome::NotInSource:
        return "not-in-source";
    case Outcome::Failed:
        return "failed";
    }
    // Reached only by a value outside the enum.
    return "failed";
}

} // namespace repair::detail

namespace repair {

using detail::wordOf;

int RepairResult::exitCode() const noexcept {
    if (sourceError) {
        return 2;
    }
    // Incomplete gives 1 even when no file failed, for instance after a refused entry in the
    // program tree.
    return counts.notRepaired == 0 && !incomplete ? 0 : 1;
}

std::vector<std::string> repairLines(const RepairResult& result) {
    std::vector<std::string> lines;
    lines.reserve(result.files.size());
    for (const FileOutcome& file : result.files) {
        lines.push_back(std::string(wordOf(file.outcome)) + "\t" + file.path);
    }
    return lines;
}

// The numbers overlap: one file bad in the source shows as 1 bad in source and 1 not repaired.
std::string repairSummary(const RepairCounts& c) {
    return std::to_string(c.restored) + " restored, " + std::to_string(c.added) + " added, " +
           std::to_string(c.kept) + " kept, " + std::to_string(c.unchanged) + " unchanged, " +
           std::to_string(c.badInSource) + " bad in source, " + std::to_string(c.notRepaired) +
           " not repaired";
}

} // namespace repair
