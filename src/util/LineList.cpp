#include "util/LineList.h"

#include "platform/Files.h"

#include <algorithm>
#include <cstring>

bool hasOnlyCrLfBreaks(std::string_view text) {
    const std::size_t n = text.size();
    if (n == 0) {
        return true;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    if (t[0] == '\n' || t[n - 1] == '\r') {
        return false;
    }
    constexpr std::size_t block = 1 << 16;
    for (std::size_t begin = 0; begin + 1 < n; begin += block) {
        const std::size_t end = std::min(n - 1, begin + block);
        unsigned char odd = 0;
        for (std::size_t i = begin; i < end; ++i) {
            odd |= static_cast<unsigned char>((t[i] == '\r') ^ (t[i + 1] == '\n'));
        }
        if (odd != 0) {
            return false;
        }
    }
    return true;
}

std::string normalizeLineBreaks(std::string text) {
    // Most files already use CR LF throughout; those are kept without a copy.
    if (hasOnlyCrLfBreaks(text)) {
        return text;
    }
    std::string result;
    result.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

void appendLine(std::string& text, std::string_view line) {
    if (hasOnlyCrLfBreaks(line)) {
        text += line;
    } else {
        text += normalizeLineBreaks(std::string(line));
    }
    text += "\r\n";
}

LineBlock::LineBlock(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    reserve(size);
    for (const std::string& line : lines) {
        add(line);
    }
}

void LineBlock::reserve(std::size_t bytes) {
    platform::reserveGrowing(text_, bytes);
}

void LineBlock::add(std::string_view line) {
    // Grown here rather than by the string: four times as large each time, so that a run
    // of megabytes is copied a third of its size in all rather than once more, and the
    // room it never reaches is never taken from the system (reserve() asks for it so).
    const std::size_t needed = text_.size() + line.size() + 2;
    if (needed > text_.capacity()) {
        reserve(std::max(needed, 4 * text_.capacity()));
    }
    appendLine(text_, line);
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        lines.push_back(text.substr(begin, end - begin));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        begin = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}
