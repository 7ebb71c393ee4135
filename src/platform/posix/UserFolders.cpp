#include "platform/UserFolders.h"

#include "platform/PathText.h"
#include "platform/Paths.h"
#include "platform/detail/PosixIo.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A base folder from the environment, without trailing slashes (the root stays "/");
// relative paths are ignored, as the XDG rules ask.
std::string absoluteFolder(const char* value) {
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    const std::string_view folder = withoutTrailingSeparators(value);
    return folder.empty() ? std::string("/") : std::string(folder);
}

std::string absoluteVariable(const char* name) {
    return absoluteFolder(std::getenv(name));
}

std::string baseFolder(const char* variable, const std::string& home, const char* fallback) {
    std::string base = absoluteVariable(variable);
    if (base.empty()) {
        base = (home == "/" ? std::string() : home) + fallback;
    }
    return base;
}

} // namespace

std::string homeFolder() {
    std::string home = absoluteVariable("HOME");
    if (home.empty()) {
        // Started with a cleared environment: the account's own entry still knows it.
        if (const passwd* account = ::getpwuid(::getuid()); account != nullptr) {
            home = absoluteFolder(account->pw_dir);
        }
    }
    return home;
}

std::optional<UserFolders> userFolders(std::string_view program) {
    const std::string home = homeFolder();
    const std::string config = absoluteVariable("XDG_CONFIG_HOME");
    const std::string state = absoluteVariable("XDG_STATE_HOME");
    if (home.empty() && (config.empty() || state.empty())) {
        return std::nullopt;
    }
    const auto folder = [&](const std::string& base) {
        return joinPath(fromNative(base), std::string(program) + "\\");
    };
    return UserFolders{folder(baseFolder("XDG_CONFIG_HOME", home, "/.config")),
                       folder(baseFolder("XDG_STATE_HOME", home, "/.local/state"))};
}

bool folderWritable(std::string_view folder) {
    const std::string native = toNative(folder);
    struct stat st {};
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           posix::hasWriteBit(st.st_mode) && ::access(native.c_str(), W_OK | X_OK) == 0;
}

std::string unwritableFolderAbove(std::string_view path) {
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::absolute(toNative(path), ec).lexically_normal().parent_path();
    while (!std::filesystem::is_directory(folder, ec) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    const std::string found = fromNative(folder.string());
    return folderWritable(found) ? std::string() : found;
}

std::string writeRightsAdvice(std::string_view folder) {
    return "You have no rights to write in the folder " + std::string(folder) +
           ". Run Quorrel once as administrator (root), or give your user write rights to "
           "that folder (chown or chmod), and save again.";
}

} // namespace platform
