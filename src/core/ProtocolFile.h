#pragma once

#include <string_view>

/// Writes protocol lines to the log file: each call's bytes reach the operating system
/// before it returns, and a relative file name is taken in the current directory of the
/// moment.
class ProtocolFile {
public:
    /// Appends the bytes to the file. Raises platform::InOutError on failure.
    void append(std::string_view fileName, std::string_view bytes);
};
