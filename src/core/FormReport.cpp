// Placeholders until this subsystem lands; each raises when used.
#include "core/TMainForm.h"
#include "platform/Error.h"

namespace {
[[noreturn]] void pending(const char* name) { throw platform::Error(std::string(name) + " is not available yet"); }
} // namespace

void TMainForm::a4AnalyseExecute() { pending("a4Analyse"); }
