#pragma once

#include "core/services/Progress.h"

#include <cstddef>
#include <string>
#include <string_view>

/// Raised when the user cancels a long operation; it ends the work before anything is kept.
struct WorkCancelled {};

/// A long operation's link to the progress service, which may be missing (then it never
/// cancels). The service is finished however the scope ends.
class LongWork {
public:
    LongWork(Progress* progress, const std::string& title);
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
    ~LongWork();

    /// Reports done of about total files (0: not known), the current one at path; raises
    /// WorkCancelled when the user asked to cancel.
    void step(std::size_t done, std::size_t total, std::string_view path);

private:
    Progress* progress_;
};
