/*
 * Holds a text with CR LF breaks and, on demand, an index of where its lines start. Replacements
 * pass through setText and replaced(), which drop the index; appends first call startOfNewLine,
 * then extend the index where it is still valid. Both raise the revision before changed() goes
 * out, so a slot reading the pane then sees the finished state.
 */
#include "core/controls/Pane.h"

#include "platform/Files.h"
#include "util/LineList.h"

#include <algorithm>

namespace {
constexpr std::string_view crlf = "\r\n";

bool endsWithBreak(const std::string& text) {
    return text.ends_with(crlf);
}
} // namespace

void Pane::setText(std::string text) {
    // Normalising comes before the comparison, so a text that differs only in its style of breaks
    // counts as no change.
    text = normalizeLineBreaks(std::move(text));
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    replaced();
}

void Pane::loadFromFile(std::string_view path) {
    setText(platform::readFile(path));
}

std::string Pane::savedBytes() const {
    if (text_.empty() || endsWithBreak(text_)) {
        return text_;
    }
    return text_ + std::string(crlf);
}

void Pane::saveToFile(std::string_view path, const platform::SafeSave& saves) const {
    // A text that ends with its break is written as it stands: a table of many megabytes
    // needs no copy.
    if (text_.empty() || endsWithBreak(text_)) {
        saves.writeFile(path, text_);
        return;
    }
    saves.writeFile(path, savedBytes());
}

void Pane::ensureIndex() const {
    if (indexValid_) {
        return;
    }
    lineStarts_.clear();
    std::size_t begin = 0;
    // A final break opens no further line: "a\r\n" gives one start, 0, while "a\r\nb" gives 0 and
    // 3.
    while (begin < text_.size()) {
        lineStarts_.push_back(begin);
        const auto end = text_.find(crlf, begin);
        if (end == std::string::npos) {
            break;
        }
        begin = end + crlf.size();
    }
    indexValid_ = true;
}

std::size_t Pane::lineCount() const {
    ensureIndex();
    return lineStarts_.size();
}

// The returned view points into text_, so a later change of the pane can invalidate it.
std::string_view Pane::line(std::size_t index) const {
    ensureIndex();
    if (index >= lineStarts_.size()) {
        return {};
    }
    const std::string_view all(text_);
    const std::size_t begin = lineStarts_[index];
    const std::size_t next = index + 1 < lineStarts_.size() ? lineStarts_[index + 1] : all.size();
    std::size_t end = next;
    if (end >= begin + 2 && all.substr(end - 2, 2) == crlf &&
        (index + 1 < lineStarts_.size() || endsWithBreak(text_))) {
        end -= 2;
    }
    return all.substr(begin, end - begin);
}

std::vector<std::string_view> Pane::lines() const {
    return splitLines(text_);
}

std::string_view Pane::lastLine() const {
    std::string_view all(text_);
    if (all.ends_with(crlf)) {
        all.remove_suffix(crlf.size());
    } else if (all.empty()) {
        return {};
    }
    // Only one break was cut off, so "a\r\n\r\n" yields the empty line after "a".
    const auto previous = all.rfind(crlf);
    return previous == std::string_view::npos ? all : all.substr(previous + crlf.size());
}

void Pane::addLine(std::string_view line) {
    appendLine(line);
    emit changed();
}

void Pane::addLines(LineBlock block) {
    if (block.empty()) {
        return;
    }
    // Whole lines, each ending with CR LF: the index below finds every line's end.
    std::string lines = block.release();
    const std::size_t start = startOfNewLine();
    const std::size_t added = lines.size();
    // Without enough room in text_, the block's buffer takes over if its spare capacity holds the
    // old text: the insert moves the new lines up within that buffer, and the swap makes it the
    // pane's.
    if (text_.capacity() - start < added && lines.capacity() - added >= start) {
        lines.insert(0, text_);
        text_.swap(lines);
    } else {
        if (text_.capacity() - start < added) {
            // At least doubling the capacity keeps a long series of appends from copying the whole
            // text each time.
            platform::reserveGrowing(text_, std::max(start + added, 2 * text_.capacity()));
        }
        text_ += lines;
    }
    ++revision_;
    if (indexValid_) {
        // With start 3 and the block "x\r\ny\r\n", this adds 3 and 6.
        for (std::size_t begin = start; begin < start + added;) {
            lineStarts_.push_back(begin);
            begin = text_.find(crlf, begin) + crlf.size();
        }
    }
    emit changed();
}

std::size_t Pane::startOfNewLine() {
    if (!text_.empty() && !endsWithBreak(text_)) {
        text_ += crlf;
        // The last line has grown by its break: the index no longer fits.
        indexValid_ = false;
    }
    return text_.size();
}

void Pane::appendLine(std::string_view line) {
    const std::size_t start = startOfNewLine();
    ::appendLine(text_, line);
    ++revision_;
    if (indexValid_) {
        if (line.find_first_of("\r\n") != std::string_view::npos) {
            // A line with a break in it may count as several, so the index is rebuilt at the next
            // read.
            indexValid_ = false;
        } else {
            lineStarts_.push_back(start);
        }
    }
}

void Pane::setLines(const std::vector<std::string>& lines) {
    setText(joinLines(lines));
}

void Pane::clear() {
    setText({});
}

void Pane::replaced() {
    ++revision_;
    replacedRevision_ = revision_;
    indexValid_ = false;
    lineStarts_.clear();
    emit changed();
}

void Pane::beginUpdate() {
    ++suspended_;
}

void Pane::endUpdate() {
    // Calls nest: after two beginUpdate() calls only the second endUpdate() raises the signal, and
    // a surplus endUpdate() does nothing.
    if (suspended_ > 0 && --suspended_ == 0) {
        emit updatesResumed();
    }
}
