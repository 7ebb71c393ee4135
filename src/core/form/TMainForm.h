#pragma once

#include "core/controls/Pane.h"
#include "core/form/FormControls.h"
#include "core/form/FormEnvironment.h"
#include "core/form/FormState.h"
#include "core/form/FoundGames.h"
#include "core/form/Protocol.h"
#include "core/work/GameSession.h"
#include "core/work/LiveLogs.h"
#include "platform/DateTime.h"
#include "platform/SafeSave.h"
#include "report/ReportHistory.h"
#include "report/ReportShare.h"
#include "util/FileSet.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace repair {
struct RepairResult;
}

/// The text of the box that refuses a folder whose path cannot name it.
std::string unnameableFolderText(std::string_view path);

/// The one window of the tool as a model: every field and control it holds, and every
/// operation that the window's events run. It knows no widget; the view binds to it.
class TMainForm : public QObject, public FormControls, private FormState {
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
private:
    /// The protocol's pane. Only protocol_ writes it, since the log file takes each line from
    /// its change: lines are added through addLog, addLogEvent and addLogLines.
    Pane protocolPane_;

public:
    /// The protocol, for reading.
    const Pane& m4Log{protocolPane_};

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
    // Which operation writes which file (the tool's own are named after its executable:
    // quorrel.* below). An operation named write... puts files on disk and leaves the edits
    // marked; one named save... writes and then clears ConfigChanged.
    //   WriteConfiguration         quorrel.loc and quorrel.crc (writeLocationAndHashFiles),
    //                              then clears the mark; reads and writes no key of quorrel.ini
    //   writeLocationAndHashFiles  quorrel.loc from m4Locations, quorrel.crc from m4Hashes:
    //                              each only when its pane changed here, and after a look at
    //                              the file on disk (writeToolFile)
    //   a4SaveSettingsExecute      saveBuildSettings
    //   saveBuildSettings          program\BuildSettings.h and engine.ini
    //                              (writeBuildSettingsFiles), then clears the mark
    //   writeBuildSettingsFiles    program\BuildSettings.h and engine.ini of the checked game
    //                              directory, with the fields changed here
    //   saveAllChanges             all four (Exit with Yes, Start game); the mark is cleared
    //                              only when every one was written
    //   a4Generate...Execute       quorrel.crc; the build's table also quorrel.crc_org
    //   a4RestoreBuildHashTable... quorrel.crc, a copy of quorrel.crc_org
    //   stv4ZorvDirectoryChange    [Zorv] ZorvDirectory= in quorrel.ini (the only key written)
    //   ReadConfiguration          no file: its protocol lines, then clears the mark
    //   readConfigurationKeys      reads [Main] of quorrel.ini at start-up (writes nothing)
    //   a4AnalyseExecute, a4AuditGameFilesExecute   a new report under reports\ in the game
    //   a4SaveReportAsExecute      the file the user chose
    //   protocol_ (addLog...)      appends to the log file (LogFileName), nothing else does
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
    /// The user moved to another folder in stv4ZorvDirectory without choosing it.
    void stv4ZorvDirectoryBrowse();
    /// The user chose a folder (or its engine.exe) elsewhere than in the tree (the folder box,
    /// a drop on the window): taken as a choice of it in stv4ZorvDirectory. A folder without
    /// engine.exe is named in a box.
    void chooseGameFolder(std::string path, bool nameable = true);
    /// The directory page's Browse... button: the system's folder box.
    void bt4BrowseZorvDirectoryClick();

    // --- Game launch ---------------------------------------------------------------------
    /// Starts the program (a bare name is the working directory's own file) with the command
    /// line "program parameters" in the working directory; with wait, returns once it has
    /// ended, letting the window handle its events between waits of at most 100 ms: a
    /// blocking wrapper over the game session's running state (a session of its own when no
    /// start of the game began one). True when the program was started.
    bool RunAndWait(const std::string& program, const std::string& parameters,
                    const std::string& workingDirectory, bool showWindow, bool wait);
    void a4StartGameExecute();
    /// The program that runs the game where Windows programs do not run by themselves:
    /// [Main] Launcher= of the configuration in use, "wine" when it names none.
    std::string launcherProgram() const;
    /// True from the start of the game until its end (or until the user stops waiting).
    bool gameRunning() const noexcept { return session_.gameRunning(); }
    /// The start of the game under way, or the last one.
    const GameSession& session() const noexcept { return session_; }

    // --- Build settings and locations ----------------------------------------------------
    void ReadBuildSettings();
    void a4ReadSettingExecute();
    void a4SaveSettingsExecute();
    /// What a4SaveSettingsExecute does; true when both files were written. Values that would
    /// break the header are refused: nothing is written and the user is told which.
    bool saveBuildSettings();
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
    /// Shows the list's entry of the start location the settings hold, where it has one.
    void showSavedStartLocation();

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
    /// True once the search has run (an empty list then means that nothing was found).
    bool foundGamesSearched() const noexcept { return foundGamesSearched_; }
    /// True while a search runs.
    bool foundGamesSearching() const noexcept { return foundGamesSearching_; }
    /// Why the last search ended before it had looked everywhere; empty when it did not.
    const std::string& foundGamesStoppedEarly() const noexcept { return foundGamesStoppedEarly_; }
    /// Starts the search (FormEnvironment::findGames) into lb4FoundGames, unless one runs.
    void searchGames();
    /// Waits for a search in the background and shows what it found, for a caller that needs it.
    void waitForGameSearch();
    void lb4FoundGamesSelect();

    // --- Report --------------------------------------------------------------------------
    std::vector<std::string> SummariseErrorLog() const;
    void a4AnalyseExecute();
    /// The full path of the report saved last; empty before the first.
    const std::string& lastReportPath() const noexcept { return lastReportPath_; }
    void a4OpenReportsFolderExecute();
    void a4SaveReportAsExecute();

    // --- Sharing reports -----------------------------------------------------------------
    /// The report pane's report for a forum post, on the clipboard.
    void a4CopyReportMarkdownExecute();
    void a4CopyReportBBCodeExecute();
    /// The report pane's report as one HTML file, where the user chooses.
    void a4ExportReportHtmlExecute();
    /// Asks the view for the list of saved reports (reportsRequested).
    void a4ReportsExecute();
    /// A report's text as shared: with its heading (when it was made, the game folder, the
    /// table) and the user's home folder hidden wherever it starts a path.
    std::string sharedReport(std::string_view reportText, const std::string& reportPath,
                             report::ShareFormat format) const;
    /// The game folder's "reports", where the reports are saved.
    std::string reportsFolder() const;
    /// The saved reports of the game folder, newest first.
    std::vector<report::SavedReport> savedReports() const;
    /// Shows a saved report in the report pane; false (the user told) when it cannot be read.
    bool openSavedReport(const std::string& path);
    void copySavedReport(const std::string& path, report::ShareFormat format);
    void exportSavedReport(const std::string& path);
    /// Deletes a saved report once the user agrees; true when it is gone.
    bool deleteSavedReport(const std::string& path);
    /// What changed from the saved report before this one to this one, as lines of text.
    std::string compareWithEarlierReport(const std::string& path) const;

    // --- Window behaviour -----------------------------------------------------------------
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
    /// A preference of the window itself (its language), kept in the configuration file's
    /// section [Window]; "" when it has none.
    std::string windowSetting(std::string_view key) const;
    void setWindowSetting(std::string_view key, std::string_view value);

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
    /// The user asked for the list of saved reports.
    void reportsRequested();
    /// A search for the game started or ended.
    void foundGamesChanged();
    /// A search in the background ended; the form takes the result on its own thread.
    void gameSearchFinished(FoundGames found);

private:
    void deriveFileNames();
    /// Reads [Main] ConfigFile= and LogFile= of the primary configuration file.
    void readConfigurationKeys();
    /// Writes the locations and the hash table (writeToolFile); the edits stay marked.
    void writeLocationAndHashFiles();
    /// Writes the build settings where the last check succeeded; the edits stay marked.
    /// False when nothing was written and the user has been told why.
    bool writeBuildSettingsFiles();
    /// True when a field to be written holds a value that would break the header; the user
    /// and the protocol are told which.
    bool refusedAsUnsound(const settings::SettingValues& values,
                          const std::vector<settings::Setting>& fields);
    /// The part of writeBuildSettingsFiles that writes engine.ini's trace switch.
    void writeEngineIni();
    /// Writes the tool's files and the build settings; true when every write succeeded,
    /// and only then are the edits no longer marked.
    bool saveAllChanges();
    void setConfigChanged(bool changed);
    /// Loads the documentation, the hash table and the location list; with their protocol
    /// lines (headings, paths, warnings) unless quiet.
    void loadToolFiles(bool quiet);
    void checkConfiguredGameDirectory();
    void writeStartupBlock();
    void connectNotifications();
    /// Gives every action its design, lists them and connects each to its operation.
    void setUpActions();
    /// Runs an operation whose changes end equal to their files: they mark nothing as changed.
    void runLeavingFilesAsShown(const std::function<void()>& operation);
    /// Connects the event handlers of the controls other than the actions.
    void connectHandlers();
    void connectFoundGames();
    /// At a first start, without a configured game, the games found are offered.
    void offerFoundGames();
    /// Fills lb4FoundGames with what a search found.
    void showFoundGames(FoundGames found);
    /// Clears the status bar when it still says that the settings were saved.
    void forgetSavedStatus();
    /// What follows from the game session's state: the actions, the status bar, the title.
    void onSessionStateChanged(GameSession::State from, GameSession::State to);
    /// At every tick of the running game: the log panes catch up with their files.
    void followLiveLogs();
    /// Clears the status bar where an operation's result stands there.
    void forgetResultStatus();
    /// Tells the user in a box and the protocol why the game did not start.
    void reportStartFailure(platform::Process::Failure failure, const std::string& program);
    /// Opens the first start on the directory page, with the status bar saying what to do.
    void showTheWayToTheGame();
    /// Puts back or clears away what saves that were killed left in the folder, with a
    /// protocol line for each file.
    void recoverInterruptedSaves(std::string_view folder);
    /// The repair's result from the source named: protocol lines, the Report page, the report
    /// saved under reports\.
    void showRepairResult(const std::string& source, const repair::RepairResult& result);
    void copyReportForForum(report::ShareFormat format);
    void copySharedText(const std::string& text, report::ShareFormat format);
    void exportReport(std::string_view reportText, const std::string& reportPath);
    /// Writes one of the tool's own files from its pane, only when the pane was changed in
    /// this run, and only after a look at the file: one that changed on disk since it was
    /// read is read again into an unedited pane, and the user chooses when both changed.
    /// Each outcome has a protocol line that names the file. madeHere: the pane holds what an
    /// operation just made, to be written even where it equals what the pane held.
    ToolFileWrite writeToolFile(Pane& pane, DiskCopy& copy, const std::string& path,
                                bool madeHere = false);
    /// Shows the file's bytes in the pane and remembers them as the file's.
    void showFileInPane(Pane& pane, DiskCopy& copy, std::string_view path, std::string bytes);
    /// What the settings are applied to when the file is saved: the pane, or the file as it
    /// is on disk when something else changed it since it was read and the pane was not
    /// edited (or the user keeps the file's version).
    std::string saveBase(Pane& pane, DiskCopy& copy, std::string_view path);
    /// Reads the file again into its pane when it changed on disk and the pane was not
    /// edited since it was read.
    void refreshUneditedPane(Pane& pane, DiskCopy& copy, std::string_view path);

    /// The Settings page's values, as the writer stores them.
    settings::SettingValues controlValues() const;
    /// Sets the control that shows the setting to its value.
    void showSetting(const settings::SettingValue& value);
    /// After a save into a header that changed on disk: the controls of the settings not
    /// merged show the file's values.
    void showMergedSettings(std::string_view header, const std::vector<settings::Setting>& merged);
    void rememberHeaderAsRead(std::string_view header);
    void rememberIniAsRead(std::string_view ini);
    /// The settings to put into a header that changed on disk since it was read: those
    /// changed here, less those the user keeps as the file has them where the file changed
    /// the same field. Controls of the settings not put in show the file's values afterwards.
    std::vector<settings::Setting> settingsToMerge(std::string_view onDisk,
                                                   const settings::SettingValues& values);
    /// Whether to put the trace switch into an engine.ini that changed on disk since it was
    /// read: only when it was changed here, and the user keeps this window's value where the
    /// file changed it too.
    bool traceToMerge(std::string_view onDisk);

    FormEnvironment env_;
    /// Every file the form saves goes through it: a file whose folder takes no new one has
    /// the backup of its rewrite kept beside the tool.
    platform::SafeSave saves_;
    FileSet files_;
    Protocol protocol_;
    /// The start of the game, from saving to the report.
    GameSession session_;
    /// The game's logs followed into their panes while it runs.
    LiveLogs liveLogs_{m4ErrorLog, m4CompileLog, m4SystemLog};
    /// Last, so that it goes first: its end waits for a running search, which signals the form.
    QThreadPool gameSearchPool_;
};
