#pragma once

// The windows-1252 tables the code pages start from; not for use above the platform layer.

#include <array>

namespace platform::detail {

// windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 controls of the same
// value so that every byte survives a round trip through a widget.
inline constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) {
        t[i] = static_cast<unsigned char>(i);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[c] = static_cast<unsigned char>(c + 32);
    }
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) {
            t[c] = static_cast<unsigned char>(c + 32);
        }
    }
    t[0x8A] = 0x9A; // S with caron
    t[0x8C] = 0x9C; // OE
    t[0x8E] = 0x9E; // Z with caron
    t[0x9F] = 0xFF; // Y with diaeresis
    return t;
}

constexpr char16_t windows1252(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? highControls[byte - 0x80] : char16_t(byte);
}

/// The lower-case table of the system's code page.
const std::array<unsigned char, 256>& lowerTable();

} // namespace platform::detail
