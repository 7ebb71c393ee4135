#pragma once

#include "core/services/Progress.h"
#include "util/LineList.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Raised inside a job's work when the user cancelled it; the job ends before anything of it
/// is kept.
struct WorkCancelled {};

/// A long piece of work of the window (a hash scan, the audit, the report, a repair): it
/// runs its body to the end on the window's thread, shows its progress through the progress
/// service (the window's one binding for every job), can be cancelled, hands back its result
/// and gathers the protocol lines it has to say, which are added only once it is done.
class Job : public QObject {
    Q_OBJECT

public:
    enum class State { Ready, Running, Done, Cancelled, Failed };

    /// Without a progress service the job runs unseen and only cancel() stops it.
    Job(Progress* progress, std::string title, QObject* parent = nullptr);

    State state() const noexcept { return state_; }
    const std::string& title() const noexcept { return title_; }

    /// Runs the body, which reports through step() and addLine(), and returns its result;
    /// nothing when the job was cancelled. An error of the body fails the job and goes on to
    /// the caller. A job runs once.
    template <class Result> std::optional<Result> run(const std::function<Result(Job&)>& body) {
        std::optional<Result> result;
        runBody([&] { result.emplace(body(*this)); });
        return result;
    }

    /// Done of about total items (0: not known), the current one at path. Raises
    /// WorkCancelled once the job is to stop.
    void step(std::size_t done, std::size_t total, std::string_view path);
    /// Asks the job to stop at its next step.
    void cancel() noexcept { cancelRequested_ = true; }
    bool cancelRequested() const noexcept { return cancelRequested_; }

    /// Gathers a protocol line of the job.
    void addLine(std::string_view line);
    /// Makes room for about this many bytes of lines.
    void reserveLines(std::size_t bytes) { lines_.reserve(bytes); }
    /// Hands over the lines gathered so far.
    LineBlock takeLines() noexcept { return std::exchange(lines_, {}); }

    std::size_t done() const noexcept { return done_; }
    std::size_t total() const noexcept { return total_; }

signals:
    void stateChanged(Job::State state);
    /// A line was gathered; count is how many the job holds now.
    void linesAdded(std::size_t count);

private:
    /// Runs the work with the progress service started and finished around it, and sets the
    /// state by how it ended.
    void runBody(const std::function<void()>& work);
    void setState(State state);

    Progress* progress_;
    std::string title_;
    State state_ = State::Ready;
    bool cancelRequested_ = false;
    std::size_t done_ = 0;
    std::size_t total_ = 0;
    std::size_t lineCount_ = 0;
    LineBlock lines_;
};
