#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Takes a fuzzer's bytes apart: short texts up to a NUL, then the rest.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    /// The bytes up to the next NUL (which is used up), or all that is left.
    std::string_view field() {
        const std::size_t end = rest_.find('\0');
        const std::string_view text = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return text;
    }
    bool flag() { return !rest_.empty() && (takeByte() & 1u) != 0; }
    std::string_view rest() const { return rest_; }

private:
    unsigned takeByte() {
        const auto byte = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    std::string_view rest_;
};
