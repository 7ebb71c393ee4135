#pragma once

#include "core/services/DesktopShell.h"

#include <cstdint>

/// The shell of the system the tool runs on.
class SystemShell final : public DesktopShell {
public:
    /// The window that owns what the shell shows; a native window handle, 0 for none.
    void setOwnerWindow(std::uintptr_t window) noexcept { ownerWindow_ = window; }

    bool open(const Request& request) override;

private:
    std::uintptr_t ownerWindow_ = 0;
};
