#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "game/GameLaunch.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <chrono>

namespace {

// The window stays responsive by handling its events at least this often while it waits.
constexpr std::chrono::milliseconds waitSlice{100};

} // namespace

std::string TMainForm::launcherProgram() const {
    return game::launcherPath(
        platform::readProfileString(files_.configFileName, "Main", "Launcher", ""),
        platform::directoryPart(env_.executablePath));
}

bool TMainForm::RunAndWait(const std::string& program, const std::string& parameters,
                           const std::string& workingDirectory, bool showWindow, bool wait) {
    platform::ProcessStart request;
    request.program = game::programPath(program, workingDirectory, platform::currentDirectory());
    request.commandLine = game::commandLine(program, parameters);
    request.workingDirectory = workingDirectory;
    request.showWindow = showWindow;
    request.launcher = launcherProgram();
    ProcessStarter::Started started = env_.processes->start(request);
    if (!started.process) {
        startFailure_ = started.failure;
        return false;
    }
    startFailure_ = platform::Process::Failure::None;
    if (!wait) {
        return true;
    }
    StartedProcess& process = *started.process;
    process.waitForEnd(waitSlice);
    // The user may quit the tool during the wait; the game then runs on by itself.
    while (!process.hasEnded() && !stopWaiting_) {
        if (env_.processEvents) {
            env_.processEvents();
        }
        process.waitForEnd(waitSlice);
    }
    return true;
}

void TMainForm::a4StartGameExecute() {
    if (configChanged_ && dialogs().confirm(std::string(game::StartGameQuestion), false)) {
        // A save that fails raises and so ends the start here.
        if (!saveAllChanges()) {
            // The settings were not saved and the user has been told why; the game is not
            // started with a configuration other than the one asked for.
            return;
        }
    }
    stopWaiting_ = false;
    addLogEvent(game::StartingGameText);
    const std::string program = std::string(game::EngineExecutable);
    setGameRunning(true);
    bool started = false;
    try {
        started = RunAndWait(program, "", ".\\", true, true);
    } catch (...) {
        setGameRunning(false);
        throw;
    }
    setGameRunning(false);
    if (!started) {
        // The logs on disk are those of an earlier run: a report of them would pass for
        // this one's.
        reportStartFailure(startFailure_,
                           game::programPath(program, ".\\", platform::currentDirectory()));
        return;
    }
    // What the game wrote into its files is kept, where the panes hold no edits.
    refreshUneditedPane(m4EngineIni, engineIniOnDisk_, game::EngineIni);
    refreshUneditedPane(m4BuildSettings, buildSettingsOnDisk_, game::BuildSettingsHeader);
    if (stopWaiting_) {
        addLogEvent(game::StoppedWaitingText);
        return;
    }
    addLog(game::LoadingLogsStepLine);
    LoadLogFiles();
    a4AnalyseExecute();
    addLogEvent(game::GameStoppedText);
}

void TMainForm::setGameRunning(bool running) {
    if (gameRunning_ == running) {
        return;
    }
    gameRunning_ = running;
    UpdateActionStates();
    SetStatusText();
    emit gameRunningChanged(running);
}

void TMainForm::reportStartFailure(platform::Process::Failure failure, const std::string& program) {
    using Failure = platform::Process::Failure;
    if (failure == Failure::LauncherMissing) {
        const std::string launcher = launcherProgram();
        addLog(game::launcherMissingLine(launcher));
        dialogs().inform(game::launcherMissingText(launcher, files_.configFileName));
    } else if (!platform::fileExists(program)) {
        addLog(game::engineMissingLine(program));
        dialogs().inform(game::engineMissingText(program));
    } else {
        addLog(game::notStartedLine(program));
        dialogs().inform(game::notStartedText(program));
    }
}
