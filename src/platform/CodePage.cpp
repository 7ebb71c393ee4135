/*
 * Lowers and compares 8-bit text with one table lookup per byte, so the results follow that table
 * and not the C library's locale.
 */
#include "platform/CodePage.h"

#include "platform/detail/CodePageTables.h"

#include <algorithm>

namespace platform {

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
        // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
        const int x = lowerTable[static_cast<unsigned char>(a[i])];
        const int y = lowerTable[static_cast<unsigned char>(b[i])];
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // The shared length is equal here, so the shorter text sorts first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace platform
