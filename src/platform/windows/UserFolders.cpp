#include "platform/UserFolders.h"

#include "platform/PathText.h"
#include "platform/Paths.h"
#include "platform/detail/TemporaryFiles.h"

#include <string>

#include <windows.h>

namespace platform {

std::optional<UserFolders> userFolders(std::string_view) {
    // A Windows program keeps its files beside itself, where its installer put it for the
    // one user (the user's own programs folder).
    return std::nullopt;
}

std::string homeFolder() {
    const DWORD size = GetEnvironmentVariableA("USERPROFILE", nullptr, 0);
    std::string home(size, '\0');
    const DWORD n = size == 0 ? 0 : GetEnvironmentVariableA("USERPROFILE", home.data(), size);
    home.resize(n > 0 && n < size ? n : 0);
    return home;
}

bool folderWritable(std::string_view folder) {
    if (!directoryExists(folder)) {
        return false;
    }
    // Rights on Windows are lists of rules that only an attempt weighs correctly; the
    // read-only attribute of a folder does not stop new files.
    const std::string probe =
        detail::temporaryNameBeside(joinPath(toNative(folder), "quorrel-write-test"));
    const HANDLE h = CreateFileA(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_EXISTS;
    }
    CloseHandle(h);
    return true;
}

std::string unwritableFolderAbove(std::string_view path) {
    const std::string native = toNative(path);
    const DWORD size = GetFullPathNameA(native.c_str(), 0, nullptr, nullptr);
    std::string full(size, '\0');
    const DWORD n = size == 0 ? 0 : GetFullPathNameA(native.c_str(), size, full.data(), nullptr);
    full.resize(n > 0 && n < size ? n : 0);
    std::string folder(withoutTrailingSeparators(directoryPart(full)));
    while (!folder.empty() && !directoryExists(folder + "\\")) {
        const std::string_view up = folderOf(folder);
        if (up.size() == folder.size()) {
            return {};
        }
        folder = std::string(withoutTrailingSeparators(up));
    }
    if (folder.empty() || folderWritable(folder + "\\")) {
        return {};
    }
    return folder;
}

std::string writeRightsAdvice(std::string_view folder) {
    return "You have no rights to write in the folder " + std::string(folder) +
           " (a folder under Program Files needs an administrator's). Run Quorrel once as "
           "administrator (right-click it, Run as administrator), or give your account write "
           "rights to that folder (its Properties, Security), and save again.";
}

} // namespace platform
