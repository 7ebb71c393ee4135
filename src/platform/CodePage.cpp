#include "platform/CodePage.h"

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

constexpr std::array<unsigned char, 256> lowerTable = makeLowerTable();

} // namespace

#ifdef _WIN32

namespace {

// The system's lower case of every byte of its ANSI code page, asked once.
const std::array<unsigned char, 256>& systemLowerTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) {
            char c = static_cast<char>(i);
            CharLowerBuffA(&c, 1);
            t[i] = static_cast<unsigned char>(c);
        }
        return t;
    }();
    return table;
}

// The character of every byte in the system's ANSI code page, asked once. A byte that
// stands for no character by itself (undefined, or the first of a double-byte character)
// keeps its own value, so that every byte survives a round trip through a widget.
const std::array<char16_t, 256>& systemUnicodeTable() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const char byte = static_cast<char>(i);
            wchar_t wide = 0;
            t[i] = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1
                       ? static_cast<char16_t>(wide)
                       : static_cast<char16_t>(i);
        }
        return t;
    }();
    return table;
}

} // namespace

char16_t unicodeOf(unsigned char byte) noexcept {
    return systemUnicodeTable()[byte];
}

char byteOf(char16_t character) noexcept {
    const auto& table = systemUnicodeTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == character) {
            return static_cast<char>(i);
        }
    }
    return '?';
}

unsigned char lowerByte(unsigned char c) noexcept {
    return systemLowerTable()[c];
}

std::string lowerCase(std::string_view text) {
    const auto& lower = systemLowerTable();
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
    }
    return result;
}

int compareText(std::string_view a, std::string_view b) noexcept {
    // The user's collation, as Windows programs sort names; Windows takes lengths as int.
    constexpr std::size_t longest = 0x7fffffff;
    if (a.size() <= longest && b.size() <= longest) {
        const int r =
            CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                           static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
        if (r != 0) {
            return r - CSTR_EQUAL;
        }
    }
    const auto& lower = systemLowerTable();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = lower[static_cast<unsigned char>(a[i])];
        const int y = lower[static_cast<unsigned char>(b[i])];
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

#else

char16_t unicodeOf(unsigned char byte) noexcept {
    return (byte >= 0x80 && byte < 0xA0) ? highControls[byte - 0x80] : char16_t(byte);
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

unsigned char lowerByte(unsigned char c) noexcept {
    return lowerTable[c];
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(lowerTable[static_cast<unsigned char>(c)]);
    }
    return result;
}

int compareText(std::string_view a, std::string_view b) noexcept {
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

#endif

} // namespace platform
