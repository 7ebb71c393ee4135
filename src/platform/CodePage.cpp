#include "platform/CodePage.h"

#include <algorithm>
#include <array>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

namespace {

// windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 controls of the same
// value so that every byte survives a round trip through a widget.
constexpr std::array<char16_t, 32> highControls = {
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

#ifdef _WIN32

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

const std::array<unsigned char, 256>& lowerTableOf() {
    return ansi().lower;
}

#else

constexpr std::array<unsigned char, 256> lowerTable = makeLowerTable();

constexpr const std::array<unsigned char, 256>& lowerTableOf() {
    return lowerTable;
}

#endif

} // namespace

#ifdef _WIN32

char16_t unicodeOf(unsigned char byte) noexcept {
    return ansi().unicode[byte];
}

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

#else

char16_t unicodeOf(unsigned char byte) noexcept {
    return windows1252(byte);
}

char byteOf(char16_t character) noexcept {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == character) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

#endif

unsigned char lowerByte(unsigned char c) noexcept {
    return lowerTableOf()[c];
}

std::string lowerCase(std::string_view text) {
    const auto& lowerTable = lowerTableOf();
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(lowerTable[static_cast<unsigned char>(c)]);
    }
    return result;
}

int compareText(std::string_view a, std::string_view b) noexcept {
    const auto& lowerTable = lowerTableOf();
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
