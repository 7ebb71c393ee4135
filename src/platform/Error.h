#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// An unexpected failure. Its message is 8-bit text in the tool's code page and is
/// shown to the user as it stands by the top-level error handler.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A failed read or write that carries the operating system's error code.
class InOutError : public Error {
public:
    InOutError(const std::string& message, int code) : Error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

/// A text that is not the number it should be (a hash table's date field).
class ConvertError : public Error {
public:
    using Error::Error;
};

} // namespace platform
