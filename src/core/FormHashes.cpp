// Placeholders until this subsystem lands; each raises when used.
#include "core/TMainForm.h"
#include "platform/Error.h"

namespace {
[[noreturn]] void pending(const char* name) { throw platform::Error(std::string(name) + " is not available yet"); }
} // namespace

void TMainForm::ScanHashes(const std::string&) { pending("ScanHashes"); }

void TMainForm::a4GenerateLocalHashtableExecute() { pending("a4GenerateLocalHashtable"); }

void TMainForm::a4GenerateBuildHashTableExecute() { pending("a4GenerateBuildHashTable"); }

void TMainForm::a4RestoreBuildHashTableExecute() { pending("a4RestoreBuildHashTable"); }

void TMainForm::m4HashesDblClick() {}

void TMainForm::stv4CodebaseEnter() {}

void TMainForm::stv4CodebaseExit() {}
std::int32_t TMainForm::LookupBuildFileDate(std::string_view) const { pending("LookupBuildFileDate"); }
std::string TMainForm::LookupBuildChecksum(std::string_view) const { pending("LookupBuildChecksum"); }
std::vector<std::string> TMainForm::SummariseErrorLog() const { pending("SummariseErrorLog"); }
