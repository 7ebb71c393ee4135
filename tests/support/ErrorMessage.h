#pragma once

#include "platform/Error.h"

#include <functional>
#include <string>

/// The message of the platform error the operation throws, or "no error" when it throws
/// none, so that a test can state the whole message in one comparison.
inline std::string messageOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const platform::Error& e) {
        return e.what();
    }
    return "no error";
}
