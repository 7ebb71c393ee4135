#include "core/form/TMainForm.h"
#include "core/work/Job.h"
#include "hashes/Audit.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <optional>

// The audit compares the game's script tree with the table in the hash pane. Nothing is
// kept until the scan has ended: a cancelled audit leaves the protocol, the report page and
// the reports folder as they were.
void TMainForm::a4AuditGameFilesExecute() {
    hashes::Audit audit(m4Hashes.text());
    Job job(environment().progress, "Auditing the game files");
    const std::optional<hashes::AuditResult> result =
        job.run<hashes::AuditResult>([&audit](Job& running) {
            std::size_t done = 0;
            hashes::auditTree(
                hashes::AuditedFolder, audit,
                [&](const hashes::ScannedFile& file) {
                    ++done;
                    running.step(done, std::max(done, audit.listed()), file.path);
                },
                [&](std::string_view message) { running.addLine("    " + std::string(message)); });
            return audit.finish();
        });
    if (!result) {
        return;
    }
    addLogEvent("    audit game files");
    for (const hashes::TableProblem& problem : audit.problems()) {
        addLog("    " + problem.message);
    }
    addLogLines(job.takeLines());
    std::vector<std::string> lines = hashes::auditReportLines(*result, locale());
    m4Report.setLines(lines);
    PageControl.setActiveIndex(PageControl.indexOf("ts4Report"));
    const std::string stamp =
        platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock().now(), locale());
    if (!platform::directoryExists("reports")) {
        // A failure shows as the save's error, which names the file.
        platform::createDirectories("reports");
    }
    // Made new as the error report is: never through a link or over another audit of the
    // same second, and named only once it is whole.
    const std::string path =
        platform::createNewFile("reports\\audit-" + stamp + ".txt", m4Report.savedBytes());
    addLog("       " + path);
    addLogEvent("    audit: " + hashes::auditSummary(result->counts));
    offerRepair(!result->counts.allUnchanged());
}

void TMainForm::updateAuditState() {
    a4AuditGameFiles.setEnabled(gameFound_ && !m4Hashes.text().empty());
}
