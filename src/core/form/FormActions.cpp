#include "core/form/TMainForm.h"

#include <functional>
#include <vector>

namespace {

Action::Design design(std::string name, std::string caption, int tag, std::string shortcut = {},
                      std::string hint = {}) {
    Action::Design d;
    d.name = std::move(name);
    d.caption = std::move(caption);
    // UpdateActionStates enables the actions with tag 0 once the game is found, some of them only
    // while it is not running. Tag 1 keeps an action out of that general rule.
    d.tag = tag;
    d.shortcut = std::move(shortcut);
    d.hint = std::move(hint);
    return d;
}

Action::Design disabledDesign() {
    // The tag has to be 1: with 0, finding the game would enable this action. stv4CodebaseExit
    // puts it on the tool button in place of a4GenerateBuildHashTable.
    auto d = design("a4Disabled", " ", 1);
    d.enabled = false;
    return d;
}

Action::Design checkDesign(std::string name, std::string caption, int tag) {
    auto d = design(std::move(name), std::move(caption), tag);
    d.checkable = true;
    return d;
}

/// One action of the window: the form's member, how it looks, and the operation it runs
/// (none for the placeholder a4Disabled). An operation that leaves what it changes as its
/// file holds it (a table it writes, settings it reads from their files) makes no unsaved
/// edit of it.
struct ActionEntry {
    Action TMainForm::*action;
    Action::Design design;
    void (TMainForm::*handler)();
    bool leavesFilesAsShown = false;
};

/// Every action, in the order of the window's action list. Better whole: it is a table, one
/// entry per action, read and kept in the order of the list.
std::vector<ActionEntry> actionTable() {
    using F = TMainForm;
    return {
        {&F::a4StartGame, design("a4StartGame", "Start game ", 0), &F::a4StartGameExecute},
        {&F::a4Analyse, design("a4Analyse", "&Generate report", 0, "Ctrl+M"), &F::a4AnalyseExecute},
        {&F::a4SaveSettings, design("a4SaveSettings", "Save settings", 0),
         &F::a4SaveSettingsExecute},
        {&F::a4ReadSetting, design("a4ReadSetting", "Read settings", 0), &F::a4ReadSettingExecute,
         true},
        {&F::a4GenerateLocalHashtable,
         design("a4GenerateLocalHashtable", "Generate local hashes", 0),
         &F::a4GenerateLocalHashtableExecute, true},
        {&F::a4GenerateBuildHashTable, design("a4GenerateBuildHashTable", "Gen. hashes", 0),
         &F::a4GenerateBuildHashTableExecute, true},
        {&F::a4RestoreBuildHashTable, design("a4RestoreBuildHashTable", "Restore hash table", 0),
         &F::a4RestoreBuildHashTableExecute, true},
        {&F::a4InitialiseLocationList,
         design("a4InitialiseLocationList", "Initialise locations", 0),
         &F::a4InitialiseLocationListExecute},
        {&F::a4DeLocalizeBat, design("a4DeLocalizeBat", "Copy localized files", 0),
         &F::a4DeLocalizeBatExecute},
        {&F::a4AdvancedMode, checkDesign("a4AdvancedMode", "Advanced mode", 0),
         &F::a4AdvancedModeExecute},
        {&F::a4SearchZorvDirectory, design("a4SearchZorvDirectory", "Select Zorv directory", 1),
         &F::a4SearchZorvDirectoryExecute},
        {&F::a4Exit, design("a4Exit", "E&xit", 1, "Alt+F4"), &F::a4ExitExecute},
        {&F::a4DefaultSize,
         design("a4DefaultSize", "&Default size", 1, "Ctrl+N",
                "Resize to default size|Resize the program window to the default size "
                "(Suitable for screen resolution of 1024x768 and above)"),
         &F::a4DefaultSizeExecute},
        {&F::a4MinSize,
         design("a4MinSize",
                "&Minimale Gr\xf6\xdf"
                "e",
                1, "Ctrl+M",
                "Resize to minimum size|Resize the program window to the minimum size "
                "(Suitable for screen resolution of 800x600)"),
         &F::a4MinSizeExecute},
        {&F::a4LoadConfig, design("a4LoadConfig", "&Load configuration", 1),
         &F::a4LoadConfigExecute},
        {&F::a4SaveConfig, design("a4SaveConfig", "&Save configuration", 1),
         &F::a4SaveConfigExecute},
        // Tag 1: its state is not the game's alone, it needs a table as well (updateAuditState).
        {&F::a4AuditGameFiles, design("a4AuditGameFiles", "Audit game files", 1),
         &F::a4AuditGameFilesExecute},
        {&F::a4RepairGameFiles, design("a4RepairGameFiles", "Repair game files...", 0),
         &F::a4RepairGameFilesExecute},
        {&F::a4UndoLastRepair, design("a4UndoLastRepair", "Undo last repair", 0),
         &F::a4UndoLastRepairExecute},
        // Tag 1: offered only after an audit found files that are not the build's.
        {&F::a4RepairFromReport, design("a4RepairFromReport", "Repair...", 1),
         &F::a4RepairGameFilesExecute},
        {&F::a4OpenReportsFolder, design("a4OpenReportsFolder", "Open reports folder", 0),
         &F::a4OpenReportsFolderExecute},
        {&F::a4SaveReportAs, design("a4SaveReportAs", "Save report as...", 0),
         &F::a4SaveReportAsExecute},
        {&F::a4CopyReportMarkdown,
         design("a4CopyReportMarkdown", "Copy as Markdown", 0, {},
                "Copy report for a forum post|The report's errors and the ends of the logs as "
                "Markdown, on the clipboard, your home folder left out"),
         &F::a4CopyReportMarkdownExecute},
        {&F::a4CopyReportBBCode,
         design("a4CopyReportBBCode", "Copy as BBCode", 0, {},
                "Copy report for a forum post|The report's errors and the ends of the logs as "
                "BBCode for classic forums, on the clipboard, your home folder left out"),
         &F::a4CopyReportBBCodeExecute},
        {&F::a4ExportReportHtml,
         design("a4ExportReportHtml", "Export report as HTML...", 0, {},
                "Export report as HTML|The report as one HTML file that any browser opens"),
         &F::a4ExportReportHtmlExecute},
        {&F::a4Reports,
         design("a4Reports", "Reports...", 0, {},
                "Reports|The reports saved for this game: open, copy, export, delete or compare"),
         &F::a4ReportsExecute},
        {&F::a4Disabled, disabledDesign(), nullptr},
    };
}

} // namespace

void TMainForm::setUpActions() {
    for (ActionEntry& entry : actionTable()) {
        Action& action = this->*entry.action;
        action.setDesign(std::move(entry.design));
        actions_.push_back(&action);
        if (entry.handler == nullptr) {
            continue;
        }
        std::function<void()> run = std::bind(entry.handler, this);
        if (entry.leavesFilesAsShown) {
            run = [this, run] { runLeavingFilesAsShown(run); };
        }
        connect(&action, &Action::triggered, this, [this, run] {
            // What the last action said is no answer of this one.
            forgetResultStatus();
            guard(run);
        });
    }
}

void TMainForm::runLeavingFilesAsShown(const std::function<void()>& operation) {
    if (configChanged_) {
        operation();
        return;
    }
    // While the mark stands, a change notification adds nothing: the operation's own changes
    // end as the files hold them. Only a table left unwritten by a failure is an edit to save.
    configChanged_ = true;
    const std::uint64_t table = m4Hashes.revision();
    try {
        operation();
    } catch (...) {
        configChanged_ = false;
        if (m4Hashes.revision() != table) {
            OnConfigChange();
        }
        throw;
    }
    configChanged_ = false;
}
