#pragma once

#include <string>
#include <string_view>

#include "platform/PathText.h"

// Paths inside the tool are Windows-style text with "\" as separator; both "\" and "/"
// are accepted on input. Only this layer turns them into the operating system's form.
namespace platform {

/// The tool's path text as the operating system wants it. On POSIX "\" becomes "/", the
/// tool's 8-bit text becomes UTF-8, and when no entry of exactly that name exists the path
/// is resolved as Windows would: component by component with letter case ignored (the
/// first match in listing order; an exact match always wins). The components that exist
/// nowhere are kept as given, so a new file lands in the existing folder of other case.
/// Every file function of this layer goes through it.
std::string toNative(std::string_view path);
/// A path that comes from the operating system, in the tool's form ("/" becomes "\" on
/// POSIX, and each name that is valid UTF-8 becomes the tool's 8-bit text, "?" standing for
/// a character it lacks; any other name passes as bytes).
std::string fromNative(std::string_view nativePath);
/// False when a name on the system's path holds a character that the tool's paths take for
/// a separator ("\" on POSIX): its path text would name another entry.
bool nameableNative(std::string_view nativePath);
/// One name from a directory listing in the tool's form, as fromNative converts it.
std::string nameFromNative(std::string_view nativeName);

/// The running program's own path in the tool's form, taken from the system as bytes; the
/// first argument resolved against the current directory where the system cannot tell.
std::string executablePath(const char* argv0);

/// True when a regular file of that name exists (a pipe or a device is none).
bool fileExists(std::string_view path);
/// True when a directory of that name exists.
bool directoryExists(std::string_view path);
/// True when an entry of any kind exists.
bool entryExists(std::string_view path);
/// True when both paths lead to one and the same existing file.
bool sameFile(std::string_view a, std::string_view b);

/// Makes the path the process's current directory; false when that fails.
bool setCurrentDirectory(std::string_view path);
/// The process's current directory in the tool's form, without a trailing separator.
std::string currentDirectory();
/// Counts every successful change of the current directory, so that callers can cache
/// what they resolved against it.
unsigned currentDirectoryGeneration();

/// Creates the directory with all its missing parents; false when it does not exist afterwards.
bool createDirectories(std::string_view path);

/// True where the file system takes names that differ only in letter case for one name
/// (Windows), false where they name different files.
bool namesIgnoreLetterCase();
/// True when the two paths, as text, name the same entry: "\\" and "/" alike, separators at
/// the end ignored, and letter case ignored where the file system ignores it. Nothing on
/// disk is looked at; an empty path equals only an empty one.
bool samePathText(std::string_view a, std::string_view b);
/// True where every path starts at one root ("/"), false where each drive is a tree of its
/// own (Windows).
bool filesFormOneTree();

/// The tool's path, or a text of the tool's that names paths, as a person reads it on this
/// system: on POSIX every "\" becomes "/", on Windows the text stays as it is. Nothing on
/// disk is looked at and the text stays 8-bit. For what the window shows a person; hash
/// tables, reports and the protocol keep the tool's form.
std::string shownPath(std::string_view toolPath);

} // namespace platform
