/*
 * Turns the tool's 8-bit text into UTF-8, decodes single UTF-8 sequences, and lower-cases and
 * compares text. Each byte is treated on its own: utf8Of passes it through unicodeOf to
 * appendUtf8, and the case functions look it up in one shared lower-case table.
 */
#include "platform/CodePage.h"

#include "platform/detail/CodePageTables.h"

#include <algorithm>

namespace platform {

// U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29. Three bytes are the longest form written, so
// the character must be below 0x10000.
void appendUtf8(std::string& out, char32_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::size_t utf8Sequence(std::string_view bytes, char32_t& character) noexcept {
    if (bytes.empty()) {
        return 0;
    }
    const auto b = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b < 0x80) {
        character = b;
        return 1;
    }
    if ((b & 0xE0) == 0xC0) {
        length = 2;
        c = b & 0x1F;
        least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        c = b & 0x0F;
        least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // The least value refuses longer forms than needed: C0 80 decodes to 0, which is below 0x80.
    // The caller's character is set only once a sequence has passed.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    character = c;
    return length;
}

std::string utf8Of(std::string_view text) {
    std::string out;
    // Only an estimate for text that is mostly ASCII; the string grows when more bytes need two or
    // three.
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        appendUtf8(out, unicodeOf(static_cast<unsigned char>(c)));
    }
    return out;
}

unsigned char lowerByte(unsigned char c) noexcept {
    return detail::lowerTable()[c];
}

std::string lowerCase(std::string_view text) {
    const auto& lowerTable = detail::lowerTable();
    std::string result(text);
    for (char& c : result) {
        // A plain char may be signed, so without the cast a byte from 0x80 up could become a
        // negative index.
        c = static_cast<char>(lowerTable[static_cast<unsigned char>(c)]);
    }
    return result;
}

int compareText(std::string_view a, std::string_view b) noexcept {
    const auto& lowerTable = detail::lowerTable();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = lowerTable[static_cast<unsigned char>(a[i])];
        const int y = lowerTable[static_cast<unsigned char>(b[i])];
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // With no difference in the common length the shorter text comes first, so "ab" is before
    // "ABC".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace platform
