#pragma once

// The system's change of the current directory; not for use above the platform layer.

#include <string_view>

namespace platform::detail {

/// Makes the path the process's current directory; false when that fails. Paths.cpp counts
/// the changes.
bool changeCurrentDirectory(std::string_view path);

} // namespace platform::detail
