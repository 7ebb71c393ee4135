#pragma once

// Helpers shared by this layer's Windows file code; not for use above the platform layer.
#include "platform/FileContent.h"

#include <string_view>

#include <windows.h>

namespace platform::windows {

/// Owns a handle of the file API and closes it.
class FileHandle {
public:
    explicit FileHandle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    /// Closes the handle held so far and takes this one.
    void reset(HANDLE h) {
        close();
        h_ = h;
    }
    /// False when closing reports an error (a write that failed late).
    bool close() {
        const bool ok = !valid() || CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

} // namespace platform::windows

namespace platform::detail {

/// Appends the bytes at the end of the file in one write (see appendFile), never cutting it
/// back; with onOwnLine, a file that does not end with a line break (the remains of a
/// write that failed) gets one first.
void appendToFile(std::string_view path, std::string_view bytes, bool onOwnLine);

/// The content of an open file handle, read from its current position; the handle stays
/// open.
class HandleContent final : public FileContent {
public:
    explicit HandleContent(HANDLE handle) : handle_(handle) {}
    bool read(const Chunk& consume) override;

private:
    HANDLE handle_;
};

} // namespace platform::detail
