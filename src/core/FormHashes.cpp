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

// A drive, the root or a network share: the tree's top items, which hold far more than a
// build and whose scan would replace the table with a list of the whole disk.
bool isTopFolder(std::string_view folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.remove_suffix(1);
    }
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) {
        return true;
    }
    if (folder.starts_with("\\\\") || folder.starts_with("//")) {
        const std::string_view share = folder.substr(2);
        const auto server = share.find_first_of("\\/");
        return server == std::string_view::npos ||
               share.find_first_of("\\/", server + 1) == std::string_view::npos;
    }
    return false;
}

// A file whose name a table line cannot hold is named in the protocol instead.
hashes::SkippedSink intoProtocol(TMainForm& form) {
    return [&form](const hashes::ScannedFile& file) {
        form.addLog(hashes::SkippedProtocolLine(file));
    };
}

// A folder the scan cannot open is a line of the protocol where its files would have been.
hashes::ScanErrorSink errorsIntoProtocol(TMainForm& form) {
    return [&form](std::string_view message) { form.addLog(std::string(message)); };
}

} // namespace

void TMainForm::ScanHashes(const std::string& directory) {
    hashes::ScanLocalTable(directory, locale(), intoPanes(*this), intoProtocol(*this),
                           errorsIntoProtocol(*this));
}

void TMainForm::ScanBuildHashes(const std::string& folder) {
    hashes::ScanBuildTable(folder, locale(), intoPanes(*this), intoProtocol(*this),
                           errorsIntoProtocol(*this));
}

void TMainForm::a4GenerateLocalHashtableExecute() {
    if (!dialogs().confirm("Do you really want to create a new hash table?", true,
                           Dialogs::Button::No)) {
        return;
    }
    addLogEvent("    generate hash values");
    m4Hashes.clear();
    ScanHashes("program");
    m4Hashes.saveToFile(files_.hashFileName);
    addLogEvent("    hash values generated");
}

void TMainForm::a4GenerateBuildHashTableExecute() {
    const std::string folder = stv4Codebase.selectedPath();
    // Without a selection the scan would run over a whole drive.
    if (folder.empty()) {
        dialogs().inform("Please select the folder of the build first.");
        return;
    }
    if (isTopFolder(folder)) {
        dialogs().inform("A whole drive cannot be the folder of the build:"
                         "\r" +
                         folder + "\r" + "Please select the folder of the build.");
        return;
    }
    if (!dialogs().confirm("Do you really want to create a new build hash table?"
                           "\r" +
                               folder,
                           true, Dialogs::Button::No)) {
        return;
    }
    addLogEvent("    generate build hash values");
    {
        SuspendedUpdates suspended(m4Hashes);
        m4Hashes.clear();
        ScanBuildHashes(folder);
        m4Hashes.saveToFile(files_.hashFileName);
        FileCopy(files_.hashFileName, referenceCopyOf(files_.hashFileName));
    }
    addLogEvent("    build hash values generated");
}

void TMainForm::a4RestoreBuildHashTableExecute() {
    FileCopy(referenceCopyOf(files_.hashFileName), files_.hashFileName);
    m4Hashes.loadFromFile(files_.hashFileName);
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
