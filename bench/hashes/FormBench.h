#pragma once

// What the benches of "Generate local hashes" through the form share (POSIX only): a
// scratch folder that holds the form's executable path, the services of a form started
// without configuration, and the steps around the action.

#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "support/ScriptedDialogs.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace bench {

/// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class ScratchFolder {
public:
    ScratchFolder()
        : path_((std::filesystem::temp_directory_path() / "quorrel-bench-XXXXXX").string()),
          made_(::mkdtemp(path_.data()) != nullptr) {}
    ~ScratchFolder() {
        if (made_) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool made_;
};

/// The exit status of a bench called the wrong way, after its usage on standard error.
inline int usage(const char* program, const char* arguments) {
    std::cerr << "usage: " << program << " " << arguments << "\n";
    return 2;
}

/// The services of a form started without configuration: dialogs that answer Yes, the
/// system's clock, process starter and locale. Its executable path lies in a scratch folder,
/// so that its protocol goes to the default log file there.
struct FormServices {
    ScratchFolder scratch;
    ScriptedDialogs dialogs;
    const platform::SystemClock clock;
    SystemProcessStarter processes;

    FormServices() { dialogs.setDefaultAnswer(true); }

    /// False, with the reason on standard error, when the scratch folder could not be made.
    bool ready() const {
        if (!scratch.made()) {
            std::cerr << "cannot make a scratch directory\n";
        }
        return scratch.made();
    }

    FormEnvironment environment(Progress* progress) {
        FormEnvironment env;
        env.executablePath = platform::fromNative(scratch.path() + "/Quorrel.exe");
        env.dialogs = &dialogs;
        env.clock = &clock;
        env.processes = &processes;
        env.progress = progress;
        env.locale = platform::LocaleFormat::system();
        return env;
    }
};

/// Makes the game's folder the current directory, as the form's actions expect; false,
/// with the reason on standard error, when it cannot.
inline bool enterGame(const char* game) {
    if (!platform::setCurrentDirectory(platform::fromNative(game))) {
        std::cerr << "cannot change to " << game << "\n";
        return false;
    }
    return true;
}

/// The exit status after the action: 1, with the first error on standard error, when the
/// form showed one; else 0.
inline int errorStatus(const ScriptedDialogs& dialogs) {
    if (!dialogs.errors().empty()) {
        std::cerr << dialogs.errors().front() << "\n";
        return 1;
    }
    return 0;
}

} // namespace bench
