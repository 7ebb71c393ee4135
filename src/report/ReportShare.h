#pragma once

#include "report/ReportDocument.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A report made to be shared where players ask for help: a forum post in Markdown or
// BBCode, or one HTML file. The texts are the tool's 8-bit text, but for HTML, which is
// UTF-8 with every byte of the logs escaped.
namespace report {

enum class ShareFormat { Text, Markdown, BBCode, Html };

/// "text", "markdown", "bbcode" or "html"; false for another name.
bool shareFormatNamed(std::string_view name, ShareFormat& format);

/// What the shared text says above the errors.
struct ShareHeading {
    std::string date;       // when the report was made, as the reader should see it
    std::string gameFolder; // the game folder as the player knows it
    std::string table;      // the hash table the files were compared with
};

/// How much of each log a forum post carries: its last lines.
constexpr std::size_t sharedLogLines = 200;

/// The report in a sharing format: the heading, the distinct errors with their counts and
/// file status as a table, then the three logs, each cut to its last `logLines` lines with
/// a note of what was cut (HTML carries the logs whole, each in a section that opens).
/// Text gives the report's own text back unchanged.
std::string renderShared(std::string_view reportText, const ShareHeading& heading,
                         ShareFormat format, std::size_t logLines = sharedLogLines);

/// A home folder and what stands for it where it starts a path.
struct HomeFolder {
    std::string path;        // as it appears in the text
    std::string replacement; // "~", or "%USERPROFILE%"
    bool ignoreCase = false; // Windows paths
};

/// The text with each home folder replaced where it is a whole path or begins one: after
/// the start of the text or a character that cannot be part of a path, and followed by a
/// separator or by a character that cannot be part of a name. A file or word that merely
/// carries the user's name stays as it is.
std::string hideHomeFolders(std::string_view text, std::span<const HomeFolder> homes);

/// The forms a home folder takes in the texts the tool shares: as the system spells it,
/// in the tool's own form with backslashes, and (on Linux) as a Windows program under the
/// compatibility layer sees it, on drive Z:. A Windows home (one that begins with a drive
/// or a server) is replaced by "%USERPROFILE%", letter case ignored; another by "~".
std::vector<HomeFolder> homeFoldersOf(std::string_view nativeHome);

} // namespace report
