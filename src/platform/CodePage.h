#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tool's text is 8-bit in the system's code page: the ANSI code page on Windows (where
// it has one byte per character, else windows-1252), windows-1252 elsewhere.
// Conversion to Unicode happens only where text meets a widget, one character at a time
// through these two.
namespace platform {

/// The Unicode character of a byte; every byte has one, so text survives a round trip.
char16_t unicodeOf(unsigned char byte) noexcept;
/// The byte of a Unicode character; "?" for a character the code page lacks.
char byteOf(char16_t character) noexcept;

/// The UTF-8 bytes of a character of the Basic Multilingual Plane, appended.
void appendUtf8(std::string& out, char32_t character);
/// The character of the valid UTF-8 sequence at the start of the bytes (shortest form, no
/// surrogates) and its length; 0 when the bytes begin with none.
std::size_t utf8Sequence(std::string_view bytes, char32_t& character) noexcept;
/// The tool's text in UTF-8, each byte as unicodeOf gives it.
std::string utf8Of(std::string_view text);

/// Lower case of one byte by the code page's rules.
unsigned char lowerByte(unsigned char c) noexcept;
/// Lower case of a text by the code page's rules; every other byte is kept.
std::string lowerCase(std::string_view text);
/// Case-insensitive three-way comparison of two texts, byte by byte on their lower case.
/// Digits therefore order by value and the result never depends on the machine.
int compareText(std::string_view a, std::string_view b) noexcept;

} // namespace platform
