#include "core/form/LongWork.h"
#include "core/form/TMainForm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "report/ErrorSummary.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

// Everything the report action does before it saves: fills the report pane from the log
// panes and the hash table and adds the opening protocol line. A table date that is not a
// number raises platform::ConvertError; the pane then keeps what it has so far. Cancelled
// (WorkCancelled), it leaves the pane and the protocol as they were.
void buildReport(TMainForm& form) {
    std::string text;
    report::appendHeading(text);
    const std::string opening = form.timeStamp() + " Generating report now ...";
    const report::ReportSources sources{form.m4ErrorLog.text(), form.m4CompileLog.text(),
                                        form.m4SystemLog.text(), form.m4Hashes.text(),
                                        form.locale()};
    LongWork work(form.environment().progress, "Generating report");
    const auto progress = [&work](std::size_t done, std::size_t total, std::string_view file) {
        work.step(done, total, file);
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
    form.addLog(opening);
    form.m4Report.setText(std::move(text));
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
    // The summary of a large log takes far more than the report that the pane keeps.
    struct Released {
        Released() = default;
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;
        ~Released() { platform::releaseFreeMemory(); }
    } released;
    try {
        buildReport(*this);
    } catch (const WorkCancelled&) {
        return;
    }
    addLogEvent("    Saving report ...");
    const std::string stamp =
        platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock().now(), locale());
    if (!platform::directoryExists("reports")) {
        // A failure shows as the save's error, which names the report file.
        platform::createDirectories("reports");
    }
    const std::string path = "reports\\" + stamp + ".txt";
    addLog("       " + path);
    m4Report.saveToFile(path);
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    addLogEvent(" Report generated and saved");
}
