#include "core/work/LogTail.h"

#include "platform/FileTail.h"
#include "util/LineList.h"

LogTail::LogTail(std::string path, Pane& pane) : path_(std::move(path)), pane_(pane) {}

void LogTail::begin() {
    const platform::FileTail before = platform::readFileTail(path_, 0, 0, headBytes);
    existedBefore_ = before.exists;
    sizeBefore_ = before.size;
    identityBefore_ = before.identity;
    headBefore_ = before.head;
    following_ = false;
    offset_ = 0;
    partial_.clear();
}

bool LogTail::poll(std::size_t budget) {
    platform::FileTail now =
        platform::readFileTail(path_, following_ ? offset_ : 0, budget, headBytes);
    if (!now.exists) {
        // Deleted, or not yet made anew: the pane keeps its lines until the file is back.
        return false;
    }
    if (!following_) {
        if (existedBefore_ && now.size == sizeBefore_ && now.identity == identityBefore_ &&
            now.head == headBefore_) {
            return false;
        }
        restart();
    } else if (now.identity != identity_ || now.size < offset_ ||
               now.head.compare(0, head_.size(), head_) != 0) {
        restart();
        now = platform::readFileTail(path_, 0, budget, headBytes);
        if (!now.exists) {
            return false;
        }
    }
    identity_ = now.identity;
    head_ = now.head;
    offset_ += now.bytes.size();
    append(now.bytes);
    return offset_ < now.size;
}

void LogTail::restart() {
    following_ = true;
    offset_ = 0;
    partial_.clear();
    pane_.clear();
    if (onLines) {
        onLines({}, true);
    }
}

void LogTail::append(std::string_view bytes) {
    partial_.append(bytes);
    // Only whole lines go to the pane; a line break split between two looks (CR here, LF in
    // the next) is held with the rest of its line.
    std::size_t end = partial_.rfind('\n');
    if (end == std::string::npos) {
        if (partial_.size() <= longestHeldLine) {
            return;
        }
        end = partial_.size() - 1;
    }
    const std::string_view whole = std::string_view(partial_).substr(0, end + 1);
    LineBlock lines;
    lines.reserve(whole.size() + (whole.size() / 16));
    for (const std::string_view line : splitLines(whole)) {
        lines.add(line);
    }
    if (onLines) {
        onLines(lines.text(), false);
    }
    pane_.addLines(std::move(lines));
    partial_.erase(0, end + 1);
}
