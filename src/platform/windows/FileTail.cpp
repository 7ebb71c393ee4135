/*
 * Fetches the start of a file and a stretch from a given offset in one opening, with its size and
 * file index, so that a caller can follow a file that grows or is replaced. The size is taken once
 * and both reads are cut to it.
 */
#include "platform/FileTail.h"

#include "platform/Paths.h"
#include "platform/detail/WindowsIo.h"

#include <algorithm>

namespace platform {

namespace {

// Reads up to size bytes at the offset into out; stops early at the file's end or an error.
void readAt(HANDLE h, std::uint64_t offset, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t got = 0;
    while (got < size) {
        // The offset travels with each call, so neither read depends on where the other left the
        // file position.
        OVERLAPPED at{};
        const std::uint64_t where = offset + got;
        at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFU);
        at.OffsetHigh = static_cast<DWORD>(where >> 32U);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - got, 1U << 24U));
        DWORD n = 0;
        if (!ReadFile(h, out.data() + got, want, &n, &at) || n == 0) {
            break;
        }
        got += n;
    }
    // A file that shrank after its size was taken gives fewer bytes, not a tail of zeros.
    out.resize(got);
}

} // namespace

FileTail readFileTail(std::string_view path, std::uint64_t offset, std::size_t maxBytes,
                      std::size_t headBytes) {
    FileTail tail;
    const std::string native = toNative(path);
    // Every sharing mode: the game keeps writing its log, and may delete it or write it anew.
    windows::FileHandle h(CreateFileA(native.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.valid() || GetFileType(h.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return tail;
    }
    tail.exists = true;
    tail.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32U) | info.nFileSizeLow;
    tail.identity = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32U) | info.nFileIndexLow;
    readAt(h.get(), 0, static_cast<std::size_t>(std::min<std::uint64_t>(headBytes, tail.size)),
           tail.head);
    // An offset at or past the end reads nothing. With size 1000, offset 900 and maxBytes 500,
    // only 100 bytes are asked for.
    if (offset < tail.size) {
        readAt(h.get(), offset,
               static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, tail.size - offset)),
               tail.bytes);
    }
    return tail;
}

} // namespace platform
