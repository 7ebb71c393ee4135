#include "core/TMainForm.h"
#include "hashes/HashTable.h"
#include "platform/Paths.h"
#include "util/_4files.h"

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

// Each file of a scan gives a protocol line and a line of the hash pane.
hashes::TableSink intoPanes(TMainForm& form) {
    return [&form](const hashes::ScannedFile& file, std::string_view line) {
        form.addLog(hashes::ScanProtocolLine(file));
        form.m4Hashes.addLine(line);
    };
}

// A folder the scan cannot open is a line of the protocol where its files would have been.
hashes::ScanErrorSink intoProtocol(TMainForm& form) {
    return [&form](std::string_view message) { form.addLog(std::string(message)); };
}

} // namespace

void TMainForm::ScanHashes(const std::string& directory) {
    hashes::ScanLocalTable(directory, locale(), intoPanes(*this), intoProtocol(*this));
}

void TMainForm::ScanBuildHashes(const std::string& folder) {
    hashes::ScanBuildTable(folder, locale(), intoPanes(*this), intoProtocol(*this));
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
    return hashes::TableFileDate(m4Hashes.text(), path);
}

std::string TMainForm::LookupBuildChecksum(std::string_view path) const {
    return hashes::TableChecksum(m4Hashes.text(), path);
}
