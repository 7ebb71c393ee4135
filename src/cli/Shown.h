#pragma once

#include <string>
#include <string_view>

// What quorrel-cli prints for a person or a shell: paths as this system names them and no
// byte that a terminal would take for a line break, a field's end or a stray character.
// Hash tables and reports keep the tool's own form; they are not made here.

/// The bytes with every control character written as an escape ("\n", "\r", "\t", "\x01")
/// and, where the system's names are UTF-8, every byte that is no part of valid UTF-8 as
/// "\xHH": what is printed never starts another line or field, and is never raw.
std::string escapedText(std::string_view bytes);

/// The tool's path (or a text of the tool's that holds paths) as the system spells it,
/// without looking at the disk: on POSIX "\" becomes "/" and the tool's 8-bit text UTF-8;
/// then escaped as escapedText does.
std::string shownText(std::string_view toolText);

/// A text for a JSON document, which is UTF-8: what the functions above give, where the
/// system's names are UTF-8; elsewhere its code page's bytes converted. Control characters
/// are left to the JSON writer, which escapes them.
std::string jsonText(std::string_view shown);

/// The tool's 8-bit text (a log's line, a message) in UTF-8, for a JSON document.
std::string unicodeText(std::string_view toolText);

/// A path that exists on disk, named as the disk names it (on POSIX its own bytes, also for
/// a name that is not UTF-8), escaped as escapedText does.
std::string shownPath(std::string_view toolPath);
