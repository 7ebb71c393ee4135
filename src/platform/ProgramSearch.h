#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The program that the system would start for this name, in the tool's path form: a name
/// with a directory part is taken as it stands, any other name is looked up in the
/// directories of the PATH environment variable, in order. Only an executable regular file
/// counts. Empty when none is found.
std::string findOnPath(std::string_view name);

} // namespace platform
