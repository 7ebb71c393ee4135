#pragma once

#include <string>
#include <string_view>
#include <utility>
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

/// Appends the line to a text of whole lines: its breaks made CR LF, and a CR LF after it.
void appendLine(std::string& text, std::string_view line);

/// A run of lines gathered in one text, as a pane holds them and a log file takes them:
/// each line's breaks made CR LF, and a CR LF after each. Lines gathered so cost no
/// allocation of their own, and the run is shown and written in one piece. A run of
/// megabytes (a scan's table or protocol) grows in the system's large pages where it
/// offers them.
class LineBlock {
public:
    LineBlock() = default;
    explicit LineBlock(const std::vector<std::string>& lines);

    /// Makes room for about this many bytes.
    void reserve(std::size_t bytes);
    void add(std::string_view line);

    /// The lines' bytes, a CR LF after each.
    const std::string& text() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }
    /// Hands over the bytes (and their memory); the block is empty afterwards.
    std::string release() noexcept { return std::exchange(text_, {}); }

private:
    std::string text_;
};
