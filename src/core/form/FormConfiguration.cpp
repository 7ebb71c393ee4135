#include "core/form/TMainForm.h"
#include "game/GameLaunch.h"

void TMainForm::OnConfigChange() {
    if (!gameFound_ || configChanged_) {
        return;
    }
    setConfigChanged(true);
    addLog("    Configuration changed ...");
    // The last save no longer holds everything there is to save.
    forgetSavedStatus();
}

void TMainForm::setConfigChanged(bool changed) {
    if (configChanged_ != changed) {
        configChanged_ = changed;
        emit configChangedChanged(changed);
    }
}

void TMainForm::WriteConfiguration() {
    writeToolFiles();
    setConfigChanged(false);
}

void TMainForm::writeToolFiles() {
    addLog("       Write configuration files ...");
    addLog("    " + files_.configFileName);
    m4Locations.saveToFile(files_.locationFileName, saves_);
    m4Hashes.saveToFile(files_.hashFileName, saves_);
}

bool TMainForm::saveEverything() {
    // The edits count as saved only once every file of the save holds them; a write that
    // fails raises and leaves them marked, so the next Exit asks again.
    writeToolFiles();
    if (!writeSettings()) {
        return false;
    }
    setConfigChanged(false);
    return true;
}

void TMainForm::ReadConfiguration() {
    addLog(" Read configuration file ...");
    addLog("    " + files_.configFileName);
    setConfigChanged(false);
}

void TMainForm::a4ExitExecute() {
    if (gameRunning_ &&
        !dialogs().confirm(std::string(game::StopWaitingQuestion), false, Dialogs::Button::No)) {
        return;
    }
    if (configChanged_) {
        switch (dialogs().ask("The configuration was changed."
                              "\r"
                              "Save changed configuration?")) {
        case Dialogs::Button::Cancel:
            return;
        case Dialogs::Button::No:
            break;
        case Dialogs::Button::Yes:
            // A save that fails raises or tells the user why: the program keeps running
            // with its changes.
            if (!saveEverything()) {
                return;
            }
            break;
        }
    }
    quitRequested_ = true;
    // The wait for the game ends without a report; the game itself runs on.
    stopWaiting_ = gameRunning_;
    emit quit();
}

void TMainForm::a4LoadConfigExecute() {
    ReadConfiguration();
}

void TMainForm::a4SaveConfigExecute() {
    WriteConfiguration();
}
