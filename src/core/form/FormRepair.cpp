/*
 * Brings the game's files in line with a chosen archive or folder, and takes the last such repair
 * back. One options object serves two runs through the same job wrapper: the dry run gives the
 * plan from which the question is built, and after a yes the same options, with dryRun cleared, do
 * the work. Repair and undo both act on the current directory, then fill the report pane, bring up
 * its page and withdraw the repair offer. Only the repair also saves its report to a new file
 * under reports.
 */
#include "core/form/TMainForm.h"
#include "core/work/Job.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/Repair.h"

#include <string>
#include <vector>

// The repair of the game's script tree from the build's archive or a copy: first a dry run,
// shown and confirmed, then the repair itself. Its result goes to the report page, to the
// reports folder and, a line per file changed, to the protocol.
namespace {

// The lines the confirmation box lists at most; the report has them all.
constexpr std::size_t ListedInBox = 30;

// The repair (or its dry run) as a job, with the progress box and its Cancel: the form's
// one use of the progress service for it. A cancelled dry run gives nothing; a cancelled
// repair stops between two files, as cleanly as a full disk stops it, and says so.
std::optional<repair::RepairResult> runWithProgress(Progress* progress, const std::string& title,
                                                    repair::RepairOptions options) {
    Job job(progress, title);
    return job.run<repair::RepairResult>([&options](Job& running) {
        std::size_t done = 0;
        bool cancelled = false;
        const bool dryRun = options.dryRun;
        // Both callbacks refer to locals of this lambda, so they are valid only while it runs.
        // They are set on the wrapper's own copy of the options; the caller's object, used again
        // for the second run, never carries them.
        options.onFile = [&](std::string_view path) {
            ++done;
            // In a dry run the WorkCancelled that step throws may pass right through runRepair, as
            // there is no result worth keeping.
            if (dryRun) {
                running.step(done, 0, path);
                return;
            }
            // In a real repair the exception must not leave the callback, or the result would be
            // lost with its list of changed files and its backup folder. It becomes a flag
            // instead, which runRepair asks for through options.cancelled.
            try {
                running.step(done, 0, path);
            } catch (const WorkCancelled&) {
                cancelled = true;
            }
        };
        options.cancelled = [&] { return cancelled; };
        repair::RepairResult result = repair::runRepair(options);
        if (cancelled) {
            result.messages.emplace_back("cancelled: the files listed as failed are as they were");
        }
        return result;
    });
}

// Joins at most the given number of lines for a message box, each ended by a carriage return and
// with its tabs turned into spaces. With 32 lines and a limit of 30, the text is the first 30 and
// then "... and 2 more"; with 30 or fewer there is no such tail, and no lines give an empty text.
std::string withBreaks(const std::vector<std::string>& lines, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) {
        std::string line = lines[i];
        for (char& c : line) {
            if (c == '\t') {
                c = ' ';
            }
        }
        text += line;
        text += '\r';
    }
    if (lines.size() > most) {
        text += "... and " + std::to_string(lines.size() - most) + " more\r";
    }
    return text;
}

} // namespace

void TMainForm::a4RepairGameFilesExecute() {
    const Dialogs::Button kind =
        dialogs().ask("Repair the game's files from the build's archive?\r\r"
                      "Yes: choose the archive (.zip, .7z, .tar, .tar.gz, .tar.xz).\r"
                      "No: choose a folder that holds a copy of the build.");
    if (kind == Dialogs::Button::Cancel) {
        return;
    }
    const bool folder = kind == Dialogs::Button::No;
    // Taken once, before the chooser opens, so that the dry run and the repair get the same
    // folder.
    const std::string game = platform::currentDirectory();
    const auto source = dialogs().chooseOpenPath(
        folder ? "Folder holding a copy of the build" : "The build's archive", game, folder);
    if (!source) {
        return;
    }
    repair::RepairOptions options;
    options.game = game;
    options.source = *source;
    options.clock = &clock();
    options.dryRun = true;
    const std::optional<repair::RepairResult> checked =
        runWithProgress(environment().progress, "Checking the game files", options);
    if (!checked) {
        return;
    }
    const repair::RepairResult& plan = *checked;
    // A source that cannot be used ends the action before any question. The first message gives
    // the reason; the test for an empty list is needed because front() on an empty vector is
    // undefined.
    if (plan.sourceError) {
        const std::string message = plan.messages.empty() ? std::string() : plan.messages.front();
        addLogEvent("    repair: " + *source + ": " + message);
        dialogs().showError("The repair cannot use " + platform::shownPath(*source) + ":\r" +
                            platform::shownPath(message));
        return;
    }
    const std::vector<std::string> planned = repair::repairLines(plan);
    const std::string summary = repair::repairSummary(plan.counts);
    // Only files to restore or add count as work. With 0 restored, 0 added and 3 kept, the box
    // shows the summary and the lines, and no second run starts.
    if (plan.counts.restored + plan.counts.added == 0) {
        dialogs().inform("Nothing to repair from " + platform::shownPath(*source) + ".\r\r" +
                         summary + "\r\r" + platform::shownPath(withBreaks(planned, ListedInBox)));
        return;
    }
    std::string question = "Repair the game's files from " + platform::shownPath(*source) +
                           "?\r\r" + summary + "\r\r" +
                           platform::shownPath(withBreaks(planned, ListedInBox));
    if (plan.counts.kept != 0) {
        question += "\rThe files listed as kept are protected and stay as they are.";
    }
    question += "\rEvery file replaced is kept in the game's backups folder first.";
    if (!dialogs().confirm(question, true, Dialogs::Button::No)) {
        return;
    }

    // Source and folder stay those that the question named. The plan itself is not handed on: the
    // second run gives a result of its own, and that one is reported.
    options.dryRun = false;
    // A repair's cancel stops between two files and still gives its result.
    const repair::RepairResult result =
        runWithProgress(environment().progress, "Repairing the game files", options)
            .value_or(repair::RepairResult{});
    showRepairResult(*source, result);
}

// The report file is made from the pane's bytes, so the pane has to be filled before the file is
// created.
void TMainForm::showRepairResult(const std::string& source, const repair::RepairResult& result) {
    addLogEvent("    repair game files from " + source);
    std::vector<std::string> lines = {"Repair of the game files from " + source, "",
                                      repair::repairSummary(result.counts), ""};
    for (const std::string& line : repair::repairLines(result)) {
        lines.push_back(line);
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The tab ends the status word; a line with another first word goes to the
        // report but not to the protocol.
        if (line.rfind("restored\t", 0) == 0 || line.rfind("added\t", 0) == 0 ||
            line.rfind("failed\t", 0) == 0) {
            addLog("       " + line);
        }
    }
    if (!result.messages.empty()) {
        lines.emplace_back("");
        for (const std::string& message : result.messages) {
            lines.push_back(message);
            addLog("    " + message);
        }
    }
    if (!result.backupFolder.empty()) {
        lines.emplace_back("");
        lines.push_back("The replaced files are kept in " + result.backupFolder +
                        "; Edit, Undo last repair puts them back.");
    }
    m4Report.setLines(lines);
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    offerRepair(false);
    // Here nn is the minutes, since mm is the month. The hyphens avoid the colon, which Windows
    // does not allow in file names: 14:07:09 on 5 March 2024 gives repair-2024-03-05-14-07-09.txt.
    const std::string stamp =
        platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock().now(), locale());
    if (!platform::directoryExists("reports")) {
        // A failure shows as the save's error, which names the file.
        platform::createDirectories("reports");
    }
    // Made new, whole or not at all, never through a link, as every report is.
    const std::string path =
        platform::createNewFile("reports\\repair-" + stamp + ".txt", m4Report.savedBytes());
    // The name logged is the one createNewFile returned, which can differ from the one asked for
    // if that was taken.
    addLog("       " + path);
    addLogEvent("    repair: " + repair::repairSummary(result.counts));
    // Comes last because the box refers to the report, which by now is shown and saved.
    if (result.exitCode() != 0) {
        dialogs().showError("Some files could not be repaired; the report says which and why.");
    }
}

// The offer is recorded apart from the action's state: one made while the session holds the game's
// files leaves the action disabled but still stands in repairOffered_. The conditions are
// evaluated only at the call.
void TMainForm::offerRepair(bool offered) {
    repairOffered_ = offered;
    a4RepairFromReport.setEnabled(offered && gameFound_ && !session_.holdsGameFiles());
}

void TMainForm::a4UndoLastRepairExecute() {
    const std::string game = platform::currentDirectory();
    const std::string backup = repair::lastBackupFolder(game);
    if (backup.empty()) {
        dialogs().inform("There is no repair to undo: the game's backups folder holds none.");
        return;
    }
    if (!dialogs().confirm("Put back the files that the repair kept in " +
                               platform::shownPath(backup) +
                               " replaced, and remove the files it added?",
                           true, Dialogs::Button::No)) {
        return;
    }
    // Runs without a job, so there is no progress box and no Cancel; the question above is the
    // last chance to turn back.
    const repair::UndoResult result = repair::undoRepair(game, backup);
    addLogEvent("    undo the repair kept in " + backup);
    std::vector<std::string> lines = {"Undo of the repair kept in " + backup, "",
                                      repair::undoSummary(result), ""};
    // Unlike after a repair, each line goes to the protocol as well, whatever its first word.
    for (const std::string& line : result.lines) {
        lines.push_back(line);
        addLog("       " + line);
    }
    if (!result.messages.empty()) {
        lines.emplace_back("");
        for (const std::string& message : result.messages) {
            lines.push_back(message);
            addLog("    " + message);
        }
    }
    m4Report.setLines(lines);
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    offerRepair(false);
    addLogEvent("    undo: " + repair::undoSummary(result));
    if (result.exitCode() != 0) {
        dialogs().showError("Some files were not put back; the report says which and why.");
    }
}
