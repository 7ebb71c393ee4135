#pragma once

#include <string>
#include <string_view>
#include <vector>

// The trace switch of the game's engine.ini: every line whose lower case contains
// "tracefilesoff", comments included, is the switch. Its value "1" turns trace files off.
namespace settings {

bool isTraceLine(std::string_view line);

/// Whether the line asks for trace files (the debug box checked): true unless the trimmed
/// text after the first "=" (up to the next one) is exactly "1".
bool traceWanted(std::string_view line);

/// The line that stores the switch: "tracefilesoff = 0" when trace files are wanted,
/// else "tracefilesoff = 1".
std::string traceLine(bool traceWanted);

/// Every trace line replaced by traceLine; other lines as they stand.
std::vector<std::string> applyTraceSwitch(const std::vector<std::string_view>& lines,
                                          bool traceWanted);

} // namespace settings
