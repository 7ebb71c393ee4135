/*
 * Looks the launcher up anew at each call, with "wine" as default.
 */
#include "core/TMainForm.h"
#include "platform/Ini.h"

std::string TMainForm::launcherProgram() const {
    return platform::readProfileString(ConfigFileName, "Main", "Launcher", "wine");
}
