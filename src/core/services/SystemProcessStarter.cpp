/*
 * Starts a program through platform::Process and, once it runs, wraps it as a StartedProcess whose
 * calls go straight to the process it owns.
 */
#include "core/services/SystemProcessStarter.h"

namespace {

class SystemProcess final : public StartedProcess {
public:
    explicit SystemProcess(platform::Process process) : process_(std::move(process)) {}
    bool waitForEnd(std::chrono::milliseconds timeout) override {
        return process_.waitForEnd(timeout);
    }
    bool hasEnded() override { return process_.hasEnded(); }
    platform::ProcessEnd end() override { return process_.end(); }

private:
    platform::Process process_;
};

} // namespace

ProcessStarter::Started SystemProcessStarter::start(const platform::ProcessStart& request) {
    platform::Process process = platform::Process::start(request);
    Started started;
    // The failure is copied out first because the move below gives the process away.
    started.failure = process.failure();
    if (process.started()) {
        started.process = std::make_unique<SystemProcess>(std::move(process));
    }
    return started;
}
