#include "core/form/LongWork.h"
#include "core/form/TMainForm.h"
#include "hashes/HashTable.h"
#include "platform/DirectoryWalk.h"
#include "platform/Paths.h"
#include "util/_4files.h"

#include <algorithm>

namespace {

constexpr std::string_view scanCancelledText =
    "    hash scan cancelled; the hash table is unchanged";

std::string referenceCopyOf(const std::string& hashFileName) {
    return platform::changeExtension(hashFileName, ".crc_org");
}

// Keeps the hash pane's redrawing suspended for a scope, also when it ends by an error: the
// views take the new table in one step.
class SuspendedUpdates {
public:
    explicit SuspendedUpdates(Pane& pane) : pane_(pane) { pane_.beginUpdate(); }
    SuspendedUpdates(const SuspendedUpdates&) = delete;
    SuspendedUpdates& operator=(const SuspendedUpdates&) = delete;
    ~SuspendedUpdates() { pane_.endUpdate(); }

private:
    Pane& pane_;
};

// A scan's result, kept aside until the scan has ended, so that a cancelled or failed scan
// leaves the pane, the protocol and the files as they were.
struct ScanResult {
    std::string table;
    std::vector<std::string> protocol;
};

// The files below the directory, counted by the walk that the scan takes, so that progress
// can say how many there are to do. Reads no content.
std::size_t countFiles(const std::string& directory, LongWork& work) {
    std::size_t found = 0;
    if (!work.watched()) {
        return found;
    }
    platform::walkFiles(
        directory, [](platform::FileContent&) { return std::string(); },
        [&](platform::WalkedFile& file) { work.step(0, ++found, file.path); });
    return found;
}

hashes::TableSink intoResult(ScanResult& result, LongWork& work, std::size_t found) {
    return [&result, &work, found, done = std::size_t{0}](const hashes::ScannedFile& file,
                                                          std::string_view line) mutable {
        result.protocol.push_back(hashes::scanProtocolLine(file));
        result.table += line;
        result.table += "\r\n";
        work.step(++done, std::max(done, found), file.path);
    };
}

// A drive, the root or a network share: the tree's top items, which hold far more than a
// build and whose scan would replace the table with a list of the whole disk.
bool isTopFolder(std::string_view folder) {
    folder = platform::withoutTrailingSeparators(folder);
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

using Scan = void (*)(std::string_view, const platform::LocaleFormat&, const hashes::TableSink&,
                      const hashes::SkippedSink&, const hashes::ScanErrorSink&);

// Scans below the root with progress; only a scan that ends adds the protocol's start line
// (when given), a protocol line per file (and per file left out or folder not opened), and
// fills the hash pane with the table. Raises WorkCancelled when the user cancels.
void scanWithProgress(TMainForm& form, const std::string& title, const std::string& root,
                      std::string_view countRoot, Scan scan, const std::string& startLine) {
    LongWork work(form.environment().progress, title);
    ScanResult result;
    const std::size_t found = countFiles(std::string(countRoot), work);
    scan(
        root, form.locale(), intoResult(result, work, found),
        [&result](const hashes::ScannedFile& file) {
            result.protocol.push_back(hashes::skippedProtocolLine(file));
        },
        [&result](std::string_view message) { result.protocol.emplace_back(message); });
    if (!startLine.empty()) {
        form.addLog(startLine);
    }
    for (const std::string& line : result.protocol) {
        form.addLog(line);
    }
    const SuspendedUpdates suspended(form.m4Hashes);
    form.m4Hashes.setText(std::move(result.table));
}

} // namespace

void TMainForm::a4GenerateLocalHashtableExecute() {
    if (!dialogs().confirm("Do you really want to create a new hash table?", true,
                           Dialogs::Button::No)) {
        return;
    }
    try {
        scanWithProgress(*this, "Generating hash values", "program", "program",
                         hashes::scanLocalTable, timeStamp() + "    generate hash values");
    } catch (const WorkCancelled&) {
        addLogEvent(scanCancelledText);
        return;
    }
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
    if (!stv4Codebase.selectedPathNameable()) {
        dialogs().inform(unnameableFolderText(folder));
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
    try {
        scanWithProgress(*this, "Generating build hash values", folder,
                         hashes::buildScanRoot(folder), hashes::scanBuildTable,
                         timeStamp() + "    generate build hash values");
    } catch (const WorkCancelled&) {
        addLogEvent(scanCancelledText);
        return;
    }
    m4Hashes.saveToFile(files_.hashFileName);
    FileCopy(files_.hashFileName, referenceCopyOf(files_.hashFileName));
    addLogEvent("    build hash values generated");
}

void TMainForm::a4RestoreBuildHashTableExecute() {
    const std::string reference = referenceCopyOf(files_.hashFileName);
    // Something that is there but no regular file is named by the copy's or the load's error.
    if (platform::entryExists(reference)) {
        FileCopy(reference, files_.hashFileName);
        m4Hashes.loadFromFile(files_.hashFileName);
        return;
    }
    // Nothing to restore: the pane goes back to the table file, and the user learns why the
    // build's table did not come back (and how it is made), or that there is no table at all.
    const std::string howToSave =
        "\r\rThe build hash table is saved when build hash values are generated: double-click "
        "the table on the Hashes page, choose the build's folder in the tree and press Gen. "
        "hashes.";
    if (!platform::entryExists(files_.hashFileName)) {
        addLog("    Error: Hash table not restored, no saved build hash table : " + reference);
        dialogs().inform("There is no saved build hash table to restore:\r" + reference +
                         "\r\rThere is no hash table either:\r" + files_.hashFileName +
                         "\rEdit -> Generate local hashes makes one." + howToSave);
        return;
    }
    m4Hashes.loadFromFile(files_.hashFileName);
    addLog("    Warning: No saved build hash table : " + reference);
    addLog("    Hash table reloaded from " + files_.hashFileName);
    dialogs().inform("There is no saved build hash table to restore:\r" + reference +
                     "\r\rThe hash table was reloaded from\r" + files_.hashFileName + howToSave);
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
    return hashes::tableFileDate(m4Hashes.text(), path);
}

std::string TMainForm::LookupBuildChecksum(std::string_view path) const {
    return hashes::tableChecksum(m4Hashes.text(), path);
}
