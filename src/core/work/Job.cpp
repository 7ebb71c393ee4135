/*
 * Runs a body of work once between the start and finish of the progress service and turns how it
 * ended into a state. The body calls step as it goes, and a cancel request leaves it there as an
 * exception that runBody catches.
 */
#include "core/work/Job.h"

#include "platform/PathText.h"

#include <stdexcept>

Job::Job(Progress* progress, std::string title, QObject* parent)
    : QObject(parent), progress_(progress), title_(std::move(title)) {}

void Job::runBody(const std::function<void()>& work) {
    if (state_ != State::Ready) {
        throw std::logic_error("a job runs once");
    }
    // The service is finished however the work ends.
    struct Shown {
        explicit Shown(Progress* progress, const std::string& title) : progress_(progress) {
            if (progress_ != nullptr) {
                progress_->start(title);
            }
        }
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;
        ~Shown() {
            if (progress_ != nullptr) {
                progress_->finish();
            }
        }
        Progress* progress_;
    };
    setState(State::Running);
    try {
        // Its scope ends with the try block, so finish() comes before the state changes to Done,
        // Cancelled or Failed.
        const Shown shown(progress_, title_);
        work();
    } catch (const WorkCancelled&) {
        setState(State::Cancelled);
        return;
    } catch (...) {
        setState(State::Failed);
        throw;
    }
    setState(State::Done);
}

void Job::step(std::size_t done, std::size_t total, std::string_view path) {
    done_ = done;
    total_ = total;
    // The folder is what a user recognises; the file changes too fast to read.
    if (progress_ != nullptr && !progress_->update(done, total, platform::folderOf(path))) {
        // The flag stays set, so a body that catches WorkCancelled and goes on is stopped again at
        // its next step.
        cancelRequested_ = true;
    }
    if (cancelRequested_) {
        throw WorkCancelled{};
    }
}

void Job::addLine(std::string_view line) {
    lines_.add(line);
    ++lineCount_;
    emit linesAdded(lineCount_);
}

void Job::setState(State state) {
    if (state_ != state) {
        state_ = state;
        emit stateChanged(state);
    }
}
