#include "platform/CodePage.h"

#include "platform/detail/CodePageTables.h"

#include <algorithm>

namespace platform {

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

std::string utf8Of(std::string_view text) {
    std::string out;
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
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace platform
