#include "core/TMainForm.h"

void TMainForm::OnConfigChange() {
    if (!GameFound || ConfigChanged) {
        return;
    }
    ConfigChanged = true;
    addLog("    Configuration changed ...");
    // The last save no longer holds everything there is to save.
    forgetSavedStatus();
}

void TMainForm::WriteConfiguration() {
    addLog("       Write configuration files ...");
    addLog("    " + ConfigFileName);
    m4Locations.saveToFile(LocationFileName);
    m4Hashes.saveToFile(HashFileName);
    ConfigChanged = false;
}

void TMainForm::ReadConfiguration() {
    addLog(" Read configuration file ...");
    addLog("    " + ConfigFileName);
    ConfigChanged = false;
}

void TMainForm::a4ExitExecute() {
    if (ConfigChanged && dialogs().confirm("The configuration was changed."
                                           "\r"
                                           "Save changed configuration?",
                                           false)) {
        // An error in either save propagates: the program keeps running with its changes.
        WriteConfiguration();
        if (!saveSettings()) {
            // The settings were not saved and the user has been told why: the program keeps
            // running, and the next Exit asks again.
            ConfigChanged = true;
            return;
        }
    }
    quitRequested_ = true;
    emit quit();
}

void TMainForm::a4LoadConfigExecute() {
    ReadConfiguration();
}

void TMainForm::a4SaveConfigExecute() {
    WriteConfiguration();
}
