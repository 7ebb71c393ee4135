#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The one way this library reads a file for its checksum, shared by HashFile and the scan.
namespace hashes::detail {

/// Bytes read per system call: large enough that big files take few calls, small enough
/// that the CRC still finds the chunk in the cache.
inline constexpr std::size_t chunkSize = 128 * 1024;

/// The checksum text of a CRC-32/BZIP2 value: its bytes from least to most significant.
std::string checksumTextOf(std::uint32_t crc);

#ifndef _WIN32
/// The CRC of an open regular file from its current position to its end, read in chunks
/// into the buffer. Nothing when the file is empty or a read fails: a file read only in part
/// has no checksum. The descriptor stays open.
///
/// knownSize is the file's size from its status, or negative. A regular file's read that
/// returns less than asked for has met the end of the file; once the bytes read reach the
/// known size such a read ends the reading without asking once more only to be told so.
std::optional<std::uint32_t> crcOfDescriptor(int fd, std::vector<unsigned char>& buffer,
                                             std::int64_t knownSize);
#endif

} // namespace hashes::detail
