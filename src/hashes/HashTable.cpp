/*
 * Writes and reads the hash table, a text whose lines hold path, checksum, packed date and date
 * text, separated by tabs. The scans format each file as such a line and pass it straight to a
 * sink, without collecting the table. The readers split lines from the right and look paths up
 * without regard to letter case. TableIndex answers like the linear search findHashLine, but
 * through an open-addressing hash table of offsets into the caller's text, so that text must stay
 * alive and unchanged as long as the index is used.
 */
#include "hashes/HashTable.h"

#include "hashes/FileChecksum.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/PathText.h"
#include "util/LineList.h"
#include "util/_4str32.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace hashes {

namespace {

// The scan's files as table lines, each in the form a line list holds it.
void scanTable(std::string_view directory, std::size_t pathStart,
               const platform::LocaleFormat& locale, const TableSink& sink,
               const SkippedSink& skipped, const ScanErrorSink& error) {
    ScanOptions options;
    options.onError = error;
    scanTree(
        directory,
        [&](const ScannedFile& file) {
            // A line break in a name would split its table line in two, and the path of an entry
            // that is not nameable belongs to another entry. Neither gets a line; the skipped
            // sink, if there is one, hears of both.
            if (!file.nameable || !fitsTableLine(file.path)) {
                if (skipped) {
                    skipped(file);
                }
                return;
            }
            const std::string line = normalizeLineBreaks(hashLine(file, locale, pathStart));
            sink(file, line);
        },
        options);
}

unsigned char lowered(char c) noexcept {
    return platform::lowerByte(static_cast<unsigned char>(c));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) {
            return false;
        }
    }
    return true;
}

// Without a line the date is 0, which packDate never gives for a real date. A line whose date
// field is no integer makes packedDateField throw, and the error passes through to the caller.
std::int32_t dateOf(std::optional<std::string_view> line) {
    return line ? packedDateField(splitHashLine(*line).packedDate) : 0;
}

// A path without a line gives eight zeros, while a listed file with an empty checksum field gives
// an empty text, so the two cases differ.
std::string checksumOf(std::optional<std::string_view> line) {
    return line ? std::string(splitHashLine(*line).checksum) : std::string("00000000");
}
} // namespace

bool fitsTableLine(std::string_view path) {
    return path.find_first_of("\r\n") == std::string_view::npos;
}

std::string skippedProtocolLine(const ScannedFile& file) {
    // The name's line breaks are shown, not made, so the protocol keeps one line per entry.
    std::string shown;
    for (const char c : file.path) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    // Tested first, so a name with both a backslash and a line break is reported for the
    // backslash.
    if (!file.nameable) {
        return "    left out of the table, Cannot be named (a name holds a backslash): " + shown;
    }
    return "    left out of the table, the name holds a line break: " + shown;
}

// pathStart is the number of leading bytes to cut from the path. The limit to the path's size
// keeps substr from throwing: a start beyond the end leaves an empty path.
std::string hashLine(const ScannedFile& file, const platform::LocaleFormat& locale,
                     std::size_t pathStart) {
    const platform::DateTime when = platform::localFileTime(file.modified);
    std::string line = platform::lowerCase(
        std::string_view(file.path).substr(std::min(pathStart, file.path.size())));
    line += '\t';
    line += file.checksum;
    line += '\t';
    // Both date fields come from the same local time but can differ by a second: 12:00:05 is
    // packed as 12:00:04, while the text keeps the 05.
    line += std::to_string(packDate(when));
    line += '\t';
    line += dateText(when, locale);
    return line;
}

std::string scanProtocolLine(const ScannedFile& file) {
    std::string line;
    line.reserve(4 + file.checksum.size() + 3 + file.path.size());
    line += "    ";
    line += file.checksum;
    line += " : ";
    line += file.path;
    return line;
}

std::string buildScanRoot(std::string_view folder) {
    return std::string(platform::withoutTrailingSeparators(folder));
}

void scanLocalTable(std::string_view directory, const platform::LocaleFormat& locale,
                    const TableSink& sink, const SkippedSink& skipped, const ScanErrorSink& error) {
    scanTable(directory, 0, locale, sink, skipped, error);
}

void scanBuildTable(std::string_view folder, const platform::LocaleFormat& locale,
                    const TableSink& sink, const SkippedSink& skipped, const ScanErrorSink& error) {
    // Every path begins with the folder and one separator, which the table leaves out: a
    // drive's root, a network share and a POSIX folder alike give relative paths, and a
    // folder's name that recurs deeper in its own tree stays there.
    const std::string root = buildScanRoot(folder);
    // For the root "C:\build", 8 bytes long, 9 are cut, so "C:\build\data\a.txt" is listed as
    // "data\a.txt".
    scanTable(root, root.size() + 1, locale, sink, skipped, error);
}

HashLineFields splitHashLine(std::string_view line) {
    // Searching from the right finds the three tabs before the last three fields, so a path may
    // itself hold tabs. A tab at position 0 ends the search, because position minus one would wrap
    // around and search the whole line again.
    const std::size_t third = line.rfind('\t');
    const std::size_t second = third == std::string_view::npos || third == 0
                                   ? std::string_view::npos
                                   : line.rfind('\t', third - 1);
    const std::size_t first = second == std::string_view::npos || second == 0
                                  ? std::string_view::npos
                                  : line.rfind('\t', second - 1);
    // With fewer than three tabs the fields are taken from the left instead, and the false marks
    // the line as incomplete.
    if (first == std::string_view::npos) {
        return {line.substr(0, line.find('\t')), extractFieldView(line, "\t", 2),
                extractFieldView(line, "\t", 3), false};
    }
    // The returned fields are views into the line and live no longer than its text. The date text
    // after the third tab is not returned.
    return {line.substr(0, first), line.substr(first + 1, second - first - 1),
            line.substr(second + 1, third - second - 1), true};
}

std::string_view tableLineAt(std::string_view tableText, std::size_t offset) {
    std::string_view text;
    forEachTableLine(tableText.substr(offset), [&text](const TableLine& line) {
        text = line.text;
        // Returning true stops the walk after one line. If nothing follows the offset, the text
        // stays empty; an offset beyond the table makes substr throw.
        return true;
    });
    return text;
}

std::optional<std::string_view> findHashLine(std::string_view tableText, std::string_view path) {
    std::optional<std::string_view> found;
    forEachTableLine(tableText, [&](const TableLine& line) {
        // The first line with the path wins and ends the walk, so later lines with the same path
        // have no effect. TableIndex has to keep to the same rule.
        if (sameIgnoringCase(splitHashLine(line.text).path, path)) {
            found = line.text;
        }
        return found.has_value();
    });
    return found;
}

std::int32_t packedDateField(std::string_view field) {
    std::string_view digits = field;
    bool signOk = true;
    // from_chars takes a minus sign but no plus, so the plus is removed by hand. What follows must
    // then not be a minus, or "+-5" would pass as -5.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        signOk = !digits.starts_with('-');
    }
    std::int32_t value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Number text must fill the whole field: "12 " leaves end short of last, and a value beyond 32
    // bits sets error.
    if (!signOk || digits.empty() || error != std::errc() || end != last) {
        throw platform::ConvertError("'" + std::string(field) + "' is not a valid integer value");
    }
    return value;
}

std::int32_t tableFileDate(std::string_view tableText, std::string_view path) {
    return dateOf(findHashLine(tableText, path));
}

std::string tableChecksum(std::string_view tableText, std::string_view path) {
    return checksumOf(findHashLine(tableText, path));
}

TableIndex::TableIndex(std::string_view tableText) : table_(tableText) {
    // A slot keeps its offset plus one in 32 bits. A text too long for that gets no slots, and
    // find searches it line by line instead.
    if (tableText.size() >= std::numeric_limits<std::uint32_t>::max()) {
        searchTable_ = true;
        return;
    }
    // Must be filled before the first line is added, since hashOf and samePath both fold letters
    // through it.
    for (std::size_t c = 0; c < lower_.size(); ++c) {
        lower_[c] = platform::lowerByte(static_cast<unsigned char>(c));
    }
    // At most one line more than it has LF bytes; half the slots stay free.
    const auto lines =
        static_cast<std::size_t>(std::count(tableText.begin(), tableText.end(), '\n')) + 1;
    // The size stays a power of two so that a mask can replace the remainder. A text with 100 line
    // feeds counts as 101 lines and gets 256 slots.
    std::size_t size = 16;
    while (size < 2 * lines) {
        size *= 2;
    }
    slots_.resize(size);
    mask_ = size - 1;
    forEachTableLine(tableText, [this](const TableLine& line) {
        // A path is the beginning of its line.
        const std::string_view path = splitHashLine(line.text).path;
        const std::uint64_t hash = hashOf(path);
        // The first line of a path stays, as the search from the top finds it.
        Slot& slot = slots_[slotAt(hash, path)];
        // Offset 0 marks a free slot, which is why the stored offset is one too high: the line at
        // the very start of the text is kept as 1.
        if (slot.lineOffset == 0) {
            slot = {static_cast<std::uint32_t>(line.text.data() - table_.data()) + 1,
                    static_cast<std::uint32_t>(hash)};
        }
        return false;
    });
}

// FNV-1a over the lower-cased bytes, so that paths equal but for letter case hash alike.
std::uint64_t TableIndex::hashOf(std::string_view path) const noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : path) {
        hash = (hash ^ lower_[static_cast<unsigned char>(c)]) * 0x100000001b3ull;
    }
    return hash;
}

// Folds with the same table as hashOf. If the two folded differently, equal paths could start at
// different slots and not be found.
bool TableIndex::samePath(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_[static_cast<unsigned char>(a[i])] != lower_[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

// The slot holds no path, so the line is split again from the text; the one added to the offset is
// taken off first.
std::string_view TableIndex::pathAt(const Slot& slot) const {
    return splitHashLine(tableLineAt(table_, slot.lineOffset - 1)).path;
}

// Gives the slot that holds the path, or the free one where it would go, so both the constructor
// and find can use it. The upper half of the hash picks the starting slot and the lower half is
// compared before the text is read, which spares most needless comparisons of paths.
std::size_t TableIndex::slotAt(std::uint64_t hash, std::string_view path) const {
    const auto shortHash = static_cast<std::uint32_t>(hash);
    // Steps to the next slot and wraps at the end. The loop has no other exit, so it relies on the
    // table never being full.
    for (std::size_t at = static_cast<std::size_t>(hash >> 32) & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.lineOffset == 0 || (slot.hash == shortHash && samePath(pathAt(slot), path))) {
            return at;
        }
    }
}

std::optional<std::string_view> TableIndex::find(std::string_view path) const {
    if (searchTable_) {
        return findHashLine(table_, path);
    }
    const Slot& slot = slots_[slotAt(hashOf(path), path)];
    // No slot is ever cleared after the constructor, so reaching a free one proves that the path
    // is not listed.
    if (slot.lineOffset == 0) {
        return std::nullopt;
    }
    return tableLineAt(table_, slot.lineOffset - 1);
}

std::int32_t TableIndex::fileDate(std::string_view path) const {
    return dateOf(find(path));
}

std::string TableIndex::checksum(std::string_view path) const {
    return checksumOf(find(path));
}

} // namespace hashes
