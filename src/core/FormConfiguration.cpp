// Placeholders until this subsystem lands; each raises when used.
#include "core/TMainForm.h"
#include "platform/Error.h"

namespace {
[[noreturn]] void pending(const char* name) { throw platform::Error(std::string(name) + " is not available yet"); }
} // namespace

void TMainForm::OnConfigChange() {}

void TMainForm::WriteConfiguration() { pending("WriteConfiguration"); }

void TMainForm::ReadConfiguration() { pending("ReadConfiguration"); }

void TMainForm::a4ExitExecute() { quitRequested_ = true; emit quit(); }

void TMainForm::a4LoadConfigExecute() { pending("a4LoadConfig"); }

void TMainForm::a4SaveConfigExecute() { pending("a4SaveConfig"); }
