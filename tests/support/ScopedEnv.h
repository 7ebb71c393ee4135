#pragma once

#include <cstdlib>
#include <optional>
#include <string>

/// Sets an environment variable for the time of a test and puts back what it was (or
/// removes it when it was not set). Programs the test starts inherit it: a PATH of the
/// test's own keeps every program of the machine out of reach.
class ScopedEnv {
public:
    /// Sets the variable, or removes it while the value is nullopt.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(name, value ? value->c_str() : nullptr);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { set(name_, old_ ? old_->c_str() : nullptr); }

private:
    static void set(const char* name, const char* value) {
#ifdef _WIN32
        // Also the environment that CreateProcess hands on; an empty value removes it.
        _putenv_s(name, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
#endif
    }

    const char* name_;
    std::optional<std::string> old_;
};
