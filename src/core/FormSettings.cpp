// Placeholders until this subsystem lands; each raises when used.
#include "core/TMainForm.h"
#include "platform/Error.h"

namespace {
[[noreturn]] void pending(const char* name) { throw platform::Error(std::string(name) + " is not available yet"); }
} // namespace

void TMainForm::ReadBuildSettings() { pending("ReadBuildSettings"); }

void TMainForm::a4ReadSettingExecute() { pending("a4ReadSetting"); }

void TMainForm::a4SaveSettingsExecute() { pending("a4SaveSettings"); }

void TMainForm::cb4EuroClick() {}
