#pragma once

#include "platform/Process.h"

#include <chrono>

/// A program that the form started; destroying it releases the form's hold on it.
class StartedProcess {
public:
    virtual ~StartedProcess() = default;

    /// Blocks until the program has ended or the time is up; true when it has ended.
    virtual bool waitForEnd(std::chrono::milliseconds timeout) = 0;
    virtual bool hasEnded() = 0;
    /// How it ended, once it has; the system's programs tell, others may not.
    virtual platform::ProcessEnd end() { return {}; }
};
