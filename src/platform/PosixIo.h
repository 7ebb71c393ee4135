#pragma once

// Helpers shared by this layer's POSIX file code; not for use above the platform layer.
#ifndef _WIN32

#include "platform/Error.h"

#include <string_view>

#include <sys/types.h>

namespace platform::posix {

/// Writes all bytes, resuming after interrupted or partial writes; false on an error.
bool writeAll(int fd, std::string_view bytes);

/// The error of a failed append to the file, carrying the system's error code.
InOutError appendError(std::string_view path, int code);

/// True when any write permission bit is set; without one a file counts as read-only,
/// for root as well.
constexpr bool hasWriteBit(mode_t mode) {
    return (mode & 0222) != 0;
}

} // namespace platform::posix

#endif
