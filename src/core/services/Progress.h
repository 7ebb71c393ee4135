#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Shows how far a long operation has come and lets the user cancel it. The operation calls
/// start, then update for every item, then finish however it ends; whether and when anything
/// is shown is the service's choice.
class Progress {
public:
    virtual ~Progress() = default;

    virtual void start(const std::string& title) = 0;
    /// done files of about total (0 when the total is not known), working in the folder.
    /// False once the user asked to cancel.
    virtual bool update(std::size_t done, std::size_t total, std::string_view folder) = 0;
    virtual void finish() = 0;
};
