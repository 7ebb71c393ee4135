#include "platform/Process.h"

#include "platform/Paths.h"
#include "platform/detail/ProcessPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <windows.h>

namespace platform {

using detail::absoluteNative;

Process Process::start(const ProcessStart& request) {
    Process process;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag the system ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(request.showWindow ? SW_SHOWNORMAL : SW_HIDE);
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into the command line it is given.
    std::string commandLine = request.commandLine;
    // CreateProcessA would complete a partial program name from the current directory, and does
    // not search PATH for it.
    const std::string program = absoluteNative(request.program);
    const std::string directory = toNative(request.workingDirectory);
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
        return process;
    }
    // Closing the thread handle does not stop the thread; it only gives up a handle that nothing
    // here uses.
    CloseHandle(info.hThread);
    process.handles_.process = info.hProcess;
    process.failure_ = Failure::None;
    return process;
}

bool Process::waitForEnd(std::chrono::milliseconds timeout) {
    if (ended_ || handles_.process == nullptr) {
        return true;
    }
    const auto ms =
        static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0));
    ended_ = WaitForSingleObject(handles_.process, ms) == WAIT_OBJECT_0;
    DWORD code = 0;
    if (ended_ && GetExitCodeProcess(handles_.process, &code)) {
        // An exception nothing handled ends a program with its code, an NTSTATUS of error
        // severity (0xC...), or a breakpoint's.
        constexpr DWORD errorSeverity = 0xC0000000U;
        constexpr DWORD breakpoint = 0x80000003U;
        const bool crashed = ((code & 0xF0000000U) == errorSeverity) || code == breakpoint;
        end_ = {crashed ? ProcessEnd::Kind::Crashed : ProcessEnd::Kind::Exited, code};
    }
    return ended_;
}

bool Process::hasEnded() {
    return waitForEnd(std::chrono::milliseconds(0));
}

// Clearing the handle makes a second call harmless, where closing it twice could hit a handle
// reused for something else. The program itself keeps running.
void Process::release() noexcept {
    if (handles_.process != nullptr) {
        CloseHandle(handles_.process);
        handles_.process = nullptr;
    }
}

bool isWindowsProgram(std::string_view path) {
    const HANDLE file =
        CreateFileA(toNative(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char head[2] = {};
    DWORD read = 0;
    // A file of fewer than two bytes reads successfully but short, so the count is checked as
    // well.
    const bool ok = ReadFile(file, head, sizeof head, &read, nullptr) && read == sizeof head;
    CloseHandle(file);
    return ok && head[0] == 'M' && head[1] == 'Z';
}

namespace {
bool isProgramFile(const std::string& native) {
    const DWORD a = GetFileAttributesA(native.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A name without an extension stands for a program with one of the extensions the
// system runs (PATHEXT), as the command prompt finds programs.
std::vector<std::string> programFileNames(std::string_view name) {
    // Only the part after the last separator is searched for a dot, so "v1.2\tool" still gets
    // extensions. With no separator, npos + 1 wraps to 0 and the whole name is taken.
    const std::string_view last = name.substr(name.find_last_of("\\/:") + 1);
    if (last.find('.') != std::string_view::npos) {
        return {std::string(name)};
    }
    const char* variable = std::getenv("PATHEXT");
    const std::string extensions = variable != nullptr ? variable : ".COM;.EXE;.BAT;.CMD";
    std::vector<std::string> names;
    std::size_t begin = 0;
    while (begin < extensions.size()) {
        std::size_t end = extensions.find(';', begin);
        if (end == std::string::npos) {
            end = extensions.size();
        }
        // Empty entries and those without a leading dot are skipped: ".EXE;;BAT" with "tool" gives
        // only "tool.EXE".
        if (end > begin && extensions[begin] == '.') {
            names.push_back(std::string(name) + extensions.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return names;
}
} // namespace

void ignoreBrokenPipes() {
    // A broken pipe is an error code on Windows already.
}

std::string findOnPath(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    const std::vector<std::string> candidates = programFileNames(name);
    if (name.find_first_of("\\/:") != std::string_view::npos) {
        // Never a path relative to the current directory, which is the game's.
        const bool absolute = isPathSeparator(name.front()) ||
                              (name.size() >= 3 && name[1] == ':' && isPathSeparator(name[2]));
        if (!absolute) {
            return {};
        }
        for (const std::string& c : candidates) {
            if (isProgramFile(toNative(c))) {
                return fromNative(absoluteNative(c));
            }
        }
        return {};
    }
    const char* variable = std::getenv("PATH");
    const std::string searchPath = variable != nullptr ? variable : "";
    std::size_t begin = 0;
    // The last entry sets begin to size + 1, which ends the loop.
    while (begin <= searchPath.size()) {
        std::size_t end = searchPath.find(';', begin);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        const std::filesystem::path folder(searchPath.substr(begin, end - begin));
        // Empty entries and relative ones such as "." are passed over, so the current directory is
        // not searched through them.
        if (folder.is_absolute()) {
            // Folders come before extensions: a match in an earlier folder wins, and within one
            // folder the order of PATHEXT decides.
            for (const std::string& c : candidates) {
                const std::string native = (folder / c).string();
                if (isProgramFile(native)) {
                    return fromNative(native);
                }
            }
        }
        begin = end + 1;
    }
    return {};
}

} // namespace platform
