#include "core/form/LongWork.h"
#include "core/form/TMainForm.h"
#include "hashes/Audit.h"
#include "platform/Paths.h"

#include <algorithm>

// The audit compares the game's script tree with the table in the hash pane. Nothing is
// kept until the scan has ended: a cancelled audit leaves the protocol, the report page and
// the reports folder as they were.
void TMainForm::a4AuditGameFilesExecute() {
    hashes::Audit audit(m4Hashes.text());
    std::vector<std::string> scanErrors;
    hashes::AuditResult result;
    try {
        LongWork work(environment().progress, "Auditing the game files");
        std::size_t done = 0;
        hashes::auditTree(
            hashes::AuditedFolder, audit,
            [&](const hashes::ScannedFile& file) {
                ++done;
                work.step(done, std::max(done, audit.listed()), file.path);
            },
            [&](std::string_view message) { scanErrors.emplace_back(message); });
        result = audit.finish();
    } catch (const WorkCancelled&) {
        return;
    }
    addLogEvent("    audit game files");
    for (const hashes::TableProblem& problem : audit.problems()) {
        addLog("    " + problem.message);
    }
    for (const std::string& message : scanErrors) {
        addLog("    " + message);
    }
    std::vector<std::string> lines = hashes::auditReportLines(result, locale());
    m4Report.setLines(lines);
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    const std::string stamp =
        platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock().now(), locale());
    if (!platform::directoryExists("reports")) {
        // A failure shows as the save's error, which names the file.
        platform::createDirectories("reports");
    }
    const std::string path = "reports\\audit-" + stamp + ".txt";
    m4Report.saveToFile(path);
    addLog("       " + path);
    addLogEvent("    audit: " + hashes::auditSummary(result.counts));
    offerRepair(!result.counts.allUnchanged());
}

void TMainForm::updateAuditState() {
    a4AuditGameFiles.setEnabled(gameFound_ && !m4Hashes.text().empty());
}
