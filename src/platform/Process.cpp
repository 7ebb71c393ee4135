/*
 * Gives a started program one owner: moving hands over its outcome and handles and leaves the
 * source as if never started, so one release() lets them go.
 */
#include "platform/Process.h"

#include "platform/Paths.h"
#include "platform/detail/ProcessPaths.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

namespace detail {

std::string absoluteNative(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(toNative(path), ec);
    // On failure the result may still be relative; no error is reported.
    return ec ? toNative(path) : absolute.string();
}

} // namespace detail

Process::Process(Process&& other) noexcept {
    *this = std::move(other);
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // Must come before handles_ is overwritten, or the program held until now could no longer
        // be released.
        release();
        failure_ = std::exchange(other.failure_, Failure::NotStarted);
        ended_ = std::exchange(other.ended_, false);
        end_ = std::exchange(other.end_, ProcessEnd{});
        handles_ = std::exchange(other.handles_, Handles{});
    }
    return *this;
}

Process::~Process() {
    release();
}

bool Process::started() const noexcept {
    return failure_ == Failure::None;
}

} // namespace platform
