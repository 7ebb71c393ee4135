/*
 * Lists the saved reports of a folder by recognising them from their file names. reportNameDate
 * filters the directory entries and supplies date and sequence; the accepted files are then read
 * through parseReport for their counts, unless these are skipped, and sorted newest first.
 */
#include "report/ReportHistory.h"

#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/PathText.h"
#include "report/ReportDocument.h"

#include <algorithm>

namespace report {

namespace {

// An empty text is refused, which also turns down empty parentheses in a file name.
bool digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool reportNameDate(std::string_view name, std::string& date, int& sequence) {
    // yyyy-mm-dd-hh-nn-ss: six fields, the year four digits, the others two.
    constexpr std::size_t stampSize = 19;
    // The shortest valid name has 19 + 4 = 23 characters; the check keeps the fixed offsets below
    // inside the name.
    if (name.size() < stampSize + 4 || !name.ends_with(".txt")) {
        return false;
    }
    const std::string_view stamp = name.substr(0, stampSize);
    for (std::size_t at : {4U, 7U, 10U, 13U, 16U}) {
        if (stamp[at] != '-') {
            return false;
        }
    }
    for (const auto& [begin, size] :
         {std::pair{0U, 4U}, {5U, 2U}, {8U, 2U}, {11U, 2U}, {14U, 2U}, {17U, 2U}}) {
        if (!digits(stamp.substr(begin, size))) {
            return false;
        }
    }
    // What lies between stamp and extension: empty for a plain name, " (2)" for a numbered one,
    // from which substr(2, 1) takes the "2".
    std::string_view rest = name.substr(stampSize, name.size() - stampSize - 4);
    sequence = 1;
    if (!rest.empty()) {
        if (!rest.starts_with(" (") || !rest.ends_with(")") ||
            !digits(rest.substr(2, rest.size() - 3))) {
            return false;
        }
        sequence = std::stoi(std::string(rest.substr(2, rest.size() - 3)));
    }
    date = std::string(stamp.substr(0, 10)) + " " + std::string(stamp.substr(11, 2)) + ":" +
           std::string(stamp.substr(14, 2)) + ":" + std::string(stamp.substr(17, 2));
    return true;
}

std::vector<SavedReport> listSavedReports(std::string_view folder, ReportCounts counts) {
    std::vector<SavedReport> reports;
    platform::listDirectory(folder, [&](const platform::DirectoryEntry& entry) {
        SavedReport report;
        if (entry.isDirectory || !reportNameDate(entry.name, report.date, report.sequence)) {
            return;
        }
        report.path = platform::joinPath(folder, entry.name);
        reports.push_back(std::move(report));
    });
    for (SavedReport& report : reports) {
        std::string bytes;
        // The report stays in the list with its counts at 0.
        if (counts == ReportCounts::Skipped ||
            platform::readWholeFile(report.path, bytes) != platform::ReadResult::Read) {
            continue;
        }
        const ReportDocument document = parseReport(bytes);
        report.errors = document.errorCount();
        report.distinctErrors = document.entries.size();
        report.changedFiles = document.changedFileCount();
    }
    // The date's fields have fixed widths and run from year to second, so comparing the texts
    // compares the times. Within the same second the higher sequence comes first.
    std::sort(reports.begin(), reports.end(), [](const SavedReport& a, const SavedReport& b) {
        return a.date != b.date ? a.date > b.date : a.sequence > b.sequence;
    });
    return reports;
}

} // namespace report
