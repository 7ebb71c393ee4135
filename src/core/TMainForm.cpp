/*
 * Builds the form's pages and actions, connects their signals to the form's operations and keeps
 * the protocol. A triggered action runs its operation through guard(), which turns a standard
 * exception into an error box and counts how deeply operations nest. Protocol lines go into m4Log,
 * and OnLogChange() copies the newest one to the log file. When that fails, logFileFailed() uses
 * the nesting count and two flags to limit how often the user is told.
 */
#include "core/TMainForm.h"

#include "platform/Error.h"

#include <exception>
#include <functional>

namespace {

Action::Design design(std::string name, std::string caption, int tag, std::string shortcut = {},
                      std::string hint = {}) {
    Action::Design d;
    d.name = std::move(name);
    d.caption = std::move(caption);
    d.tag = tag;
    d.shortcut = std::move(shortcut);
    d.hint = std::move(hint);
    return d;
}

// With enabled false, Action::execute() returns before triggered(), so whatever shows this action
// does nothing when chosen.
Action::Design disabledDesign() {
    auto d = design("a4Disabled", " ", 1);
    d.enabled = false;
    return d;
}

Action::Design checkDesign(std::string name, std::string caption, int tag) {
    auto d = design(std::move(name), std::move(caption), tag);
    d.checkable = true;
    return d;
}

} // namespace

// Pages are found by name and not by a fixed position: PageControl.indexOf("ts4Report") gives 3
// here. A renamed page would give -1, which setActiveIndex() ignores without an error, so names
// must change together with their users. The text with \xdf is split before its "e" because e is a
// hex digit and would otherwise be read as part of the escape.
TMainForm::TMainForm(FormEnvironment environment, QObject* parent)
    : QObject(parent), PageControl({{"TabSheet1", "&Protocol", true},
                                    {"TabSheet3", "Settings", true},
                                    {"ts4ZorvDirectorySelect", "ZorvDirectory", true},
                                    {"ts4Report", "Report", true},
                                    {"TabSheet4", "&Help", true},
                                    {"ts4System", "System", true}}),
      pc4System({{"TabSheet2", "BuildSettings.h", true},
                 {"TabSheet5", "engine.ini", true},
                 {"TabSheet11", "error.log", true},
                 {"TabSheet12", "compile.log", true},
                 {"TabSheet13", "system.log", true},
                 {"TabSheet6", "Locations", true},
                 {"ts4Hashes", "Hashes", true}}),
      a4StartGame(design("a4StartGame", "Start game ", 0)),
      a4Analyse(design("a4Analyse", "&Generate report", 0, "Ctrl+M")),
      a4SaveSettings(design("a4SaveSettings", "Save settings", 0)),
      a4ReadSetting(design("a4ReadSetting", "Read settings", 0)),
      a4GenerateLocalHashtable(design("a4GenerateLocalHashtable", "Generate local hashes", 0)),
      a4GenerateBuildHashTable(design("a4GenerateBuildHashTable", "Gen. hashes", 0)),
      a4RestoreBuildHashTable(design("a4RestoreBuildHashTable", "Restore hash table", 0)),
      a4InitialiseLocationList(design("a4InitialiseLocationList", "Initialise locations", 0)),
      a4DeLocalizeBat(design("a4DeLocalizeBat", "Copy localized files", 0)),
      a4AdvancedMode(checkDesign("a4AdvancedMode", "Advanced mode", 0)),
      a4SearchZorvDirectory(design("a4SearchZorvDirectory", "Select Zorv directory", 1)),
      a4Exit(design("a4Exit", "E&xit", 1, "Alt+F4")),
      a4DefaultSize(design("a4DefaultSize", "&Default size", 1, "Ctrl+N",
                           "Resize to default size|Resize the program window to the default size "
                           "(Suitable for screen resolution of 1024x768 and above)")),
      a4MinSize(design("a4MinSize",
                       "&Minimale Gr\xf6\xdf"
                       "e",
                       1, "Ctrl+M",
                       "Resize to minimum size|Resize the program window to the minimum size "
                       "(Suitable for screen resolution of 800x600)")),
      a4LoadConfig(design("a4LoadConfig", "&Load configuration", 1)),
      a4SaveConfig(design("a4SaveConfig", "&Save configuration", 1)),
      // Tag 1: its state is not the game's alone, it needs a table as well (UpdateAuditState).
      a4AuditGameFiles(design("a4AuditGameFiles", "Audit game files", 1)),
      a4Disabled(disabledDesign()), env_(std::move(environment)) {
    // The list holds pointers to members, so it owns nothing. A new action needs its design above,
    // an entry here and a bind() in connectActions(); a4Disabled alone has no bind().
    actions_ = {&a4StartGame,
                &a4Analyse,
                &a4SaveSettings,
                &a4ReadSetting,
                &a4GenerateLocalHashtable,
                &a4GenerateBuildHashTable,
                &a4RestoreBuildHashTable,
                &a4InitialiseLocationList,
                &a4DeLocalizeBat,
                &a4AdvancedMode,
                &a4SearchZorvDirectory,
                &a4Exit,
                &a4DefaultSize,
                &a4MinSize,
                &a4LoadConfig,
                &a4SaveConfig,
                &a4AuditGameFiles,
                &a4Disabled};
    tb4GenerateBuildHashTable = &a4Disabled;
    // These first states are set before connectActions(), so the signals they raise reach none of
    // the connections made there.
    cb4Debug.setChecked(true);
    cb4EuroFiles.setEnabled(false);
    cb4changeStartlocation.setEnabled(false);
    e4StartLocation.setEnabled(false);
    e4StartHarbour.setEnabled(false);
    m4ZorvDirectory.setEnabled(false);
    cb4ZorvDirectory.setEnabled(false);
    a4AuditGameFiles.setEnabled(false);
    connectActions();
}

TMainForm::~TMainForm() = default;

// Only the first argument counts, and it must match exactly: "system" in second place does not
// switch the mode on.
bool TMainForm::systemMode() const {
    return !env_.arguments.empty() && env_.arguments.front() == "system";
}

// Guards may nest: the count goes 0, 1, 2 and back, and only the return to 0 allows a new log file
// error box. An exception ends at the innermost guard, so the outer handler carries on after the
// nested call.
void TMainForm::guard(const std::function<void()>& handler) {
    // One operation is everything the outermost handler does, however many guards it nests.
    struct Depth {
        TMainForm& form;
        explicit Depth(TMainForm& f) : form(f) { ++form.operationDepth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        ~Depth() {
            if (--form.operationDepth_ == 0) {
                form.logFileErrorShown_ = false;
            }
        }
    };
    // Made before the try block, so an error box shown in the catch still belongs to the
    // operation.
    const Depth inside(*this);
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs().showError(e.what());
    }
}

std::string TMainForm::timeStamp() const {
    return platform::defaultDateTimeText(clock().now(), locale());
}

void TMainForm::addLog(std::string_view line) {
    m4Log.addLine(line);
}

// Nothing is put between stamp and text, so callers begin the text with their own spaces, as in "
// Generating report now ...".
void TMainForm::addLogEvent(std::string_view text) {
    std::string line = timeStamp();
    line += text;
    m4Log.addLine(line);
}

// Writes only the pane's last line, so it has to run after each added line; two lines added before
// one call would lose the first from the file.
void TMainForm::OnLogChange() {
    // A line that cannot be written is shown as an error; the operation that added it goes on.
    std::string bytes(m4Log.lastLine());
    bytes += "\r\n";
    try {
        protocolFile_.append(files_.logFileName, bytes);
        // A line got through, so the next failure is worth a new warning in the pane.
        logFileNoted_ = false;
    } catch (const std::exception& e) {
        logFileFailed(e.what());
    }
}

void TMainForm::logFileFailed(const std::string& reason) {
    // A scan adds a line per file: one box per operation says enough, and the pane says
    // once, until a line gets through again, that the file is missing lines.
    if (!logFileNoted_) {
        // Set before addLog(), because the warning is itself a protocol line: if writing it fails
        // as well, the flag stops a second warning and with it an endless recursion.
        logFileNoted_ = true;
        addLog("    Warning: the log file " + files_.logFileName + " cannot be written: " + reason);
    }
    if (!logFileErrorShown_) {
        // Outside an operation no Depth would clear the flag again, so it stays false there and
        // later errors are still shown. Setting it before the box opens keeps failures during the
        // box from opening another.
        logFileErrorShown_ = operationDepth_ > 0;
        dialogs().showError(reason);
    }
}

void TMainForm::connectActions() {
    const auto bind = [this](Action& action, void (TMainForm::*operation)()) {
        // The inner lambda copies the member pointer because it outlives this call of bind(). With
        // the form as context, Qt drops the connection when the form is destroyed.
        connect(&action, &Action::triggered, this,
                [this, operation] { guard(std::bind(operation, this)); });
    };
    bind(a4Exit, &TMainForm::a4ExitExecute);
    bind(a4LoadConfig, &TMainForm::a4LoadConfigExecute);
    bind(a4SaveConfig, &TMainForm::a4SaveConfigExecute);
    bind(a4ReadSetting, &TMainForm::a4ReadSettingExecute);
    bind(a4SaveSettings, &TMainForm::a4SaveSettingsExecute);
    bind(a4GenerateLocalHashtable, &TMainForm::a4GenerateLocalHashtableExecute);
    bind(a4GenerateBuildHashTable, &TMainForm::a4GenerateBuildHashTableExecute);
    bind(a4RestoreBuildHashTable, &TMainForm::a4RestoreBuildHashTableExecute);
    bind(a4Analyse, &TMainForm::a4AnalyseExecute);
    bind(a4StartGame, &TMainForm::a4StartGameExecute);
    bind(a4SearchZorvDirectory, &TMainForm::a4SearchZorvDirectoryExecute);
    bind(a4InitialiseLocationList, &TMainForm::a4InitialiseLocationListExecute);
    bind(a4DeLocalizeBat, &TMainForm::a4DeLocalizeBatExecute);
    bind(a4DefaultSize, &TMainForm::a4DefaultSizeExecute);
    bind(a4MinSize, &TMainForm::a4MinSizeExecute);
    bind(a4AdvancedMode, &TMainForm::a4AdvancedModeExecute);
    bind(a4AuditGameFiles, &TMainForm::a4AuditGameFilesExecute);
    connect(&m4Hashes, &Pane::changed, this, &TMainForm::UpdateAuditState);
    connectFoundGames();
    // Listens to userSwitched() and not stateChanged(): when the program turns to a page, as
    // a4AnalyseExecute() does with the report, PageControlChange() does not run through this
    // connection.
    connect(&PageControl, &PageSet::userSwitched, this,
            [this] { guard([this] { PageControlChange(); }); });
    connect(&ApplicationHint, &EditBox::changed, this,
            [this] { guard([this] { SetStatusText(); }); });
    connect(&stv4Codebase, &FolderTree::focusEntered, this,
            [this] { guard([this] { stv4CodebaseEnter(); }); });
    connect(&stv4Codebase, &FolderTree::focusLeft, this,
            [this] { guard([this] { stv4CodebaseExit(); }); });
    // The user's choice of a start location; filling the list and the program's own choices
    // do not run it.
    connect(&cb4StartLocation, &ComboBox::selected, this,
            [this] { guard([this] { cb4StartLocationSelect(); }); });
}
