#include "core/TMainForm.h"

void TMainForm::OnConfigChange() {
    if (!GameFound || ConfigChanged) {
        return;
    }
    ConfigChanged = true;
    addLog("    Configuration changed ...");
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
        a4SaveSettingsExecute();
        if (!InCheckedGameDirectory()) {
            // The settings were not saved; the user has been told why.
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
