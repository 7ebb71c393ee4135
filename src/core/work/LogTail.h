#pragma once

#include "core/controls/Pane.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// Follows one log that the running game writes into its pane. Until the file changes, the
/// pane keeps what it shows (the last run's log); from then on the pane shows the file, and
/// whole lines are appended as they come, in runs as the pane takes them. A log that is
/// shortened, deleted and written anew, or whose first bytes change, is followed from its
/// start again.
class LogTail {
public:
    /// Receives the lines appended in one look (whole lines, each ending in CR LF), and a
    /// restart (empty text, restarted true) when the file is followed from its start again.
    using Lines = std::function<void(std::string_view lines, bool restarted)>;

    /// The path is absolute: whatever happens to the current directory, it names the file
    /// of the game's folder.
    LogTail(std::string path, Pane& pane);

    /// Takes the file as it is before the game starts.
    void begin();
    /// Looks at the file once and appends what is new, at most budget bytes of it; true when
    /// more is waiting.
    bool poll(std::size_t budget);
    /// True once the file changed since begin() and the pane shows it.
    bool following() const noexcept { return following_; }

    Lines onLines;

    /// The first bytes compared to tell a file written anew.
    static constexpr std::size_t headBytes = 256;
    /// A line longer than this is shown in pieces while the game runs.
    static constexpr std::size_t longestHeldLine = std::size_t{1} << 20U;

private:
    void restart();
    void append(std::string_view bytes);

    std::string path_;
    Pane& pane_;
    // The file before the game started.
    bool existedBefore_ = false;
    std::uint64_t sizeBefore_ = 0;
    std::uint64_t identityBefore_ = 0;
    std::string headBefore_;
    // The file as followed.
    bool following_ = false;
    std::uint64_t offset_ = 0;
    std::uint64_t identity_ = 0;
    std::string head_;
    // The bytes after the last whole line read.
    std::string partial_;
};
