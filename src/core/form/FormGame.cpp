#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "game/GameLogs.h"
#include "platform/Paths.h"

void TMainForm::CheckGameDirectory() {
    for (const std::string& line : game::checkHeadingLines(GameDirectory)) {
        addLog(line);
    }
    // Until this check has succeeded, the panes may hold another directory's files.
    checkedGameDirectory_.clear();
    platform::setCurrentDirectory(GameDirectory);
    // A save of the game's files that a kill interrupted is mended before they are read.
    recoverInterruptedSaves(".");
    recoverInterruptedSaves("program");
    const game::GameCheck result = game::firstMissingGameFile(
        [](std::string_view path) { return platform::fileExists(path); });
    if (result == game::GameCheck::NoEngine || result == game::GameCheck::NoEngineIni) {
        for (const std::string& line : game::missingFileLines(result)) {
            addLog(line);
        }
        return;
    }
    stv4ZorvDirectory.pointAt(GameDirectory);
    addLog(game::EngineIniFoundLine);
    if (result == game::GameCheck::NoBuildSettings) {
        for (const std::string& line : game::missingFileLines(result)) {
            addLog(line);
        }
        return;
    }
    addLog(game::BuildSettingsFoundLine);
    a4ReadSettingExecute();
    LoadLogFiles();
    gameFound_ = true;
    UpdateActionStates();
    checkedGameDirectory_ = platform::currentDirectory();
}

void TMainForm::UpdateActionStates() {
    for (Action* action : actions_) {
        if (action->tag() == 0) {
            action->setEnabled(gameFound_);
        }
    }
    // While a start of the game holds its files, nothing may change them or the directory
    // its logs are read from, and a second start would wait inside the first.
    const bool free = !session_.holdsGameFiles();
    for (Action* action :
         {&a4StartGame, &a4SaveSettings, &a4DeLocalizeBat, &a4RepairGameFiles, &a4UndoLastRepair}) {
        action->setEnabled(gameFound_ && free);
    }
    a4SearchZorvDirectory.setEnabled(free);
    for (Action* action : {&a4CopyReportMarkdown, &a4CopyReportBBCode}) {
        action->setEnabled(gameFound_ && env_.clipboard != nullptr);
    }
    updateAuditState();
    offerRepair(repairOffered_);
}

void TMainForm::LoadLogFiles() {
    addLog(game::LoadingLogsLine);
    Pane* const panes[] = {&m4ErrorLog, &m4CompileLog, &m4SystemLog};
    for (std::size_t i = 0; i < game::GameLogFiles.size(); ++i) {
        const std::string_view name = game::GameLogFiles[i];
        if (platform::fileExists(name)) {
            panes[i]->loadFromFile(name);
            addLog(game::logLoadedLine(name));
        }
    }
}
