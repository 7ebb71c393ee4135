#pragma once

#include "core/services/DesktopShell.h"

#include <vector>

/// A shell that opens nothing and records what it was asked to open; it answers that the
/// file was opened unless told that nothing could be started.
class RecordingShell final : public DesktopShell {
public:
    bool open(const Request& request) override {
        requests.push_back(request);
        return opens;
    }

    std::vector<Request> requests;
    /// What open() answers.
    bool opens = true;
};
