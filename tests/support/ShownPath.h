#pragma once

#include <algorithm>
#include <string>
#include <string_view>

/// A path of the tool's (or a text that names such paths) as the window shows it to a
/// person: with "/" on POSIX, as it stands on Windows. Written out here on its own, so that
/// the tests state the form they expect rather than repeat the code that makes it.
inline std::string shown(std::string_view toolText) {
    std::string text(toolText);
#ifndef _WIN32
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}
