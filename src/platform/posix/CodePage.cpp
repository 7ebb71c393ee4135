/*
 * Converts between windows-1252 bytes and UTF-16 units, and hands out one lowercase table built at
 * compile time.
 */
#include "platform/CodePage.h"

#include "platform/detail/CodePageTables.h"

// The tool's text is windows-1252 here.
namespace platform {

namespace detail {

const std::array<unsigned char, 256>& lowerTable() {
    static constexpr std::array<unsigned char, 256> table = makeLowerTable();
    return table;
}

} // namespace detail

using detail::highControls;
using detail::windows1252;

char16_t unicodeOf(unsigned char byte) noexcept {
    return windows1252(byte);
}

char byteOf(char16_t character) noexcept {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    // The index is the byte's offset from 0x80: a match at 5 gives 0x85.
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == character) {
            return static_cast<char>(0x80 + i);
        }
    }
    // Characters without a byte become indistinguishable from a real question mark.
    return '?';
}

} // namespace platform
