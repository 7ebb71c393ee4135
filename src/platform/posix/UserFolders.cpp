/*
 * Works out where the user's settings and state belong and explains why a folder cannot be
 * written. userFolders takes absolute XDG variables first and falls back on folders below
 * homeFolder. unwritableFolderAbove climbs to an existing folder and tests it with folderWritable;
 * writeRightsAdvice words the message for a folder, trying the closer advice for the user's home
 * before the general one. homeFolder and the helpers work with native paths, while the other
 * public functions convert at their edges with toNative and fromNative.
 */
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
        // A home of "/" is dropped before joining, so the result is /.config and not //.config.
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
    // A missing home matters only if one of the two variables has to fall back on it.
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
    // The mode is looked at as well because access grants root writing whatever the bits say.
    // Creating a file in a folder takes the search right too, hence X_OK.
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           posix::hasWriteBit(st.st_mode) && ::access(native.c_str(), W_OK | X_OK) == 0;
}

// Returns an empty string when the nearest existing folder can be written. For /home/u/a/b/file
// with only /home/u present, the loop goes from /home/u/a/b over /home/u/a to /home/u and tests
// that one; it cannot climb past the root, which has no relative part.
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

namespace {

// The permissions in the form ls shows them: "rwxr-xr-x".
std::string permissionText(mode_t mode) {
    std::string text = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        // The mask moves from the owner's read bit down to the last execute bit: 0644 keeps places
        // 0, 1, 3 and 6 and gives "rw-r--r--".
        if ((mode & (0400 >> bit)) == 0) {
            text[static_cast<std::size_t>(bit)] = '-';
        }
    }
    return text;
}

std::string accountName(uid_t uid) {
    // getpwuid may reuse its buffer on the next call, so the name is copied out; an account
    // without an entry shows as its number.
    const passwd* account = ::getpwuid(uid);
    return account != nullptr ? std::string(account->pw_name) : std::to_string(uid);
}

bool isInside(const std::string& native, const std::string& folder) {
    // The added slash keeps /home/anna from counting as inside /home/ann. A home of "/" is left
    // out because it would contain every absolute path.
    return !folder.empty() && folder != "/" &&
           (native == folder || native.starts_with(folder + "/"));
}

// A folder of the user's own home: what keeps the user out, and the command that mends it.
std::string homeFolderAdvice(const std::string& native, std::string_view folder) {
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        return {};
    }
    const std::string quoted = "'" + native + "'";
    const std::string user = accountName(::getuid());
    std::string text =
        "You have no rights to write in the folder " + std::string(folder) + " of your home: ";
    // Ownership comes first, since chmod is refused to a user who does not own the folder; only
    // then do the owner's own bits tell anything.
    if (st.st_uid != ::getuid()) {
        return text + "it belongs to " + accountName(st.st_uid) + ", not to you (" + user +
               "), as a program run as root leaves it. Make it yours again with: sudo chown -R " +
               user + " " + quoted + ", then save again; running Quorrel as root would only " +
               "leave more such files.";
    }
    if ((st.st_mode & S_IWUSR) == 0 || (st.st_mode & S_IXUSR) == 0) {
        return text + "it is yours, but its permissions (" + permissionText(st.st_mode) +
               ") do not let you write in it. Allow it with: chmod u+rwx " + quoted +
               ", then save again.";
    }
    return text + "it is yours and its permissions (" + permissionText(st.st_mode) +
           ") allow writing, so the file system refuses it (mounted read-only, or an "
           "attribute such as chattr +i). Check it with: lsattr -d " +
           quoted + " and findmnt -T " + quoted + ".";
}

} // namespace

std::string writeRightsAdvice(std::string_view folder) {
    const std::string native = toNative(folder);
    // Root gets the general text, as the advice for a home folder speaks to an ordinary user; so
    // does a folder that stat cannot read, for which homeFolderAdvice returns nothing.
    if (::getuid() != 0 && isInside(native, homeFolder())) {
        if (std::string advice = homeFolderAdvice(native, folder); !advice.empty()) {
            return advice;
        }
    }
    return "You have no rights to write in the folder " + std::string(folder) +
           ". Run Quorrel once as administrator (root), or give your user write rights to "
           "that folder (chown or chmod), and save again.";
}

} // namespace platform
