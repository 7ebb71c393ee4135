/*
 * Turns a report into text fit for posting or into an HTML file, and opens, deletes and compares
 * the saved reports. The report comes either from the pane, paired with lastReportPath_, or
 * straight from a saved file. Both ways meet in sharedReport, which adds a heading and hides the
 * home folders before the result goes to the clipboard or to a chosen file. Saved reports are
 * looked for below the current directory, so the listing and the comparison depend on it.
 */
#include "core/form/TMainForm.h"
#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/PathText.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "report/Report.h"
#include "report/ReportHistory.h"
#include "report/ReportShare.h"

#include <algorithm>

namespace {

constexpr std::string_view noReportText =
    "There is no report to share yet: Edit -> Generate report makes one.";

std::string_view formatName(report::ShareFormat format) {
    switch (format) {
    case report::ShareFormat::Markdown:
        return "Markdown";
    case report::ShareFormat::BBCode:
        return "BBCode";
    case report::ShareFormat::Html:
        return "HTML";
    case report::ShareFormat::Text:
        // Text leaves the switch for the return below it, which also answers for a value outside
        // the enumeration.
        break;
    }
    return "text";
}

// The saved reports' names say when each was made; a report not saved yet was made now.
std::string reportDate(const std::string& path, const TMainForm& form) {
    std::string date;
    int sequence = 0;
    if (!path.empty() && report::reportNameDate(platform::fileNamePart(path), date, sequence)) {
        return date;
    }
    return platform::formatDateTime("yyyy-mm-dd hh:nn:ss", form.clock().now(), form.locale());
}

} // namespace

std::string TMainForm::sharedReport(std::string_view reportText, const std::string& reportPath,
                                    report::ShareFormat format) const {
    const std::vector<report::HomeFolder> homes = report::homeFoldersOf(platform::homeFolder());
    const auto hide = [&](std::string_view text) { return report::hideHomeFolders(text, homes); };
    report::ShareHeading heading;
    // The saved report's name tells when it was made; another page's text (an audit, a
    // repair) is the one shown now.
    heading.date = reportDate(report::isErrorReportText(reportText) ? reportPath : "", *this);
    heading.gameFolder = hide(platform::toNative(platform::currentDirectory()));
    heading.table = hide(platform::toNative(HashFileName()));
    // The home folders are replaced in the plain report, before rendering adds the format's own
    // markup, so the search sees the paths as the report wrote them.
    return report::renderShared(hide(reportText), heading, format);
}

void TMainForm::copyReportForForum(report::ShareFormat format) {
    if (report::tableIsEmpty(m4Report.text())) {
        dialogs().inform(std::string(noReportText));
        return;
    }
    copySharedText(sharedReport(m4Report.text(), lastReportPath_, format), format);
}

// Both the report in the pane and a saved one end here. The status text differs from the last
// hint, so SetStatusText leaves it standing until the pointer brings a new hint.
void TMainForm::copySharedText(const std::string& text, report::ShareFormat format) {
    env_.clipboard->setText(text);
    addLogEvent("    Report copied for a forum post (" + std::string(formatName(format)) + ")");
    StatusBar.setText("Report copied for a forum post (" + std::string(formatName(format)) +
                      "): paste it where you ask for help");
}

void TMainForm::a4CopyReportMarkdownExecute() {
    copyReportForForum(report::ShareFormat::Markdown);
}

void TMainForm::a4CopyReportBBCodeExecute() {
    copyReportForForum(report::ShareFormat::BBCode);
}

void TMainForm::exportReport(std::string_view reportText, const std::string& reportPath) {
    std::string suggested =
        reportPath.empty() ? platform::joinPath(platform::currentDirectory(), "reports\\report")
                           : reportPath;
    // Only a dot inside the file name, past its first character, starts an extension. In
    // "C:\G.1\reports\report" the last dot is at 4 and the name starts at 15, so nothing is cut;
    // "report.txt" loses ".txt" and is offered as "report.html".
    if (const std::size_t dot = suggested.rfind('.');
        dot != std::string::npos &&
        dot > suggested.size() - platform::fileNamePart(suggested).size()) {
        suggested.resize(dot);
    }
    const std::optional<std::string> target =
        dialogs().chooseSaveFile("Export report as HTML", suggested + ".html");
    if (!target) {
        return;
    }
    // The log and the status bar follow the write, so an exception from it leaves no message of
    // success.
    saves_.writeFile(*target, sharedReport(reportText, reportPath, report::ShareFormat::Html));
    addLogEvent("    Report exported as " + *target);
    StatusBar.setText("Report exported: " + platform::shownPath(*target));
}

void TMainForm::a4ExportReportHtmlExecute() {
    if (report::tableIsEmpty(m4Report.text())) {
        dialogs().inform(std::string(noReportText));
        return;
    }
    exportReport(m4Report.text(), lastReportPath_);
}

// --- The saved reports ---------------------------------------------------------------------

std::string TMainForm::reportsFolder() const {
    return platform::joinPath(platform::currentDirectory(), "reports");
}

std::vector<report::SavedReport> TMainForm::savedReports() const {
    return report::listSavedReports(reportsFolder());
}

void TMainForm::a4ReportsExecute() {
    emit reportsRequested();
}

bool TMainForm::openSavedReport(const std::string& path) {
    std::string bytes;
    // The bytes go into a local string first, so a failed read leaves the pane, lastReportPath_
    // and the active page as they were.
    if (platform::readWholeFile(path, bytes) != platform::ReadResult::Read) {
        dialogs().inform("The report could not be read:\r" + platform::shownPath(path));
        return false;
    }
    m4Report.setText(std::move(bytes));
    // The path has to change together with the pane's text, because copying or exporting from the
    // pane takes the report's date from this file name.
    lastReportPath_ = path;
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    StatusBar.setText("Report shown: " + platform::shownPath(path));
    return true;
}

// Works from the file alone: the report shown in the pane and lastReportPath_ stay as they are.
void TMainForm::copySavedReport(const std::string& path, report::ShareFormat format) {
    copySharedText(sharedReport(platform::readFile(path), path, format), format);
}

void TMainForm::exportSavedReport(const std::string& path) {
    exportReport(platform::readFile(path), path);
}

// True means the file was removed. A refused question and a failed removal both give false, but
// only the failure is logged and shown.
bool TMainForm::deleteSavedReport(const std::string& path) {
    if (!dialogs().confirm("Delete the report " + platform::shownPath(path) +
                               "?\r\rThis cannot be undone.",
                           true, Dialogs::Button::No)) {
        return false;
    }
    if (!platform::removeFile(path)) {
        addLog("    Error: Report could not be deleted : " + path);
        dialogs().inform("The report could not be deleted:\r" + platform::shownPath(path));
        return false;
    }
    addLogEvent("    Report deleted : " + path);
    return true;
}

std::string TMainForm::compareWithEarlierReport(const std::string& path) const {
    // Only their order matters here: the two reports compared are read below.
    const std::vector<report::SavedReport> reports =
        report::listSavedReports(reportsFolder(), report::ReportCounts::Skipped);
    // The list runs from the newest report to the oldest, so the entry after the one asked for is
    // the report made before it. For C, B, A, asking for B compares it with A. Asking for A, or
    // for a path not in the list, gives the message below.
    const auto at = std::find_if(reports.begin(), reports.end(),
                                 [&](const report::SavedReport& r) { return r.path == path; });
    if (at == reports.end() || at + 1 == reports.end()) {
        return "There is no earlier report of this game to compare with.\r\n";
    }
    const report::ReportDocument later = report::parseReport(platform::readFile(at->path));
    const report::ReportDocument earlier = report::parseReport(platform::readFile((at + 1)->path));
    // The earlier report goes first, although it stands later in the list.
    return "Compared with the report of " + (at + 1)->date + ":\r\n" +
           report::comparisonText(report::compareReports(earlier, later));
}
