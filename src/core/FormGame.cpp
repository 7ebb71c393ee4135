// Placeholders until this subsystem lands; each raises when used.
#include "core/TMainForm.h"
#include "platform/Error.h"

namespace {
[[noreturn]] void pending(const char* name) { throw platform::Error(std::string(name) + " is not available yet"); }
} // namespace

void TMainForm::CheckGameDirectory() { pending("CheckGameDirectory"); }

// Only actions with tag 0 follow GameFound; one with another tag keeps the enabled state it has.
void TMainForm::UpdateActionStates() {
    for (Action* action : actions_) {
        if (action->tag() == 0) {
            action->setEnabled(GameFound);
        }
    }
}

// Raises before any state is touched.
void TMainForm::LoadLogFiles() { pending("LoadLogFiles"); }
