#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Appends to a file such as the protocol's log file: each call's bytes reach the operating system
/// before it returns, and a relative file name is taken in the current directory of the
/// moment.
///
/// The file may stay open between calls, since opening it for every line costs more than
/// the line. It is used only while the name still leads to the same writable file: a log
/// file that was removed, replaced, made read-only or, for a relative name, is now another
/// file, is opened anew, as it would have been on every line.
class AppendingFile {
public:
    AppendingFile() = default;
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;
    ~AppendingFile();

    /// Appends the bytes to the file. Raises platform::InOutError on failure.
    void append(std::string_view fileName, std::string_view bytes);

private:
    void close() noexcept;

    std::string fileName_;
    int fd_ = -1;
    unsigned generation_ = 0;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

} // namespace platform
