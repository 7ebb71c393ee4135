#include "core/form/TMainForm.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "util/FileSet.h"
#include "util/_4str32.h"

void TMainForm::FormCreate() {
    gameFound_ = false;
    PageControl.setActiveIndex(0);
    pc4System.setActiveIndex(0);
    setConfigChanged(false);
    deriveFileNames();
    protocol_.clear();
    addLogEvent(" Quorrel started");
    // A game folder that takes no new file has its backups kept beside the tool (saves_).
    recoverInterruptedSaves(platform::directoryPart(env_.executablePath));
    firstStart_ = !platform::fileExists(files_.configFileName);
    if (firstStart_) {
        addLog(" Error: Configuration file " + files_.configFileName + " not found!");
        // The first start shows the Help page and the start locations too, and so holds what
        // the files hold, which a later save must not replace with empty panes. Its protocol
        // stays the two lines above: a file that cannot be read is shown in the error box.
        loadToolFiles(true);
    } else {
        readConfigurationKeys();
        platform::setCurrentDirectory(files_.configDirectory);
        loadToolFiles(false);
        checkConfiguredGameDirectory();
    }
    // The protocol goes on after a failed write of the start-up block; the error is shown.
    guard([this] { writeStartupBlock(); });
    connectNotifications();
    const bool system = systemMode();
    PageControl.setTabVisible(PageControl.indexOf("ts4System"), system);
    PageControl.setTabVisible(PageControl.indexOf("ts4ZorvDirectorySelect"), system);
    UpdateActionStates();
    setConfigChanged(false);
    offerFoundGames();
    if (firstStart_) {
        showTheWayToTheGame();
    }
}

void TMainForm::showTheWayToTheGame() {
    // What Select Zorv directory shows, without its box: the player sees at once what to do.
    const int page = PageControl.indexOf("ts4ZorvDirectorySelect");
    // FormCreate hides this tab outside system mode, so it has to be made visible before it is
    // activated.
    PageControl.setTabVisible(page, true);
    PageControl.setActiveIndex(page);
    SetStatusText();
    stv4ZorvDirectory.takeFocus();
}

void TMainForm::deriveFileNames() {
    // Without a configuration the protocol is still kept, in the default log file.
    const PlacedFileSet placed = locateFileSet(env_.executablePath, caseSensitiveFileSystem());
    prepareFileSet(placed);
    files_ = placed.files;
}

void TMainForm::readConfigurationKeys() {
    addLog(" Read primary configuration file: ");
    addLog("    " + files_.configFileName);
    const std::string secondary =
        platform::readProfileString(files_.configFileName, "Main", "ConfigFile", "");
    const std::string configuredLog =
        platform::readProfileString(files_.configFileName, "Main", "LogFile", "");
    if (!configuredLog.empty()) {
        files_.logFileName = configuredLog;
        const std::string directory = platform::directoryPart(files_.logFileName);
        if (!directory.empty() && !platform::directoryExists(directory)) {
            platform::createDirectories(directory);
        }
    }
    addLog(" Log file is : ");
    addLog("    " + files_.logFileName);
    if (secondary.empty()) {
        return;
    }
    if (platform::fileExists(secondary)) {
        files_.configDirectory = NormalizePath(platform::directoryPart(secondary), "\\");
        files_.configFileName = secondary;
        addLog(" Secondary configuration file is defined :");
        addLog("    " + secondary);
    } else {
        addLog(" Error: Secondary configuration file not found :");
        addLog("    " + secondary);
    }
}

void TMainForm::loadToolFiles(bool quiet) {
    struct ToolFile {
        const std::string& path;
        const char* heading;
        Pane& pane;
        const char* warning;
        DiskCopy* copy;
    };
    DiskCopy documentationOnDisk; // the documentation is never written
    const ToolFile files[] = {
        {files_.documentationFileName, " Read documentation file :", m4Doku,
         "       Warning: documentation file not found", &documentationOnDisk},
        {files_.hashFileName, " Read hash file :", m4Hashes, "       Warning: hash file not found",
         &hashesOnDisk_},
        {files_.locationFileName, " Read location file :", m4Locations,
         "       Warning: location file not found", &locationsOnDisk_},
    };
    for (const ToolFile& file : files) {
        if (!quiet) {
            addLog(file.heading);
            addLog("    " + file.path);
        }
        // Until the file is read (or found missing) nothing is known of it: a pane that was
        // not loaded from its file is written there only once it was edited.
        *file.copy = {};
        file.copy->paneRevision = file.pane.revision();
        if (platform::fileExists(file.path)) {
            // A file that exists but cannot be read is shown as an error; start-up goes on,
            // so that the window is still set up as a run without that file.
            guard([&] {
                showFileInPane(file.pane, *file.copy, file.path, platform::readFile(file.path));
                if (&file.pane == &m4Locations) {
                    FillLocationList();
                }
            });
        } else {
            *file.copy = {platform::currentStamp(file.path), file.pane.revision(), true};
            if (!quiet) {
                addLog(file.warning);
            }
        }
    }
}

void TMainForm::checkConfiguredGameDirectory() {
    GameDirectory = NormalizePath(
        platform::readProfileString(files_.configFileName, "Zorv", "ZorvDirectory", ""), "\\");
    // Without an entry the current directory is tried, which loadToolFiles has set to the
    // configuration directory.
    if (GameDirectory.empty()) {
        GameDirectory = ".\\";
    }
    if (platform::directoryExists(GameDirectory)) {
        // A game file that cannot be read ends the check with an error box; start-up itself
        // still finishes, with the game not found.
        guard([this] {
            CheckGameDirectory();
            // The settings are read only from a directory that passed the check; otherwise the
            // fields keep their initial state.
            if (gameFound_) {
                ReadBuildSettings();
            }
        });
    } else {
        addLog(" Error: Zorv directory specified in the configuration file does not exist :");
        addLog("    " + GameDirectory);
        addLog("");
        addLog("    Please select the Zorv directory manually");
        addLog("       Menue: File -> Select Zorv directory");
        addLog("");
    }
    addLog(" Initialisation finished");
    addLog("");
}

void TMainForm::recoverInterruptedSaves(std::string_view folder) {
    for (const platform::RecoveredSave& save : saves_.recover(folder)) {
        switch (save.outcome) {
        case platform::RecoveredSave::Outcome::Restored:
            addLog("    Restored " + save.path + " from the backup of an interrupted save");
            break;
        case platform::RecoveredSave::Outcome::Removed:
            addLog("    Removed the backup of an interrupted save of " + save.path +
                   ", the file is whole");
            break;
        case platform::RecoveredSave::Outcome::Failed:
            addLog("    Error: " + save.path +
                   " could not be restored from the backup of an interrupted save, which is "
                   "kept");
            break;
        }
    }
}

void TMainForm::writeStartupBlock() {
    protocol_.writeAll(files_.logFileName);
}

void TMainForm::connectNotifications() {
    sp4Hashes.setWidth(0);
    sp4Hashes.setVisible(false);
    stv4Codebase.setWidth(0);
    stv4Codebase.setVisible(false);
    connect(&m4Log, &Pane::changed, this, &TMainForm::OnLogChange);
    attachEuroClick();
    // Qt does not support exceptions leaving a slot, so this handler runs inside guard, as the one
    // in attachEuroClick does.
    connect(&stv4ZorvDirectory, &FolderTree::selectionChanged, this,
            [this] { guard([this] { stv4ZorvDirectoryChange(); }); });
    for (Pane* pane : {&m4Locations, &m4Hashes, &m4BuildSettings, &m4EngineIni}) {
        connect(pane, &Pane::changed, this, &TMainForm::OnConfigChange);
    }
    for (EditBox* box : {&e4Firstname, &e4Lastname, &e4StartGold}) {
        connect(box, &EditBox::changed, this, &TMainForm::OnConfigChange);
    }
    connect(&cb4StartLocation, &ComboBox::changed, this, &TMainForm::OnConfigChange);
    connect(&cb4Debug, &CheckBox::clicked, this, &TMainForm::OnConfigChange);
}

// Does nothing while a connection exists; a second one would run cb4EuroClick twice for one click
// and could ask its question twice.
void TMainForm::attachEuroClick() {
    if (!euroClick_) {
        euroClick_ = connect(&cb4Euro, &CheckBox::clicked, this,
                             [this] { guard([this] { cb4EuroClick(); }); });
    }
}

void TMainForm::detachEuroClick() {
    disconnect(euroClick_);
    // Emptied because attachEuroClick tests this handle to decide whether to connect again.
    euroClick_ = {};
}
