#pragma once

#include "core/form/FoundGames.h"
#include "core/services/Clipboard.h"
#include "core/services/DesktopShell.h"
#include "core/services/Dialogs.h"
#include "core/services/ProcessStarter.h"
#include "core/services/Progress.h"
#include "platform/DateTime.h"
#include "platform/SafeSave.h"

#include <functional>
#include <string>
#include <vector>

/// What the form gets from outside: where it runs and the services it uses, so that a
/// test can stand in for each of them.
struct FormEnvironment {
    /// The running executable's full path in the tool's form ("C:\Apps\Quorrel.exe").
    std::string executablePath;
    /// The command-line arguments after the program's own path.
    std::vector<std::string> arguments;
    /// Required, as are the clock and the process starter.
    Dialogs* dialogs = nullptr;
    const platform::Clock* clock = nullptr;
    platform::LocaleFormat locale;
    /// Starts the game: the system's processes in the tool, a stand-in in tests.
    ProcessStarter* processes = nullptr;
    /// Lets the window handle its pending events (repaints, input, the actions chosen, the
    /// game session's timer) between the slices of the game session's wait; without one,
    /// nothing is handled during the wait.
    std::function<void()> processEvents;
    /// Opens files with their default action (the localized edition's batch file).
    DesktopShell* shell = nullptr;
    /// Shows the progress of every job (scans, the audit, reports) and lets the user cancel
    /// it; without one, jobs run to their end unseen.
    Progress* progress = nullptr;
    /// Finds the game's folders on this computer, best first, the configured one (given)
    /// first; without one, nothing is searched. It may run on a thread of its own.
    std::function<FoundGames(const std::string& configured)> findGames;
    /// Runs findGames beside the window, whose list fills in when it ends; otherwise (as in
    /// most tests) on the window's thread, done when searchGames returns.
    bool searchGamesInBackground = false;
    /// Takes the texts copied for a forum post; without one, nothing can be copied.
    Clipboard* clipboard = nullptr;
    /// Told each step of every rewrite in place the form's saves make, on the saving
    /// thread: a test stops a save there, or looks where its backup lies. Optional.
    std::function<void(platform::SaveStep)> saveSteps;
};
