#pragma once

#include <string>
#include <string_view>
#include <vector>

// A line list is a text read and written as lines. Loaded text has every line break (CR LF,
// a lone CR, a lone LF) made CR LF; a break at the very end opens no further line.

/// True when every line break of the text is a CR LF pair.
bool hasOnlyCrLfBreaks(std::string_view text);

/// The text with every line break made CR LF.
std::string normalizeLineBreaks(std::string text);

/// The lines of a text; views into it. A final line break adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text);

/// The lines, each followed by CR LF: the bytes of a saved line list.
std::string joinLines(const std::vector<std::string>& lines);
