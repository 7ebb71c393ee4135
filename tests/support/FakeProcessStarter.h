#pragma once

#include "core/services/ProcessStarter.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

/// Stands in for the system's processes: records every start and plays each started program
/// as scripted, so that a test decides exactly when the game ends.
class FakeProcessStarter final : public ProcessStarter {
public:
    struct Script {
        /// The wait that sees the program's end (1: the first wait already does).
        int endsAtWait = 1;
        platform::Process::Failure failure = platform::Process::Failure::None;
        /// Runs when the program starts (writes its logs, for example).
        std::function<void()> onStart;
        /// How it ends.
        platform::ProcessEnd end{platform::ProcessEnd::Kind::Exited, 0};
    };

    /// Queues how the next started programs behave; without one, a program ends at once.
    void queue(Script script) { scripts_.push_back(std::move(script)); }
    /// Queues a program that ends when the form waits for the given time.
    void queueEndingAtWait(int wait) {
        Script script;
        script.endsAtWait = wait;
        queue(std::move(script));
    }

    Started start(const platform::ProcessStart& request) override {
        requests.push_back(request);
        Script script;
        if (!scripts_.empty()) {
            script = std::move(scripts_.front());
            scripts_.pop_front();
        }
        Started started;
        started.failure = script.failure;
        if (script.failure != platform::Process::Failure::None) {
            return started;
        }
        if (script.onStart) {
            script.onStart();
        }
        started.process = std::make_unique<Program>(*this, script.endsAtWait, script.end);
        ++running;
        return started;
    }

    std::vector<platform::ProcessStart> requests;
    /// The time-out of every wait, in order.
    std::vector<std::chrono::milliseconds> waits;
    /// Programs started and not yet released.
    int running = 0;

private:
    class Program final : public StartedProcess {
    public:
        Program(FakeProcessStarter& owner, int endsAtWait, platform::ProcessEnd end)
            : owner_(owner), endsAt_(endsAtWait), end_(end) {}
        ~Program() override { --owner_.running; }
        bool waitForEnd(std::chrono::milliseconds timeout) override {
            owner_.waits.push_back(timeout);
            ++waited_;
            return hasEnded();
        }
        bool hasEnded() override { return waited_ >= endsAt_; }
        platform::ProcessEnd end() override { return hasEnded() ? end_ : platform::ProcessEnd{}; }

    private:
        FakeProcessStarter& owner_;
        int endsAt_;
        platform::ProcessEnd end_;
        int waited_ = 0;
    };

    std::deque<Script> scripts_;
};
