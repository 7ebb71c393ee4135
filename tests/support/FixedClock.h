#pragma once

#include "platform/DateTime.h"

/// A clock that always tells the time it was set to.
class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(platform::DateTime now = {2004, 12, 13, 14, 5, 9}) : now_(now) {}
    platform::DateTime now() const override { return now_; }
    void set(platform::DateTime now) { now_ = now; }

private:
    platform::DateTime now_;
};
