#pragma once

#include <string>
#include <string_view>

// The tool's paths as text, with no look at the disk: "\" and "/" both separate names, and
// a drive ends at ":". The same on every system.
namespace platform {

/// True for "\" and "/".
bool isPathSeparator(char c);

/// The path without the separators it ends in.
std::string_view withoutTrailingSeparators(std::string_view path);

/// The folder and the name joined by exactly one separator ("\" when one is added); the
/// name alone when the folder is empty.
std::string joinPath(std::string_view folder, std::string_view name);

/// The path without its last separator and what follows; the path itself when it has no
/// separator.
std::string_view folderOf(std::string_view path);

/// The directory part of a path including its final separator ("" when there is none).
std::string directoryPart(std::string_view path);
/// The last component of a path.
std::string fileNamePart(std::string_view path);
/// Replaces the extension of the last component (from its last "." on) or appends one.
std::string changeExtension(std::string_view path, std::string_view extension);

} // namespace platform
