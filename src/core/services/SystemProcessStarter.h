/*
 * Declares the ProcessStarter that starts real processes of the system.
 */
#pragma once

#include "core/services/ProcessStarter.h"

/// The operating system's processes.
class SystemProcessStarter final : public ProcessStarter {
public:
    Started start(const platform::ProcessStart& request) override;
};
