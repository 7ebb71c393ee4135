#pragma once

#include "core/FileSet.h"
#include "core/controls/Action.h"
#include "core/controls/CheckBox.h"
#include "core/controls/ComboBox.h"
#include "core/controls/EditBox.h"
#include "core/controls/FolderTree.h"
#include "core/controls/PageSet.h"
#include "core/controls/Pane.h"
#include "core/controls/Panel.h"
#include "core/form/Protocol.h"
#include "core/services/DesktopShell.h"
#include "core/services/Dialogs.h"
#include "core/services/ProcessStarter.h"
#include "core/services/Progress.h"
#include "platform/DateTime.h"
#include "platform/Files.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// What the form gets from outside: where it runs and the services it uses, so that a
/// test can stand in for each of them.
struct FormEnvironment {
    /// The running executable's full path in the tool's form ("C:\Apps\Quorrel.exe").
    std::string executablePath;
    /// The command-line arguments after the program's own path.
    std::vector<std::string> arguments;
    /// Required, as are the clock and the process starter.
    Dialogs* dialogs = nullptr;
    const platform::Clock* clock = nullptr;
    platform::LocaleFormat locale;
    /// Starts the game: the system's processes in the tool, a stand-in in tests.
    ProcessStarter* processes = nullptr;
    /// Lets the window handle its pending events (repaints, input, the actions chosen) while
    /// the form waits for the game; without one, nothing is handled during the wait.
    std::function<void()> processEvents;
    /// Opens files with their default action (the localized edition's batch file).
    DesktopShell* shell = nullptr;
    /// Shows the progress of scans and reports and lets the user cancel them; without one,
    /// they run to their end unseen.
    Progress* progress = nullptr;
    /// Finds the game's folders on this computer, best first, the configured one (given)
    /// first; without one, nothing is searched.
    std::function<std::vector<std::string>(const std::string& configured)> findGames;
};

/// The text of the box that refuses a folder whose path cannot name it.
std::string unnameableFolderText(std::string_view path);

/// The one window of the tool as a model: every field and control it holds, and every
/// operation that the window's events run. It knows no widget; the view binds to it.
class TMainForm : public QObject {
    Q_OBJECT

public:
    explicit TMainForm(FormEnvironment environment, QObject* parent = nullptr);
    ~TMainForm() override;

    // --- Fields --------------------------------------------------------------------------
    const std::string& ConfigDirectory() const noexcept { return files_.configDirectory; }
    const std::string& ConfigFileName() const noexcept { return files_.configFileName; }
    const std::string& DocumentationFileName() const noexcept {
        return files_.documentationFileName;
    }
    const std::string& LogFileName() const noexcept { return files_.logFileName; }
    const std::string& HashFileName() const noexcept { return files_.hashFileName; }
    const std::string& LocationFileName() const noexcept { return files_.locationFileName; }
    std::string GameDirectory;
    bool GameFound() const noexcept { return gameFound_; }
    /// True while edits have not been saved.
    bool ConfigChanged() const noexcept { return configChanged_; }
    /// The absolute current directory after the last fully successful check of the game
    /// directory; empty from the start of every check until it succeeds. The build
    /// settings are written only there, so that panes read from one game never overwrite
    /// the files of a directory whose check failed.
    const std::string& checkedGameDirectory() const noexcept { return checkedGameDirectory_; }

    // --- Panes ---------------------------------------------------------------------------
    Pane m4Log;
    Pane m4Report;
    Pane m4Doku;
    Pane m4BuildSettings;
    Pane m4EngineIni;
    Pane m4ErrorLog;
    Pane m4CompileLog;
    Pane m4SystemLog;
    Pane m4Locations;
    Pane m4Hashes;

    // --- Settings page -------------------------------------------------------------------
    CheckBox cb4Euro;
    CheckBox cb4EuroFiles;
    CheckBox cb4Debug;
    EditBox e4Firstname;
    EditBox e4Lastname;
    EditBox e4StartGold;
    ComboBox cb4StartLocation;
    CheckBox cb4changeStartlocation;
    EditBox e4StartLocation;
    EditBox e4StartHarbour;

    // --- Directory page ------------------------------------------------------------------
    FolderTree stv4ZorvDirectory;
    EditBox m4ZorvDirectory;
    CheckBox cb4ZorvDirectory;

    // --- Hashes page ---------------------------------------------------------------------
    FolderTree stv4Codebase;
    Panel sp4Hashes;
    /// The width of the page ts4Hashes, as the view keeps it up to date.
    int ts4HashesWidth = 0;

    // --- Pages, tool bar, status bar -----------------------------------------------------
    PageSet PageControl;
    PageSet pc4System;
    Panel p4Separator;
    EditBox StatusBar;
    /// The action that tool bar button 6 shows (a4Disabled or a4GenerateBuildHashTable).
    Action* tb4GenerateBuildHashTable = nullptr;

    // --- Actions -------------------------------------------------------------------------
    Action a4StartGame;
    Action a4Analyse;
    Action a4SaveSettings;
    Action a4ReadSetting;
    Action a4GenerateLocalHashtable;
    Action a4GenerateBuildHashTable;
    Action a4RestoreBuildHashTable;
    Action a4InitialiseLocationList;
    Action a4DeLocalizeBat;
    Action a4AdvancedMode;
    Action a4SearchZorvDirectory;
    Action a4Exit;
    Action a4DefaultSize;
    Action a4MinSize;
    Action a4LoadConfig;
    Action a4SaveConfig;
    Action a4AuditGameFiles;
    Action a4RepairGameFiles;
    Action a4UndoLastRepair;
    /// The Report page's offer of a repair after an audit found changed or missing files.
    Action a4RepairFromReport;
    Action a4OpenReportsFolder;
    Action a4SaveReportAs;
    Action a4Disabled;

    /// Every action, in the order of the window's action list.
    const std::vector<Action*>& actions() const noexcept { return actions_; }

    // --- Start-up and protocol -----------------------------------------------------------
    void FormCreate();
    /// Adds a protocol line as it stands.
    void addLog(std::string_view line);
    /// Adds a protocol line made of the time stamp and the text.
    void addLogEvent(std::string_view text);
    /// Adds an operation's run of protocol lines, each as addLog would and with the same
    /// bytes in the log file, written there in one go.
    void addLogLines(LineBlock lines);
    /// The time stamp of protocol lines: the current local date and time as default text.
    std::string timeStamp() const;
    void OnLogChange();

    // --- Configuration -------------------------------------------------------------------
    void OnConfigChange();
    void WriteConfiguration();
    void ReadConfiguration();
    void a4ExitExecute();
    void a4LoadConfigExecute();
    void a4SaveConfigExecute();

    // --- Game directory and logs ---------------------------------------------------------
    void CheckGameDirectory();
    void UpdateActionStates();
    void LoadLogFiles();
    void a4SearchZorvDirectoryExecute();
    void stv4ZorvDirectoryChange();

    // --- Game launch ---------------------------------------------------------------------
    /// Starts the program (a bare name is the working directory's own file) with the command
    /// line "program parameters" in the working directory; with wait, returns once it has
    /// ended, letting the window handle its events between waits of at most 100 ms. True
    /// when the program was started.
    bool RunAndWait(const std::string& program, const std::string& parameters,
                    const std::string& workingDirectory, bool showWindow, bool wait);
    void a4StartGameExecute();
    /// The program that runs the game where Windows programs do not run by themselves:
    /// [Main] Launcher= of the configuration in use, "wine" when it names none.
    std::string launcherProgram() const;
    /// True from the start of the game until its end (or until the user stops waiting).
    bool gameRunning() const noexcept { return gameRunning_; }

    // --- Build settings and locations ----------------------------------------------------
    void ReadBuildSettings();
    void a4ReadSettingExecute();
    void a4SaveSettingsExecute();
    /// What a4SaveSettingsExecute does; true when both files were written. Values that would
    /// break the header are refused: nothing is written and the user is told which.
    bool saveSettings();
    /// True when the current directory is the game directory whose last check succeeded,
    /// the only place where a4SaveSettingsExecute writes.
    bool inCheckedGameDirectory() const;
    void cb4EuroClick();
    void a4DeLocalizeBatExecute();
    /// Attaches cb4EuroClick to cb4Euro's clicks (once, however often it is called).
    void attachEuroClick();
    void detachEuroClick();
    void FillLocationList();
    void a4InitialiseLocationListExecute();
    void cb4StartLocationSelect();

    // --- Hash tables ---------------------------------------------------------------------
    void a4GenerateLocalHashtableExecute();
    void a4GenerateBuildHashTableExecute();
    void a4RestoreBuildHashTableExecute();
    void m4HashesDblClick();
    void stv4CodebaseEnter();
    void stv4CodebaseExit();
    /// The files that the last finished scan of the folder (a path as the scan took it,
    /// relative to the current directory) put into its table this run; 0 when none.
    std::size_t lastScanCount(const std::string& folder) const;
    void rememberScanCount(const std::string& folder, std::size_t files);
    std::int32_t LookupBuildFileDate(std::string_view path) const;
    std::string LookupBuildChecksum(std::string_view path) const;

    // --- Audit of the game files ---------------------------------------------------------
    /// Sorts every file of the script tree against the table in the hash pane and shows and
    /// saves the result as a report.
    void a4AuditGameFilesExecute();
    /// The audit can run when the game was found and the hash pane holds a table.
    void updateAuditState();

    // --- Repair of the game files ----------------------------------------------------------
    /// Puts the build's files back from its archive or a copy: the source chosen, what will
    /// change shown and confirmed, then the repair, its result on the report page and saved.
    void a4RepairGameFilesExecute();
    /// Puts back what the last repair's backup holds.
    void a4UndoLastRepairExecute();
    /// Offers the repair on the Report page (while it shows an audit that found files not
    /// the build's) or takes the offer back.
    void offerRepair(bool offered);

    // --- Games found on this computer ---------------------------------------------------
    /// The folders where the game was found, best first; the user's choice of one is taken
    /// as a choice of that folder in stv4ZorvDirectory.
    ComboBox lb4FoundGames;
    /// True once the search has run (an empty list then means that nothing was found).
    bool foundGamesSearched() const noexcept { return foundGamesSearched_; }
    /// Runs the search (FormEnvironment::findGames) into lb4FoundGames.
    void searchGames();
    void lb4FoundGamesSelect();

    // --- Report --------------------------------------------------------------------------
    std::vector<std::string> SummariseErrorLog() const;
    void a4AnalyseExecute();
    /// The full path of the report saved last; empty before the first.
    const std::string& lastReportPath() const noexcept { return lastReportPath_; }
    void a4OpenReportsFolderExecute();
    void a4SaveReportAsExecute();

    // --- Window behaviour -----------------------------------------------------------------
    /// The application's current hint (the long hint under the pointer or of the highlighted
    /// menu entry), as the view reports it.
    EditBox ApplicationHint;
    void SetStatusText();
    void a4DefaultSizeExecute();
    void a4MinSizeExecute();
    /// The tool bar was resized to this width.
    void FormResize(int toolBarWidth);
    /// The window is about to be shown with a tool bar of this width.
    void FormShow(int toolBarWidth);
    void a4AdvancedModeExecute();
    void PageControlChange();
    /// The Gold box refused a typed character: the status bar says what it takes.
    void e4StartGoldRejected();

    // --- Services ------------------------------------------------------------------------
    /// Runs an event handler as the top-level error handler does: an error's message is
    /// shown in the error box and the event loop goes on.
    void guard(const std::function<void()>& handler);
    Dialogs& dialogs() const { return *env_.dialogs; }
    const platform::Clock& clock() const { return *env_.clock; }
    const platform::LocaleFormat& locale() const { return env_.locale; }
    const FormEnvironment& environment() const { return env_; }
    /// True when the first argument is exactly "system".
    bool systemMode() const;
    /// The program asked to end (the Exit action).
    bool quitRequested() const noexcept { return quitRequested_; }

signals:
    /// The program is to end now.
    void quit();
    /// The window is to take this outer size.
    void resizeWindow(int width, int height);
    /// tb4GenerateBuildHashTable now shows another action.
    void toolButtonChanged();
    /// ConfigChanged() turned to the value given.
    void configChangedChanged(bool changed);
    /// gameRunning() turned to the value given.
    void gameRunningChanged(bool running);

private:
    void deriveFileNames();
    void readConfiguration();
    /// Writes the locations and the hash table; the edits stay marked.
    void writeToolFiles();
    /// Writes the build settings where the last check succeeded; the edits stay marked.
    /// False when nothing was written and the user has been told why.
    bool writeSettings();
    /// Writes the tool's files and the build settings; true when every write succeeded,
    /// and only then are the edits no longer marked.
    bool saveEverything();
    void setConfigChanged(bool changed);
    void loadToolFiles();
    void checkConfiguredGameDirectory();
    void writeStartupBlock();
    void connectNotifications();
    /// Gives every action its design, lists them and connects each to its operation.
    void setUpActions();
    /// Connects the event handlers of the controls other than the actions.
    void connectHandlers();
    void connectFoundGames();
    /// At a first start, without a configured game, the games found are offered.
    void offerFoundGames();
    /// Clears the status bar when it still says that the settings were saved.
    void forgetSavedStatus();
    void setGameRunning(bool running);
    /// Tells the user in a box and the protocol why the game did not start.
    void reportStartFailure(platform::Process::Failure failure, const std::string& program);
    /// Opens the first start on the directory page, with the status bar saying what to do.
    void showTheWayToTheGame();
    /// Puts back or clears away what saves that were killed left in the folder, with a
    /// protocol line for each file.
    void recoverInterruptedSaves(std::string_view folder);

    /// A game file shown in a pane, as it was when the pane last took it from the disk.
    struct DiskCopy {
        platform::FileStamp stamp;
        std::uint64_t paneRevision = 0;
        bool known = false;
    };
    /// Shows the file's bytes in the pane and remembers them as the file's.
    void showFileInPane(Pane& pane, DiskCopy& copy, std::string_view path, std::string bytes);
    /// What the settings are applied to when the file is saved: the pane, or the file as it
    /// is on disk when something else changed it since it was read and the pane was not
    /// edited (or the user keeps the file's version).
    std::string saveBase(Pane& pane, DiskCopy& copy, std::string_view path);
    /// Reads the file again into its pane when it changed on disk and the pane was not
    /// edited since it was read.
    void refreshUneditedPane(Pane& pane, DiskCopy& copy, std::string_view path);

    FormEnvironment env_;
    FileSet files_;
    bool gameFound_ = false;
    bool configChanged_ = false;
    std::string checkedGameDirectory_;
    std::vector<Action*> actions_;
    Protocol protocol_;
    /// The tabled files of each folder's last scan, by the folder's full path.
    std::map<std::string, std::size_t> scanCounts_;
    QMetaObject::Connection euroClick_;
    /// What the status bar says after a save, while nothing has changed since.
    std::string savedStatus_;
    bool quitRequested_ = false;
    bool foundGamesSearched_ = false;
    bool gameRunning_ = false;
    bool repairOffered_ = false;
    /// Started without a configuration file: the player is guided to the game's folder.
    bool firstStart_ = false;
    /// The user chose to quit while the game runs: the wait ends without a report.
    bool stopWaiting_ = false;
    /// Why the last RunAndWait started nothing.
    platform::Process::Failure startFailure_ = platform::Process::Failure::None;
    std::string lastReportPath_;
    DiskCopy buildSettingsOnDisk_;
    DiskCopy engineIniOnDisk_;
};
