#pragma once

#include "core/controls/Pane.h"
#include "core/work/LogTail.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/// The game's three logs followed into their panes while the game runs, and the running
/// count of the error log's entries. The game session's running state drives it: begin
/// before the game starts, poll at every tick of its timer, end when the game has ended.
class LiveLogs {
public:
    /// The panes of error.log, compile.log and system.log, in that order.
    LiveLogs(Pane& errorLog, Pane& compileLog, Pane& systemLog);

    /// Takes the logs of the game's folder (absolute) as they are before the game starts.
    void begin(const std::string& gameFolder);
    /// Looks at every log once, appending at most budget bytes of each. True when the
    /// counts of errors changed.
    bool poll();
    /// A log had more to read than the last look took.
    bool behind() const noexcept { return behind_; }
    void end() noexcept { active_ = false; }

    /// True while the logs are followed and the error log has been written since the game
    /// started: only then do the counts belong to this run.
    bool counting() const noexcept { return active_ && tails_.front().following(); }
    /// The error log's entries so far (two lines each), and how many of them differ.
    std::size_t errors() const noexcept { return errors_; }
    std::size_t distinctErrors() const noexcept { return distinct_.size(); }

    /// What one look reads of a log at most: a log that grows by a hundred megabytes is
    /// caught up with in runs the window shows between its events.
    static constexpr std::size_t budget = std::size_t{1} << 20U;

private:
    void countLines(std::string_view lines, bool restarted);

    std::array<Pane*, 3> panes_;
    std::vector<LogTail> tails_;
    bool active_ = false;
    bool behind_ = false;
    std::size_t errors_ = 0;
    /// The first line of an entry whose second line has not come yet.
    std::string firstLine_;
    bool haveFirstLine_ = false;
    /// The distinct entries, by a hash of their two lines.
    std::unordered_set<std::uint64_t> distinct_;
};
