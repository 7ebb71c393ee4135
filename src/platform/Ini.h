#pragma once

#include "platform/SafeSave.h"

#include <string>
#include <string_view>

// Ini profile strings with the rules of the Windows profile API: sections and keys match
// case-insensitively and everything the tool does not change stays byte for byte.
namespace platform {

/// The value of the key, or the default (without its trailing blanks) when the file,
/// the section or the key is missing.
std::string readProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

/// Writes one key at once, the way the given saves are made. Raises "Unable to write to
/// <file>" when the file cannot be written (missing directory, read-only file); the file
/// is then unchanged.
void writeProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value, const SafeSave& saves = SafeSave());

} // namespace platform
