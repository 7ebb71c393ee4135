#pragma once

// The file contents that this layer's readers hand out; not for use above the platform layer.

#include "platform/FileContent.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform::detail {

/// Bytes read per system call: large enough that big files take few calls, small enough
/// that the work on a chunk still finds it in the cache.
inline constexpr std::size_t chunkSize = std::size_t{128} * 1024;

#ifdef _WIN32

/// The content of an open file handle, read from its current position; the handle stays
/// open.
class HandleContent final : public FileContent {
public:
    explicit HandleContent(HANDLE handle) : handle_(handle) {}
    bool read(const Chunk& consume) override;

private:
    HANDLE handle_;
};

#else

/// The content of an open regular file, read from the descriptor's position to its end;
/// the descriptor stays open.
///
/// knownSize is the file's size from its status, or negative. No more than that many bytes
/// are read, and reading ends as soon as they are, without asking once more only to be
/// told of the end. A file that is empty by its status counts as read only if a read
/// finds it so.
class DescriptorContent final : public FileContent {
public:
    DescriptorContent(int fd, std::int64_t knownSize) : fd_(fd), knownSize_(knownSize) {}
    bool read(const Chunk& consume) override;

private:
    int fd_;
    std::int64_t knownSize_;
};

#endif

} // namespace platform::detail
