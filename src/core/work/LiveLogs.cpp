/*
 * Follows three logs into three panes through one LogTail each, and counts entries from the lines
 * the first tail passes on. The begin method pairs files with panes by index and resets the
 * counts; each poll then reads on in every tail.
 */
#include "core/work/LiveLogs.h"

#include "game/GameLogs.h"
#include "platform/PathText.h"
#include "util/LineList.h"

#include <functional>

LiveLogs::LiveLogs(Pane& errorLog, Pane& compileLog, Pane& systemLog)
    : panes_{&errorLog, &compileLog, &systemLog} {}

void LiveLogs::begin(const std::string& gameFolder) {
    tails_.clear();
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        tails_.emplace_back(platform::joinPath(gameFolder, game::GameLogFiles[i]), *panes_[i]);
    }
    tails_.front().onLines = [this](std::string_view lines, bool restarted) {
        countLines(lines, restarted);
    };
    for (LogTail& tail : tails_) {
        tail.begin();
    }
    errors_ = 0;
    distinct_.clear();
    haveFirstLine_ = false;
    active_ = true;
    behind_ = false;
}

bool LiveLogs::poll() {
    if (!active_) {
        return false;
    }
    const bool wasCounting = counting();
    const std::size_t errors = errors_;
    behind_ = false;
    for (LogTail& tail : tails_) {
        // The poll stands first in the condition, so a log that is behind does not keep the later
        // ones from being read.
        behind_ = tail.poll(budget) || behind_;
    }
    return counting() != wasCounting || errors_ != errors;
}

void LiveLogs::countLines(std::string_view lines, bool restarted) {
    if (restarted) {
        errors_ = 0;
        distinct_.clear();
        haveFirstLine_ = false;
        return;
    }
    // An entry is a pair of lines; entries of the same two lines are one error, as the
    // report counts them.
    for (const std::string_view line : splitLines(lines)) {
        // A half entry carries over between looks: lines A, B, A, B, A give 2 errors, 1 of them
        // distinct, and the last A waits for its second line.
        if (!haveFirstLine_) {
            firstLine_.assign(line);
            haveFirstLine_ = true;
            continue;
        }
        haveFirstLine_ = false;
        firstLine_ += '\n';
        firstLine_ += line;
        ++errors_;
        distinct_.insert(std::hash<std::string>{}(firstLine_));
    }
}
