#include "core/form/TMainForm.h"
#include "core/work/Job.h"
#include "game/GameLaunch.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "report/ErrorSummary.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "util/LineList.h"

#include <optional>

namespace {

constexpr std::string_view emptyTableLine =
    "    Warning: the hash table is empty; no file of the report is compared with the build";

// Everything the report action does before it saves, as a job: fills the report pane from
// the log panes and the hash table and adds the opening protocol line. A table date that is
// not a number raises platform::ConvertError; the pane then keeps what it has so far.
// Cancelled (false), it leaves the pane and the protocol as they were.
bool buildReport(TMainForm& form) {
    std::string text;
    report::appendHeading(text);
    // The report of a game that did not end normally says so at its top.
    const GameSession& session = form.session();
    if (session.state() == GameSession::State::Reporting &&
        !game::endedNormally(session.ending())) {
        appendLine(text, game::abnormalEndLine(session.ending()));
    }
    // The report says so above its entries; the protocol too.
    const bool emptyTable =
        report::tableIsEmpty(form.m4Hashes.text()) && report::looksUpFiles(form.m4ErrorLog.text());
    const std::string opening = form.timeStamp() + " Generating report now ...";
    const report::ReportSources sources{form.m4ErrorLog.text(), form.m4CompileLog.text(),
                                        form.m4SystemLog.text(), form.m4Hashes.text(),
                                        form.locale()};
    Job job(form.environment().progress, "Generating report");
    const std::optional<bool> built = job.run<bool>([&](Job& running) {
        const auto progress = [&running](std::size_t done, std::size_t total,
                                         std::string_view file) {
            running.step(done, total, file);
        };
        try {
            report::appendReportBody(text, sources, progress);
        } catch (const WorkCancelled&) {
            throw;
        } catch (...) {
            form.addLog(opening);
            form.m4Report.setText(std::move(text));
            throw;
        }
        return true;
    });
    if (!built) {
        return false;
    }
    form.addLog(opening);
    if (emptyTable) {
        form.addLog(emptyTableLine);
    }
    form.m4Report.setText(std::move(text));
    return true;
}

} // namespace

std::vector<std::string> TMainForm::SummariseErrorLog() const {
    std::vector<std::string> texts;
    for (const report::ErrorRecord& record : report::summariseText(m4ErrorLog.text())) {
        texts.push_back(report::formatRecord(record));
    }
    return texts;
}

void TMainForm::a4AnalyseExecute() {
    // Another window or the command line may have written the table since it was read.
    refreshUneditedPane(m4Hashes, hashesOnDisk_, files_.hashFileName);
    // The summary of a large log takes far more than the report that the pane keeps.
    struct Released {
        Released() = default;
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;
        ~Released() { platform::releaseFreeMemory(); }
    } released;
    if (!buildReport(*this)) {
        return;
    }
    addLogEvent("    Saving report ...");
    const std::string stamp =
        platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock().now(), locale());
    if (!platform::directoryExists("reports")) {
        // A failure shows as the save's error, which names the report file.
        platform::createDirectories("reports");
    }
    // Made new, never through a link or over a file that is there, and named only once it
    // is whole: the name is the next free one.
    const std::string path = platform::freeFileName("reports\\" + stamp + ".txt");
    addLog("       " + path);
    const std::string written = platform::createNewFile(path, m4Report.savedBytes());
    if (written != path) {
        // Another report took the name meanwhile.
        addLog("       " + written);
    }
    lastReportPath_ = platform::joinPath(platform::currentDirectory(), written);
    // Where the report is, until the next hint takes the bar.
    StatusBar.setText("Report saved: " + platform::shownPath(lastReportPath_));
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    offerRepair(false);
    addLogEvent(" Report generated and saved");
}

void TMainForm::a4OpenReportsFolderExecute() {
    const std::string folder = platform::joinPath(platform::currentDirectory(), "reports");
    if (!platform::directoryExists(folder)) {
        dialogs().inform("No report has been saved yet: there is no folder\r" +
                         platform::shownPath(folder) + "\r\rEdit -> Generate report makes one.");
        return;
    }
    if (env_.shell == nullptr || !env_.shell->open({folder, std::string(), std::string()})) {
        addLog("    Error: Reports folder could not be opened : " + folder);
        dialogs().inform("The reports folder could not be opened: no file manager was found.\r" +
                         platform::shownPath(folder));
    }
}

void TMainForm::a4SaveReportAsExecute() {
    if (report::tableIsEmpty(m4Report.text())) {
        dialogs().inform("There is no report to save yet: Edit -> Generate report makes one.");
        return;
    }
    const std::string suggested =
        lastReportPath_.empty()
            ? platform::joinPath(platform::currentDirectory(), "reports\\report.txt")
            : lastReportPath_;
    const std::optional<std::string> target = dialogs().chooseSaveFile("Save report as", suggested);
    if (!target) {
        return;
    }
    m4Report.saveToFile(*target, saves_);
    addLogEvent("    Report saved as " + *target);
    StatusBar.setText("Report saved: " + platform::shownPath(*target));
}
