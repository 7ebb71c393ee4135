#pragma once

#include <optional>
#include <string>
#include <string_view>

// The game search's paths as text, in the tool's form. Where a path begins decides whether
// it is looked at: a relative one would follow whatever the current directory happens to be.
namespace game::detail {

/// The folder and the name joined by one "\" (none added after a final separator).
std::string joined(std::string_view folder, std::string_view name);
/// The path without its final separators, a drive's root ("C:\") kept as it is.
std::string withoutFinalSeparator(std::string path);
/// True for a path that does not depend on the current directory: from the root ("\") where
/// the files form one tree, from a drive's root ("C:\") or a share ("\\server\share")
/// elsewhere.
bool isAbsolutePath(std::string_view path);

/// "/" as "\", and no separator at the end but a root's.
std::string normal(std::string_view path);
/// True for a root: "\", "C:\", "\\server\share".
bool isRoot(std::string_view path);
/// The folder that holds the entry (a path in normal form); a root's is itself, and a bare
/// name's is "".
std::string parentOf(std::string_view path);
/// The last name of the path (in normal form).
std::string nameOf(std::string_view path);

/// Where the path really lies, every link on it followed, in the system's form; none when it
/// leads nowhere.
std::optional<std::string> realPath(const std::string& path);
/// True when the path (in the system's form, as realPath gives it) is the folder or lies
/// below it.
bool isInside(std::string_view path, std::string_view folder);

} // namespace game::detail
