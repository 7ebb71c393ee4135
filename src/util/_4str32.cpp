/*
 * Byte-wise helpers that trim, collapse, map, remove and replace characters and cut out fields,
 * plus path tidying and a file append handed on to the platform layer. The text helpers return a
 * new text, except extractFieldView(), whose result points into the caller's text and must not
 * outlive it. NormalizePath() builds on CollapseRepeats(), RemoveText() on ReplaceText(), and
 * ExtractField() on extractFieldView().
 */
#include "util/_4str32.h"

#include "platform/Files.h"

namespace {

bool inSet(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

} // namespace

std::string NormalizePath(std::string_view path, std::string_view delimiter) {
    if (path.empty()) {
        return {};
    }
    std::string text(path);
    // Only the delimiter's first character is used, and an empty delimiter adds nothing.
    if (!delimiter.empty() && text.back() != delimiter.front()) {
        text += delimiter.front();
    }
    // Equal neighbours collapse, a mixed pair does not: a//b\/c becomes a/b\/c.
    std::string collapsed = CollapseRepeats(text, "\\/");
    // A network path keeps the pair of separators it begins with, written either way
    // (\\server\share or //server/share); collapsed to one it would name a folder on the
    // current drive.
    if (text.starts_with("//") || text.starts_with("\\\\")) {
        // collapsed still begins with one separator, so one more in front restores the pair; three
        // or more at the start also end up as two.
        return text.front() + collapsed;
    }
    return collapsed;
}

void AppendToFile(std::string_view fileName, std::string_view text) {
    platform::appendFile(fileName, text);
}

std::string TrimText(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Compared unsigned, because plain char may be signed, and bytes from 128 up would then count
    // as negative and be trimmed.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string RepeatChar(char character, int count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), character) : std::string();
}

std::string CollapseRepeats(std::string_view text, std::string_view set) {
    if (text.size() <= 1) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    result += text[0];
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!(text[i] == text[i - 1] && inSet(text[i], set))) {
            result += text[i];
        }
    }
    return result;
}

std::string TranslateChars(std::string_view text, std::string_view sourceSet,
                           std::string_view targetSet) {
    std::string padded(targetSet);
    // From "abc" to "xy" the target becomes "xyy", so c maps to y just as b does. back() needs a
    // non-empty target; with an empty one no character is changed.
    if (sourceSet.size() > targetSet.size() && !targetSet.empty()) {
        padded +=
            RepeatChar(targetSet.back(), static_cast<int>(sourceSet.size() - targetSet.size()));
    }
    std::string result(text);
    for (char& c : result) {
        // The first position counts when the source set repeats a character.
        const auto p = sourceSet.find(c);
        if (p != std::string_view::npos && p < padded.size()) {
            c = padded[p];
        }
    }
    return result;
}

std::string RemoveChars(std::string_view text, std::string_view set) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (!inSet(c, set)) {
            result += c;
        }
    }
    return result;
}

std::string ReplaceText(std::string_view text, std::string_view pattern,
                        std::string_view replacement) {
    // An empty pattern would match at every position without moving i, and the loop would not end.
    if (pattern.empty() || pattern.size() > text.size()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Near the end compare() takes just what is left, so a remainder shorter than the pattern
        // cannot match. The search goes on behind the match: "aaa" with "aa" replaced by "b" gives
        // "ba".
        if (text.compare(i, pattern.size(), pattern) == 0) {
            result += replacement;
            i += pattern.size();
        } else {
            result += text[i];
            ++i;
        }
    }
    return result;
}

// A single pass: removing "ab" from "aabb" leaves a new "ab" standing.
std::string RemoveText(std::string_view text, std::string_view pattern) {
    return ReplaceText(text, pattern, {});
}

std::string_view extractFieldView(std::string_view text, std::string_view delimiters, int n) {
    if (text.empty() || n < 1) {
        return {};
    }
    std::size_t begin = 0;
    for (int field = 1; field < n; ++field) {
        const auto next = text.find_first_of(delimiters, begin);
        if (next == std::string_view::npos) {
            return {};
        }
        // May equal text.size() after a final delimiter; substr() accepts that and yields an empty
        // field. In "a,b;c" with the set ",;" field 2 begins at 2 and ends before 3.
        begin = next + 1;
    }
    const auto end = text.find_first_of(delimiters, begin);
    return text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

std::string ExtractField(std::string_view text, std::string_view delimiters, int n) {
    return std::string(extractFieldView(text, delimiters, n));
}
