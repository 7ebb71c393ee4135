#pragma once

// What this layer's process code on either system shares; not for use above the platform
// layer.

#include <string>
#include <string_view>

namespace platform::detail {

/// The path made absolute against the current directory, so that a change of directory in
/// the new process cannot change which file it names.
std::string absoluteNative(std::string_view path);

} // namespace platform::detail
