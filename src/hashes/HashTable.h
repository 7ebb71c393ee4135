#pragma once

#include "hashes/HashScan.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Hash tables as text: the lines the scan writes and how a table is read back.
namespace hashes {

/// The hash line of a file: its lower-cased path, its checksum, its packed date in decimal
/// and its date text, separated by TABs. A time outside the packed range gets the nearest
/// packed date and still its real date text. The first pathStart bytes of the path are left out:
/// a build table's paths are relative to its folder.
std::string hashLine(const ScannedFile& file, const platform::LocaleFormat& locale,
                     std::size_t pathStart = 0);

/// The protocol line of a file: four blanks, the checksum, " : " and the path as scanned.
std::string scanProtocolLine(const ScannedFile& file);

/// The directory a build scan starts from for a selected folder: the folder without its
/// trailing separators ("C:\" gives "C:", "\" gives "", the root). Every path the scan
/// builds begins with it and one separator, which a build table leaves out, so that its
/// paths have no leading separator for a drive's root, a share or a POSIX folder either.
std::string buildScanRoot(std::string_view folder);

/// Receives each line of a table being built, as the table holds it (without its line
/// break), with the file that the line describes.
using TableSink = std::function<void(const ScannedFile& file, std::string_view line)>;

/// Receives each file that a table leaves out, because its name holds a CR or LF (a line
/// can hold no such name, and a broken line would add lines that name no file) or cannot
/// be named by its path (ScannedFile::nameable).
using SkippedSink = std::function<void(const ScannedFile& file)>;

/// Whether a table can hold a line for the path: one without CR and LF.
bool fitsTableLine(std::string_view path);

/// The protocol line of a file that a table leaves out (see SkippedSink).
std::string skippedProtocolLine(const ScannedFile& file);

/// Receives the message of each folder a scan cannot open, where its files would have been.
using ScanErrorSink = std::function<void(std::string_view message)>;

/// The table of a game's script tree: a hash line for every file below the directory
/// ("program" in the game directory), with the paths as the scan builds them. A file whose
/// name holds a CR or LF goes to `skipped` instead.
void scanLocalTable(std::string_view directory, const platform::LocaleFormat& locale,
                    const TableSink& sink, const SkippedSink& skipped = {},
                    const ScanErrorSink& error = {});

/// The table of a copy of the build: a hash line for every file below the folder, with the
/// paths relative to the folder (see buildScanRoot).
void scanBuildTable(std::string_view folder, const platform::LocaleFormat& locale,
                    const TableSink& sink, const SkippedSink& skipped = {},
                    const ScanErrorSink& error = {});

/// One line of a table's text, without its line break, and its number counted from 1.
struct TableLine {
    std::size_t number = 0;
    std::string_view text;
};

/// The one reading of a table's text into lines, for every reader of a table: a line ends
/// at an LF, and a CR right before it belongs to the line break, so that a table of CR LF
/// lines and one of LF lines read alike; a break at the very end opens no further line.
/// Calls visit(const TableLine&) for each line in order until it returns true.
template <typename Visit> void forEachTableLine(std::string_view tableText, Visit visit) {
    std::size_t number = 0;
    std::size_t begin = 0;
    while (begin < tableText.size()) {
        std::size_t end = tableText.find('\n', begin);
        if (end == std::string_view::npos) {
            end = tableText.size();
        }
        std::string_view text = tableText.substr(begin, end - begin);
        if (end < tableText.size() && text.ends_with('\r')) {
            text.remove_suffix(1);
        }
        if (visit(TableLine{++number, text})) {
            return;
        }
        begin = end + 1;
    }
}

/// The line of the table's text that begins at the offset, without its line break, as
/// forEachTableLine reads it.
std::string_view tableLineAt(std::string_view tableText, std::size_t offset);

/// The fields of a table line. Its last three fields, counted from the right, are the
/// checksum, the packed date and the date text, and the path is everything before them, so
/// that a TAB in a file name stays in the path. A line with fewer than three TABs is read
/// from the left: its path is the text before the first TAB, and it is not complete.
struct HashLineFields {
    std::string_view path;
    std::string_view checksum;
    std::string_view packedDate;
    /// The line has the four fields of a hash line (at least three TABs).
    bool complete = false;
};
HashLineFields splitHashLine(std::string_view line);

/// The first line of a table whose path field equals the path when letter
/// case is ignored.
std::optional<std::string_view> findHashLine(std::string_view tableText, std::string_view path);

/// A table's packed date field as a signed 32-bit decimal number. Raises
/// platform::ConvertError "'<field>' is not a valid integer value" for anything else.
std::int32_t packedDateField(std::string_view field);

/// The packed date that the table holds for the path (its first line for it, letter case
/// ignored); 0 when it has no line for it. Raises platform::ConvertError for a date field
/// that is not a number.
std::int32_t tableFileDate(std::string_view tableText, std::string_view path);

/// The checksum that the table holds for the path; "00000000" when it has no line for it.
std::string tableChecksum(std::string_view tableText, std::string_view path);

/// A table's lines by their paths, for many lookups in one table: each costs about as much
/// as a lookup in a table of a single line. It answers as findHashLine, tableFileDate and
/// tableChecksum do (the first line of a path wins, letter case ignored). It refers to the
/// table's text, which must outlive it.
class TableIndex {
public:
    explicit TableIndex(std::string_view tableText);

    std::optional<std::string_view> find(std::string_view path) const;
    std::int32_t fileDate(std::string_view path) const;
    std::string checksum(std::string_view path) const;

private:
    // Open addressing with part of the hash kept beside each line, so that a miss rarely
    // compares bytes. A slot is eight bytes, so that the index of a large table stays small
    // and its random accesses mostly hit the cache.
    struct Slot {
        std::uint32_t lineOffset = 0; // the line's offset in the table plus one; 0: free
        std::uint32_t hash = 0;
    };
    std::uint64_t hashOf(std::string_view path) const noexcept;
    bool samePath(std::string_view a, std::string_view b) const noexcept;
    // The path of the line a slot holds.
    std::string_view pathAt(const Slot& slot) const;
    // The slot of the path, or the free slot where it would go.
    std::size_t slotAt(std::uint64_t hash, std::string_view path) const;

    std::string_view table_;
    // The code page's lower case of every byte, looked up while hashing and comparing.
    std::array<unsigned char, 256> lower_{};
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    // A table too large for the slots' offsets: it is searched from the top instead.
    bool searchTable_ = false;
};

} // namespace hashes
