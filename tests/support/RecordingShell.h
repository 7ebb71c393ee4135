#pragma once

#include "core/services/DesktopShell.h"

#include <vector>

/// A shell that opens nothing and records what it was asked to open.
class RecordingShell final : public DesktopShell {
public:
    void open(const Request& request) override { requests.push_back(request); }

    std::vector<Request> requests;
};
