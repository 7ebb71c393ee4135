#pragma once

#include <QString>

#include <string>
#include <string_view>

// Where the tool's 8-bit text meets a widget, and only there, it becomes Unicode.

/// The text of the bytes; every byte has a character, so nothing is lost on the way back.
QString toUnicode(std::string_view bytes);
/// The bytes of the text; a character the code page lacks becomes "?".
std::string fromUnicode(const QString& text);
