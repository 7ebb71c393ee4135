#include "platform/FileContent.h"

#include "platform/Paths.h"
#include "platform/detail/FileContentReader.h"
#include "platform/detail/WindowsIo.h"

#include <vector>

namespace platform::detail {

bool HandleContent::read(const Chunk& consume) {
    std::vector<unsigned char>& buffer = chunkBuffer();
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        consume(buffer.data(), got);
    }
}

} // namespace platform::detail

namespace platform {

bool readChunks(std::string_view path, const FileContent::Chunk& consume) {
    const std::string native = toNative(path);
    // Sharing only reading makes the open fail while another program holds the file open
    // for writing, so a file in the middle of being written is never read.
    windows::FileHandle h(CreateFileA(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.valid()) {
        return false;
    }
    detail::HandleContent content(h.get());
    return content.read(consume);
}

} // namespace platform
