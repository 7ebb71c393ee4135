#include "platform/Paths.h"

#include "platform/detail/CurrentDirectory.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::atomic<unsigned> directoryGeneration{0};

} // namespace

bool setCurrentDirectory(std::string_view path) {
    if (!detail::changeCurrentDirectory(path)) {
        return false;
    }
    ++directoryGeneration;
    return true;
}

unsigned currentDirectoryGeneration() {
    return directoryGeneration.load();
}

bool createDirectories(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(toNative(path)), ec);
    return directoryExists(path);
}

} // namespace platform
