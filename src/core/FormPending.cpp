// Operations whose subsystems are still being built; each raises until it lands.
#include "core/TMainForm.h"
#include "platform/Error.h"

namespace {
// The name becomes the start of the message: pending("LoadLogFiles") raises "LoadLogFiles is not
// available yet".
[[noreturn]] void pending(const char* name) { throw platform::Error(std::string(name) + " is not available yet"); }
} // namespace

// Does nothing instead of raising, so a configuration change passes without an error.
void TMainForm::OnConfigChange() {}
void TMainForm::WriteConfiguration() { pending("WriteConfiguration"); }
void TMainForm::ReadConfiguration() { pending("ReadConfiguration"); }
// The flag is set before the signal, so a slot that the emit runs directly already finds it set.
// Nothing is asked or saved on the way out.
void TMainForm::a4ExitExecute() { quitRequested_ = true; emit quit(); }
void TMainForm::a4LoadConfigExecute() { pending("a4LoadConfig"); }
void TMainForm::a4SaveConfigExecute() { pending("a4SaveConfig"); }
void TMainForm::CheckGameDirectory() { pending("CheckGameDirectory"); }
// Works without the pending subsystems, since it needs only GameFound and the action list; actions
// with a tag other than 0 are left as they are.
void TMainForm::UpdateActionStates() {
    for (Action* action : actions_) {
        if (action->tag() == 0) {
            action->setEnabled(GameFound);
        }
    }
}
void TMainForm::LoadLogFiles() { pending("LoadLogFiles"); }
void TMainForm::ReadBuildSettings() { pending("ReadBuildSettings"); }
void TMainForm::a4ReadSettingExecute() { pending("a4ReadSetting"); }
void TMainForm::a4SaveSettingsExecute() { pending("a4SaveSettings"); }
void TMainForm::cb4EuroClick() {}
void TMainForm::ScanHashes(const std::string&) { pending("ScanHashes"); }
void TMainForm::a4GenerateLocalHashtableExecute() { pending("a4GenerateLocalHashtable"); }
void TMainForm::a4GenerateBuildHashTableExecute() { pending("a4GenerateBuildHashTable"); }
void TMainForm::a4RestoreBuildHashTableExecute() { pending("a4RestoreBuildHashTable"); }
// Like the two handlers after it, an empty body, so using the pane or the tree raises no error.
void TMainForm::m4HashesDblClick() {}
void TMainForm::stv4CodebaseEnter() {}
void TMainForm::stv4CodebaseExit() {}
// No return value is needed here or in the lookups below, because pending is [[noreturn]]; a
// pending that could return would make them undefined behaviour.
std::int32_t TMainForm::LookupBuildFileDate(std::string_view) const { pending("LookupBuildFileDate"); }
std::string TMainForm::LookupBuildChecksum(std::string_view) const { pending("LookupBuildChecksum"); }
std::vector<std::string> TMainForm::SummariseErrorLog() const { pending("SummariseErrorLog"); }
void TMainForm::a4AnalyseExecute() { pending("a4Analyse"); }
