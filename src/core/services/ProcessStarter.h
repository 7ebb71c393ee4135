#pragma once

#include "core/services/StartedProcess.h"
#include "platform/Process.h"

#include <memory>

/// Starts programs for the form: the system's processes in the tool, a stand-in for the
/// game in tests.
class ProcessStarter {
public:
    struct Started {
        /// Empty when nothing was started.
        std::unique_ptr<StartedProcess> process;
        platform::Process::Failure failure = platform::Process::Failure::NotStarted;
    };

    virtual ~ProcessStarter() = default;
    virtual Started start(const platform::ProcessStart& request) = 0;
};
