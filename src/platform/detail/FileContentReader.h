#pragma once

// What this layer's readers of file contents share; not for use above the platform layer.
// Each system's reader of an open file is in its own header (PosixIo.h, WindowsIo.h).

#include "platform/FileContent.h"

#include <cstddef>
#include <vector>

namespace platform::detail {

/// Bytes read per system call: large enough that big files take few calls, small enough
/// that the work on a chunk still finds it in the cache.
inline constexpr std::size_t chunkSize = std::size_t{128} * 1024;

/// This thread's buffer of chunkSize bytes that a reader fills.
std::vector<unsigned char>& chunkBuffer();

} // namespace platform::detail
