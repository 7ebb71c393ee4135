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
        if (started.failure == platform::Process::Failure::LauncherMissing) {
            addLog(game::launcherMissingLine(request.launcher));
        }
        return false;
    }
    if (!wait) {
        return true;
    }
    StartedProcess& process = *started.process;
    process.waitForEnd(waitSlice);
    while (!process.hasEnded()) {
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
        if (!saveEverything()) {
            // The settings were not saved and the user has been told why; the game is not
            // started with a configuration other than the one asked for.
            return;
        }
    }
    addLogEvent(game::StartingGameText);
    RunAndWait(std::string(game::EngineExecutable), "", ".\\", true, true);
    // What the game wrote into its files is kept, where the panes hold no edits.
    refreshUneditedPane(m4EngineIni, engineIniOnDisk_, game::EngineIni);
    refreshUneditedPane(m4BuildSettings, buildSettingsOnDisk_, game::BuildSettingsHeader);
    addLog(game::LoadingLogsStepLine);
    LoadLogFiles();
    a4AnalyseExecute();
    addLogEvent(game::GameStoppedText);
}
