#pragma once

#include <chrono>

/// A program that the form started; destroying it releases the form's hold on it.
class StartedProcess {
public:
    virtual ~StartedProcess() = default;

    /// Blocks until the program has ended or the time is up; true when it has ended.
    virtual bool waitForEnd(std::chrono::milliseconds timeout) = 0;
    virtual bool hasEnded() = 0;
};
