#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "game/GameLaunch.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <chrono>

// A start of the game is a GameSession (core/work) that this file drives step by step:
// saving, starting, the wait, the logs and the report. The two calls that block until the
// game has ended, RunAndWait and a4StartGameExecute, are thin wrappers over the session's
// running state; the session's state alone decides what may touch the game's files.

namespace {

// The window stays responsive by handling its events at least this often while it waits.
constexpr std::chrono::milliseconds waitSlice{100};

} // namespace

std::string TMainForm::launcherProgram() const {
    return game::launcherPath(
        platform::readProfileString(files_.configFileName, "Main", "Launcher", ""),
        platform::directoryPart(env_.executablePath));
}

namespace {

// Ends the session as failed when the operation that drives it ends by an error (or returns
// early), so that the game's files are free again.
class FailUnlessEnded {
public:
    explicit FailUnlessEnded(GameSession& session, bool owned = true)
        : session_(session), owned_(owned) {}
    FailUnlessEnded(const FailUnlessEnded&) = delete;
    FailUnlessEnded& operator=(const FailUnlessEnded&) = delete;
    ~FailUnlessEnded() {
        if (owned_) {
            session_.fail();
        }
    }

private:
    GameSession& session_;
    bool owned_;
};

} // namespace

bool TMainForm::RunAndWait(const std::string& program, const std::string& parameters,
                           const std::string& workingDirectory, bool showWindow, bool wait) {
    platform::ProcessStart request;
    request.program = game::programPath(program, workingDirectory, platform::currentDirectory());
    request.commandLine = game::commandLine(program, parameters);
    request.workingDirectory = workingDirectory;
    request.showWindow = showWindow;
    request.launcher = launcherProgram();
    // A wait that no start of the game began is a session of its own.
    const bool ownSession = wait && session_.state() != GameSession::State::Starting;
    if (ownSession) {
        session_.begin(platform::currentDirectory());
        session_.starting();
    }
    const FailUnlessEnded failure(session_, ownSession);
    ProcessStarter::Started started = env_.processes->start(request);
    if (!started.process) {
        startFailure_ = started.failure;
        return false;
    }
    startFailure_ = platform::Process::Failure::None;
    if (!wait) {
        return true;
    }
    session_.running(std::move(started.process));
    // The user may quit the tool during the wait; the game then runs on by itself.
    session_.waitForEnd(waitSlice, env_.processEvents);
    if (ownSession && session_.state() == GameSession::State::Running) {
        session_.done();
    }
    return true;
}

void TMainForm::a4StartGameExecute() {
    session_.begin(platform::currentDirectory());
    const FailUnlessEnded failure(session_);
    if (configChanged_ && dialogs().confirm(std::string(game::StartGameQuestion), false)) {
        // A save that fails raises and so ends the start here.
        if (!saveAllChanges()) {
            // The settings were not saved and the user has been told why; the game is not
            // started with a configuration other than the one asked for.
            return;
        }
    }
    addLogEvent(game::StartingGameText);
    const std::string program = std::string(game::EngineExecutable);
    session_.starting();
    if (!RunAndWait(program, "", ".\\", true, true)) {
        session_.fail();
        // The logs on disk are those of an earlier run: a report of them would pass for
        // this one's.
        reportStartFailure(startFailure_,
                           game::programPath(program, ".\\", platform::currentDirectory()));
        return;
    }
    // What the game wrote into its files is kept, where the panes hold no edits.
    refreshUneditedPane(m4EngineIni, engineIniOnDisk_, game::EngineIni);
    refreshUneditedPane(m4BuildSettings, buildSettingsOnDisk_, game::BuildSettingsHeader);
    if (session_.state() == GameSession::State::Detached) {
        addLogEvent(game::StoppedWaitingText);
        return;
    }
    addLogEvent(game::gameEndedText(session_.ending()));
    session_.loadingLogs();
    // The logs are the session's folder's, whatever ran during the wait.
    if (platform::currentDirectory() != session_.gameFolder()) {
        platform::setCurrentDirectory(session_.gameFolder());
    }
    addLog(game::LoadingLogsStepLine);
    LoadLogFiles();
    session_.reporting();
    a4AnalyseExecute();
    addLogEvent(game::GameStoppedText);
    session_.done();
}

void TMainForm::onSessionStateChanged(GameSession::State from, GameSession::State to) {
    // The logs are taken as they are before the game can touch them, and followed while it
    // runs; once it has ended they are loaded whole.
    if (to == GameSession::State::Starting) {
        liveLogs_.begin(session_.gameFolder());
    } else if (from == GameSession::State::Running) {
        liveLogs_.end();
    }
    UpdateActionStates();
    const auto running = [](GameSession::State state) {
        return state == GameSession::State::Starting || state == GameSession::State::Running;
    };
    if (running(from) != running(to)) {
        SetStatusText();
        emit gameRunningChanged(running(to));
    }
}

void TMainForm::followLiveLogs() {
    if (liveLogs_.poll()) {
        SetStatusText();
    }
    // A flood of lines is caught up with at every turn of the wait, a run at a time.
    if (liveLogs_.behind()) {
        session_.tickSoon();
    }
}

void TMainForm::reportStartFailure(platform::Process::Failure failure, const std::string& program) {
    using Failure = platform::Process::Failure;
    if (failure == Failure::LauncherMissing) {
        const std::string launcher = launcherProgram();
        addLog(game::launcherMissingLine(launcher));
        dialogs().inform(game::launcherMissingText(platform::shownPath(launcher),
                                                   platform::shownPath(files_.configFileName)));
    } else if (!platform::fileExists(program)) {
        addLog(game::engineMissingLine(program));
        dialogs().inform(game::engineMissingText(platform::shownPath(program)));
    } else {
        addLog(game::notStartedLine(program));
        dialogs().inform(game::notStartedText(platform::shownPath(program)));
    }
}
