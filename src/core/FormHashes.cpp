#include "core/TMainForm.h"
#include "hashes/HashScan.h"
#include "hashes/HashTable.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "util/_4files.h"
#include "util/_4str32.h"

#include <algorithm>

namespace {

std::string referenceCopyOf(const std::string& hashFileName) {
    return platform::changeExtension(hashFileName, ".crc_org");
}

// Keeps the hash pane's redrawing suspended for a scope, also when it ends by an error.
class SuspendedUpdates {
public:
    explicit SuspendedUpdates(Pane& pane) : pane_(pane) { pane_.beginUpdate(); }
    SuspendedUpdates(const SuspendedUpdates&) = delete;
    SuspendedUpdates& operator=(const SuspendedUpdates&) = delete;
    ~SuspendedUpdates() { pane_.endUpdate(); }

private:
    Pane& pane_;
};

} // namespace

void TMainForm::ScanHashes(const std::string& directory) {
    const platform::LocaleFormat& format = locale();
    hashes::ScanTree(directory, [&](const hashes::ScannedFile& file) {
        addLog(hashes::ScanProtocolLine(file));
        m4Hashes.addLine(hashes::HashLine(file, format));
    });
}

void TMainForm::ScanBuildHashes(const std::string& folder) {
    // Only the folder's own part is taken off, and only at the start of a path: a root, a
    // network share and a POSIX folder all give paths relative to the folder.
    const std::string root = hashes::BuildScanRoot(folder);
    ScanHashes(root);
    m4Hashes.setText(hashes::StripFolderPrefix(m4Hashes.text(), root));
}

void TMainForm::a4GenerateLocalHashtableExecute() {
    if (!dialogs().confirm("Do you really want to create a new hash table?", true)) {
        return;
    }
    addLogEvent("    generate hash values");
    m4Hashes.clear();
    ScanHashes("program");
    m4Hashes.saveToFile(HashFileName);
    addLogEvent("    hash values generated");
}

void TMainForm::a4GenerateBuildHashTableExecute() {
    const std::string folder = stv4Codebase.selectedPath();
    // Without a selection the scan would run over a whole drive.
    if (folder.empty()) {
        dialogs().inform("Please select the folder of the build first.");
        return;
    }
    if (!dialogs().confirm("Do you really want to create a new build hash table?", true)) {
        return;
    }
    addLogEvent("    generate build hash values");
    {
        SuspendedUpdates suspended(m4Hashes);
        m4Hashes.clear();
        ScanBuildHashes(folder);
        m4Hashes.saveToFile(HashFileName);
        FileCopy(HashFileName, referenceCopyOf(HashFileName));
    }
    addLogEvent("    build hash values generated");
}

void TMainForm::a4RestoreBuildHashTableExecute() {
    FileCopy(referenceCopyOf(HashFileName), HashFileName);
    m4Hashes.loadFromFile(HashFileName);
}

void TMainForm::m4HashesDblClick() {
    constexpr int splitterWidth = 8;
    sp4Hashes.setWidth(splitterWidth);
    sp4Hashes.setVisible(true);
    stv4Codebase.setWidth(std::max(0, (ts4HashesWidth - splitterWidth) / 2));
    stv4Codebase.setVisible(true);
}

void TMainForm::stv4CodebaseEnter() {
    if (tb4GenerateBuildHashTable != &a4GenerateBuildHashTable) {
        tb4GenerateBuildHashTable = &a4GenerateBuildHashTable;
        emit toolButtonChanged();
    }
}

void TMainForm::stv4CodebaseExit() {
    if (tb4GenerateBuildHashTable != &a4Disabled) {
        tb4GenerateBuildHashTable = &a4Disabled;
        emit toolButtonChanged();
    }
}

std::int32_t TMainForm::LookupBuildFileDate(std::string_view path) const {
    const auto line = hashes::FindHashLine(m4Hashes.text(), path);
    return line ? hashes::PackedDateField(ExtractFieldView(*line, "\t", 3)) : 0;
}

std::string TMainForm::LookupBuildChecksum(std::string_view path) const {
    const auto line = hashes::FindHashLine(m4Hashes.text(), path);
    return line ? ExtractField(*line, "\t", 2) : std::string("00000000");
}
