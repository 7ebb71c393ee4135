#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace platform {

/// The bytes of an open regular file, handed on in chunks: for work that needs to see every
/// byte once (a checksum) and never the whole file at once.
class FileContent {
public:
    using Chunk = std::function<void(const unsigned char* data, std::size_t size)>;

    /// Hands the file's bytes to consume, chunk after chunk from the start. False when a
    /// read failed: the chunks handed on were then only part of the file.
    virtual bool read(const Chunk& consume) = 0;

protected:
    FileContent() = default;
    FileContent(const FileContent&) = default;
    FileContent& operator=(const FileContent&) = default;
    ~FileContent() = default;
};

/// Reads the regular file at the path in chunks as FileContent::read does. False, with
/// nothing handed on, when the path names no regular file (a directory, a pipe, a device:
/// none of them stalls the call) or it cannot be opened; false too when a read fails.
bool readChunks(std::string_view path, const FileContent::Chunk& consume);

} // namespace platform
