#pragma once

#include "hashes/HashScan.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Hash tables as text: the lines the scan writes and how a table is read back.
namespace hashes {

/// The hash line of a file: its lower-cased path, its checksum, its packed date in decimal
/// and its date text, separated by TABs. A time outside the packed range gets 0 as packed
/// date and still its real date text. The first pathStart bytes of the path are left out:
/// a build table's paths are relative to its folder.
std::string HashLine(const ScannedFile& file, const platform::LocaleFormat& locale,
                     std::size_t pathStart = 0);

/// The protocol line of a file: four blanks, the checksum, " : " and the path as scanned.
std::string ScanProtocolLine(const ScannedFile& file);

/// The directory a build scan starts from for a selected folder: the folder without its
/// trailing separators ("C:\" gives "C:", "\" gives "", the root). Every path the scan
/// builds begins with it and one separator, which a build table leaves out, so that its
/// paths have no leading separator for a drive's root, a share or a POSIX folder either.
std::string BuildScanRoot(std::string_view folder);

/// Receives each line of a table being built, as the table holds it (without its line
/// break), with the file that the line describes.
using TableSink = std::function<void(const ScannedFile& file, std::string_view line)>;

/// Receives the message of each folder a scan cannot open, where its files would have been.
using ScanErrorSink = std::function<void(std::string_view message)>;

/// The table of a game's script tree: a hash line for every file below the directory
/// ("program" in the game directory), with the paths as the scan builds them.
void ScanLocalTable(std::string_view directory, const platform::LocaleFormat& locale,
                    const TableSink& sink, const ScanErrorSink& error = {});

/// The table of a copy of the build: a hash line for every file below the folder, with the
/// paths relative to the folder (see BuildScanRoot).
void ScanBuildTable(std::string_view folder, const platform::LocaleFormat& locale,
                    const TableSink& sink, const ScanErrorSink& error = {});

/// The first line of a table (CR LF lines) whose path field, the text before the first
/// TAB, equals the path when letter case is ignored.
std::optional<std::string_view> FindHashLine(std::string_view tableText, std::string_view path);

/// A table's packed date field as a signed 32-bit decimal number. Raises
/// platform::ConvertError "'<field>' is not a valid integer value" for anything else.
std::int32_t PackedDateField(std::string_view field);

/// The packed date that the table holds for the path (its first line for it, letter case
/// ignored); 0 when it has no line for it. Raises platform::ConvertError for a date field
/// that is not a number.
std::int32_t TableFileDate(std::string_view tableText, std::string_view path);

/// The checksum that the table holds for the path; "00000000" when it has no line for it.
std::string TableChecksum(std::string_view tableText, std::string_view path);

} // namespace hashes
