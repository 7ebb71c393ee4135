#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// A file to open with its default action, as the system's shell does.
struct ShellOpen {
    /// The file, in the tool's path form, relative to the directory or absolute.
    std::string file;
    /// The directory the opened program runs in; empty for the current directory.
    std::string directory;
    /// The window that owns what the shell shows (a window handle on Windows); 0 for none.
    std::uintptr_t ownerWindow = 0;
    /// Where Windows programs do not run natively: the program that runs them ("wine"),
    /// by name or path. A batch file is run through it; without it, or when it is not
    /// found, the desktop's default handler opens the file.
    std::string launcher;
};

/// Opens the file and returns at once: the opened program runs on its own, the caller never
/// waits for it, and no finished process is left behind unreaped. On Windows the shell's
/// default action for the file runs, maximised. False when nothing could be started.
bool openWithDefaultAction(const ShellOpen& request);

} // namespace platform
