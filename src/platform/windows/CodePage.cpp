/*
 * Translates single bytes of text to Unicode and back and supplies their lower case, using two
 * 256-entry tables. Both are filled together on first use, from the system's code page where it
 * has one byte per character, and are only read afterwards.
 */
#include "platform/CodePage.h"

#include "platform/detail/CodePageTables.h"

#include <windows.h>

namespace platform {

namespace {

using detail::makeLowerTable;
using detail::windows1252;

// The system's ANSI code page, byte by byte. A code page of several bytes per character
// cannot be taken a byte at a time; windows-1252 stands in for it.
struct AnsiCodePage {
    std::array<char16_t, 256> unicode{};
    std::array<unsigned char, 256> lower{};

    AnsiCodePage() {
        CPINFO info{};
        const bool singleByte = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        for (int i = 0; i < 256; ++i) {
            const char byte = static_cast<char>(i);
            wchar_t wide = 0;
            // MB_ERR_INVALID_CHARS makes the conversion fail for a byte the page leaves undefined,
            // and that byte then takes its windows-1252 meaning.
            unicode[i] = singleByte && MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1,
                                                           &wide, 1) == 1
                             ? static_cast<char16_t>(wide)
                             : windows1252(static_cast<unsigned char>(i));
        }
        const std::array<unsigned char, 256> fallback = makeLowerTable();
        for (int i = 0; i < 256; ++i) {
            if (!singleByte) {
                lower[i] = fallback[i];
                continue;
            }
            wchar_t wide = static_cast<wchar_t>(unicode[i]);
            CharLowerBuffW(&wide, 1);
            // A byte whose lower-case character is not in the page keeps its own value. On
            // windows-1252, 0xC4 lowers to U+00E4, which the search finds at byte 0xE4.
            lower[i] = static_cast<unsigned char>(i);
            for (int j = 0; j < 256; ++j) {
                if (unicode[j] == static_cast<char16_t>(wide)) {
                    lower[i] = static_cast<unsigned char>(j);
                    break;
                }
            }
        }
    }
};

const AnsiCodePage& ansi() {
    static const AnsiCodePage codePage;
    return codePage;
}

} // namespace

namespace detail {

const std::array<unsigned char, 256>& lowerTable() {
    return ansi().lower;
}

} // namespace detail

char16_t unicodeOf(unsigned char byte) noexcept {
    return ansi().unicode[byte];
}

// ASCII passes unchanged without the table; the upper half is searched in order, and a character
// found nowhere there becomes '?'.
char byteOf(char16_t character) noexcept {
    const auto& unicode = ansi().unicode;
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    for (std::size_t i = 0x80; i < unicode.size(); ++i) {
        if (unicode[i] == character) {
            return static_cast<char>(i);
        }
    }
    return '?';
}

} // namespace platform
