#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The reports saved in a game folder's "reports", as a list a player picks from.
namespace report {

struct SavedReport {
    std::string path; // the folder joined with the file's name
    std::string date; // "yyyy-mm-dd hh:nn:ss", from the file's name
    int sequence = 1; // 2 for "… (2).txt": a second report of the same second
    std::size_t errors = 0;
    std::size_t distinctErrors = 0;
    std::size_t changedFiles = 0;
};

/// The date of a report file's name ("2027-01-02-10-20-30.txt", or with " (2)" before the
/// extension) and its sequence number; false for a name of another form (an audit's, a
/// repair's, a file of the player's).
bool reportNameDate(std::string_view name, std::string& date, int& sequence);

/// Whether a listing reads every report for its counts, or only names them.
enum class ReportCounts { Read, Skipped };

/// The error reports of the folder, newest first, each read for its counts (unless
/// skipped). A file that cannot be read is listed with no counts.
std::vector<SavedReport> listSavedReports(std::string_view folder,
                                          ReportCounts counts = ReportCounts::Read);

} // namespace report
