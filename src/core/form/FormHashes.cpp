#include "core/form/TMainForm.h"
#include "core/work/Job.h"
#include "hashes/HashTable.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "util/LineList.h"
#include "util/_4files.h"

#include <algorithm>
#include <optional>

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

// The bytes a scan's lines take per file. A table line is the path and 42 bytes more (the
// checksum, the packed and the written date, three tabs, the break); a protocol line is the
// path and 17 more (four blanks, the checksum, " : ", the break). The paths' length is taken
// from the table the scan will replace where there is one.
struct LineBytes {
    std::size_t table;
    std::size_t protocol;
};

LineBytes estimatedLineBytes(const Pane& table) {
    constexpr std::size_t tableExtra = 42;
    constexpr std::size_t protocolExtra = 17;
    constexpr std::size_t typicalPath = 56;
    std::size_t path = typicalPath;
    if (const std::size_t lines = table.lineCount(); lines != 0) {
        path = std::max(table.text().size() / lines, tableExtra) - tableExtra;
    }
    return {path + tableExtra, path + protocolExtra};
}

// A scan's result, kept aside until the scan has ended, so that a cancelled or failed scan
// leaves the pane, the protocol and the files as they were. The table is whole lines, as the
// hash pane takes them; the protocol lines are the job's.
struct ScanResult {
    LineBlock table;
    std::size_t files = 0;
    std::size_t unreadFolders = 0;
};

// What a finished scan put into the table, for the status bar.
struct ScanSummary {
    std::size_t files = 0;
    std::size_t unreadFolders = 0;
};

std::string scanStatus(std::string_view what, const ScanSummary& scan, const std::string& table) {
    std::string status = std::string(what) + ": " + std::to_string(scan.files) +
                         (scan.files == 1 ? " file" : " files") + " in " +
                         platform::shownPath(table);
    if (scan.unreadFolders != 0) {
        status += "; " + std::to_string(scan.unreadFolders) +
                  (scan.unreadFolders == 1 ? " folder" : " folders") +
                  " could not be read (see the Protocol page)";
    }
    return status;
}

// The progress of a walk whose total is only estimated: the estimate while the walk is
// within it, and "not known" (a busy bar) once the walk has gone past it.
hashes::TableSink intoResult(ScanResult& result, Job& job, std::size_t estimate) {
    return [&result, &job, estimate](const hashes::ScannedFile& file, std::string_view line) {
        job.addLine(hashes::scanProtocolLine(file));
        result.table.add(line);
        ++result.files;
        job.step(result.files, result.files <= estimate ? estimate : 0, file.path);
    };
}

// How many files a scan of the folder will table, as far as is known before it starts: the
// count of the folder's last scan this run, else the table it will replace, which has a line
// per file; 0 when there is neither.
std::size_t estimatedFiles(const TMainForm& form, const std::string& folder) {
    if (const std::size_t last = form.lastScanCount(folder); last != 0) {
        return last;
    }
    return form.m4Hashes.lineCount();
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

// Scans below the root as a job; only a scan that ends adds the protocol's start line (when
// given), a protocol line per file (and per file left out or folder not opened), and fills
// the hash pane with the table. Nothing when the user cancelled.
std::optional<ScanSummary> scanWithProgress(TMainForm& form, const std::string& title,
                                            const std::string& root, Scan scan,
                                            const std::string& startLine) {
    Job job(form.environment().progress, title);
    // Room for the lines the estimate promises and a quarter more, so that the table and the
    // protocol are not copied into larger blocks as they grow; room they do not reach costs
    // no memory.
    const std::size_t estimate = estimatedFiles(form, root);
    const std::size_t room = estimate + (estimate / 4) + 2;
    const LineBytes lineBytes = estimatedLineBytes(form.m4Hashes);
    job.reserveLines(room * lineBytes.protocol);
    std::optional<ScanResult> result = job.run<ScanResult>([&](Job& running) {
        ScanResult scanned;
        scanned.table.reserve(room * lineBytes.table);
        if (!startLine.empty()) {
            running.addLine(startLine);
        }
        scan(
            root, form.locale(), intoResult(scanned, running, estimate),
            [&running](const hashes::ScannedFile& file) {
                running.addLine(hashes::skippedProtocolLine(file));
            },
            [&running, &scanned](std::string_view message) {
                running.addLine(message);
                ++scanned.unreadFolders;
            });
        return scanned;
    });
    if (!result) {
        return std::nullopt;
    }
    form.rememberScanCount(root, result->files);
    form.addLogLines(job.takeLines());
    const SuspendedUpdates suspended(form.m4Hashes);
    form.m4Hashes.setText(result->table.release());
    return ScanSummary{result->files, result->unreadFolders};
}

} // namespace

void TMainForm::a4GenerateLocalHashtableExecute() {
    if (!dialogs().confirm("Do you really want to create a new hash table?", true,
                           Dialogs::Button::No)) {
        return;
    }
    const std::optional<ScanSummary> scan =
        scanWithProgress(*this, "Generating hash values", "program", hashes::scanLocalTable,
                         timeStamp() + "    generate hash values");
    if (!scan) {
        addLogEvent(scanCancelledText);
        StatusBar.setText("Hash scan cancelled: the hash table is unchanged");
        return;
    }
    writeToolFile(m4Hashes, hashesOnDisk_, files_.hashFileName, true);
    addLogEvent("    hash values generated");
    StatusBar.setText(scanStatus("Local hashes generated", *scan, files_.hashFileName));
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
                         platform::shownPath(folder) + "\r" +
                         "Please select the folder of the build.");
        return;
    }
    if (!dialogs().confirm("Do you really want to create a new build hash table?"
                           "\r" +
                               platform::shownPath(folder),
                           true, Dialogs::Button::No)) {
        return;
    }
    const std::optional<ScanSummary> scan =
        scanWithProgress(*this, "Generating build hash values", folder, hashes::scanBuildTable,
                         timeStamp() + "    generate build hash values");
    if (!scan) {
        addLogEvent(scanCancelledText);
        StatusBar.setText("Hash scan cancelled: the hash table is unchanged");
        return;
    }
    // The reference copy is the build's table only when the table file took it.
    if (writeToolFile(m4Hashes, hashesOnDisk_, files_.hashFileName, true) ==
        ToolFileWrite::Written) {
        const std::string reference = referenceCopyOf(files_.hashFileName);
        FileCopy(files_.hashFileName, reference, saves_);
        addLog("    " + reference + " written");
    }
    addLogEvent("    build hash values generated");
    StatusBar.setText(scanStatus("Build hashes generated", *scan, files_.hashFileName));
}

void TMainForm::a4RestoreBuildHashTableExecute() {
    const std::string reference = referenceCopyOf(files_.hashFileName);
    // Something that is there but no regular file is named by the copy's or the load's error.
    if (platform::entryExists(reference)) {
        FileCopy(reference, files_.hashFileName, saves_);
        showFileInPane(m4Hashes, hashesOnDisk_, files_.hashFileName,
                       platform::readFile(files_.hashFileName));
        addLog("    " + files_.hashFileName + " written, restored from " + reference);
        StatusBar.setText("Hash table restored from " + platform::shownPath(reference));
        return;
    }
    // Nothing to restore: the pane goes back to the table file, and the user learns why the
    // build's table did not come back (and how it is made, by a way open from where the user
    // is), or that there is no table at all.
    const bool systemShown = PageControl.tabVisible(PageControl.indexOf("ts4System"));
    const std::string howToSave =
        std::string("\r\rThe build hash table is saved when build hash values are generated: ") +
        (systemShown ? "on" : "choose Options -> Advanced mode, then on") +
        " the System page's Hashes tab double-click the table, choose the build's folder in "
        "the tree and press Gen. hashes.";
    if (!platform::entryExists(files_.hashFileName)) {
        addLog("    Error: Hash table not restored, no saved build hash table : " + reference);
        StatusBar.setText("Hash table not restored: there is no saved build hash table");
        dialogs().inform("There is no saved build hash table to restore:\r" +
                         platform::shownPath(reference) + "\r\rThere is no hash table either:\r" +
                         platform::shownPath(files_.hashFileName) +
                         "\rEdit -> Generate local hashes makes one." + howToSave);
        return;
    }
    showFileInPane(m4Hashes, hashesOnDisk_, files_.hashFileName,
                   platform::readFile(files_.hashFileName));
    addLog("    Warning: No saved build hash table : " + reference);
    addLog("    Hash table reloaded from " + files_.hashFileName);
    StatusBar.setText("Hash table not restored: there is no saved build hash table");
    dialogs().inform("There is no saved build hash table to restore:\r" +
                     platform::shownPath(reference) + "\r\rThe hash table was reloaded from\r" +
                     platform::shownPath(files_.hashFileName) + howToSave);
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

namespace {
// A folder named relative to the current directory is another folder after a change of it.
std::string scanKey(const std::string& folder) {
    return platform::currentDirectory() + '\n' + folder;
}
} // namespace

std::size_t TMainForm::lastScanCount(const std::string& folder) const {
    const auto known = scanCounts_.find(scanKey(folder));
    return known == scanCounts_.end() ? 0 : known->second;
}

void TMainForm::rememberScanCount(const std::string& folder, std::size_t files) {
    scanCounts_[scanKey(folder)] = files;
}

std::int32_t TMainForm::LookupBuildFileDate(std::string_view path) const {
    return hashes::tableFileDate(m4Hashes.text(), path);
}

std::string TMainForm::LookupBuildChecksum(std::string_view path) const {
    return hashes::tableChecksum(m4Hashes.text(), path);
}
