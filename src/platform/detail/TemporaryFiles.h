#pragma once

// The temporary files a save writes beside its target; not for use above the platform layer.

#include <string>
#include <string_view>

namespace platform::detail {

/// A name for a temporary file beside the file (in native form): the name and a random
/// suffix.
std::string temporaryNameBeside(const std::string& native);

/// True when the name is one that temporaryNameBeside gives for the target.
bool isTemporaryOf(std::string_view name, std::string_view target);

} // namespace platform::detail
