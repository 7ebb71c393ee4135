#include "platform/Shell.h"

#include "platform/Paths.h"
#include "platform/Process.h"

#include <windows.h>

#include <shellapi.h>

namespace platform {

bool openWithDefaultAction(const ShellOpen& request) {
    const char* directory = request.directory.empty() ? nullptr : request.directory.c_str();
    // No verb: the file's default action, which for a batch file is to run it.
    const HINSTANCE result =
        ::ShellExecuteA(reinterpret_cast<HWND>(request.ownerWindow), nullptr, request.file.c_str(),
                        nullptr, directory, SW_SHOWMAXIMIZED);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace platform
