#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "game/GameLaunch.h"
#include "platform/Files.h"
#include "platform/PathText.h"
#include "platform/Paths.h"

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
    writeLocationAndHashFiles();
    setConfigChanged(false);
}

void TMainForm::writeLocationAndHashFiles() {
    addLog("       Write configuration files ...");
    addLog("    " + files_.configFileName);
    writeToolFile(m4Locations, locationsOnDisk_, files_.locationFileName);
    writeToolFile(m4Hashes, hashesOnDisk_, files_.hashFileName);
}

ToolFileWrite TMainForm::writeToolFile(Pane& pane, DiskCopy& copy, const std::string& path,
                                       bool madeHere) {
    // Another window or the command line may have written the file since this one read it.
    const bool edited = madeHere || pane.revision() != copy.paneRevision;
    const platform::FileStamp onDisk = platform::currentStamp(path);
    const bool changedOnDisk = !copy.known ? onDisk.exists : onDisk != copy.stamp;
    const auto readAgain = [&] {
        if (onDisk.exists) {
            showFileInPane(pane, copy, path, platform::readFile(path));
        } else {
            pane.clear();
            copy = {onDisk, pane.revision(), true};
        }
    };
    if (!edited) {
        if (changedOnDisk && (onDisk.exists || copy.known)) {
            readAgain();
            addLog("    " + path + " changed on disk, read again, not written");
            return ToolFileWrite::ReadAgain;
        }
        addLog("    " + path + " unchanged, not written");
        return ToolFileWrite::Unchanged;
    }
    if (changedOnDisk &&
        !dialogs().confirm(platform::shownPath(path) +
                               " was changed on disk since it was read, and its pane was "
                               "changed here too."
                               "\r"
                               "Replace the file with the pane's text? No keeps the file as it "
                               "is on disk and reads it into the pane.",
                           true, Dialogs::Button::No)) {
        readAgain();
        addLog("    " + path + " changed on disk, kept and read again, not written");
        return ToolFileWrite::ReadAgain;
    }
    // A text that ends with its break is written as it stands: a table of many megabytes
    // needs no copy.
    const std::string& text = pane.text();
    if (text.empty() || text.back() == '\n') {
        saves_.writeFile(path, text);
        copy.stamp = platform::stampOf(path, text);
    } else {
        const std::string bytes = pane.savedBytes();
        saves_.writeFile(path, bytes);
        copy.stamp = platform::stampOf(path, bytes);
    }
    copy.paneRevision = pane.revision();
    copy.known = true;
    addLog("    " + path + " written");
    return ToolFileWrite::Written;
}

bool TMainForm::saveAllChanges() {
    // The edits count as saved only once every file of the save holds them; a write that
    // fails raises and leaves them marked, so the next Exit asks again.
    writeLocationAndHashFiles();
    if (!writeBuildSettingsFiles()) {
        return false;
    }
    for (const std::string_view file : {game::BuildSettingsHeader, game::EngineIni}) {
        addLog("    " + platform::joinPath(checkedGameDirectory_, file) + " written");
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
    if (gameRunning() &&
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
            if (!saveAllChanges()) {
                return;
            }
            break;
        }
    }
    quitRequested_ = true;
    // The wait for the game ends without a report; the game itself runs on.
    if (gameRunning()) {
        session_.detach();
    }
    emit quit();
}

void TMainForm::a4LoadConfigExecute() {
    ReadConfiguration();
}

void TMainForm::a4SaveConfigExecute() {
    WriteConfiguration();
}
