#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// What one look at a file that another program is writing (a log) found.
struct FileTail {
    /// A regular file is there and could be opened.
    bool exists = false;
    /// Its size at the look.
    std::uint64_t size = 0;
    /// Which file it is: another number once the file was deleted and made anew (0: the
    /// system does not say).
    std::uint64_t identity = 0;
    /// Its first bytes, as many as were asked for and it has.
    std::string head;
    /// The bytes from the offset asked for, no more than asked for and none past the size.
    std::string bytes;
};

/// Looks at the regular file: its size and identity, its first headBytes bytes, and up to
/// maxBytes from the offset. The file is opened so that the program writing it may go on
/// writing, renaming and deleting it. Nothing blocks: a pipe or a device is no regular file.
FileTail readFileTail(std::string_view path, std::uint64_t offset, std::size_t maxBytes,
                      std::size_t headBytes);

} // namespace platform
