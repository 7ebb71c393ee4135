#include "cli/ReportCommand.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Shown.h"
#include "game/GameLogs.h"
#include "hashes/FileChecksum.h"
#include "hashes/HashTable.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "report/ErrorSummary.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "util/LineList.h"
#include "util/_4files.h"

#include <nlohmann/json.hpp>

#include <array>
#include <exception>
#include <memory>
#include <unordered_map>

namespace {

struct Arguments {
    std::string game;
    std::string table;
    bool tableGiven = false;
    bool json = false;
};

// A file's text as its pane holds it once loaded: every line break made CR LF.
std::string loadText(std::string_view path) {
    return normalizeLineBreaks(platform::readFile(path));
}

// The report's distinct errors, most frequent first, each with the status of its file as the
// report judges it: by the file's date against the table's.
nlohmann::json reportDocument(std::string_view errorLog, std::string_view table) {
    const report::ErrorSummary summary(errorLog);
    std::optional<hashes::TableIndex> index;
    std::unordered_map<std::string, report::FileStatus> statuses;
    nlohmann::json errors = nlohmann::json::array();
    for (std::size_t i = summary.size(); i-- > 0;) {
        const report::ErrorRecord record = summary.record(i);
        report::FileStatus status = report::FileStatus::NotNamed;
        if (report::namesFile(record)) {
            auto known = statuses.find(record.file);
            if (known == statuses.end()) {
                if (!index) {
                    index.emplace(table);
                }
                const std::int32_t local = report::staysInside(record.file)
                                               ? hashes::packDate(GetFileDate(record.file))
                                               : 0;
                known = statuses
                            .emplace(record.file,
                                     report::compareDates(local, index->fileDate(record.file)))
                            .first;
            }
            status = known->second;
        }
        errors.push_back({{"count", record.count},
                          {"type", unicodeText(record.type)},
                          {"file", unicodeText(record.file)},
                          {"line", unicodeText(record.line)},
                          {"error", unicodeText(record.error)},
                          {"status", std::string(report::statusText(status))}});
    }
    return {{"errors", errors}};
}

int printReport(const Arguments& parsed, std::ostream& out, std::ostream& err,
                const platform::LocaleFormat& locale) {
    const std::string gameDirectory = platform::fromNative(parsed.game);
    if (!platform::directoryExists(gameDirectory)) {
        err << "quorrel-cli report: game directory not found: " << escapedText(parsed.game) << "\n";
        return 2;
    }
    if (parsed.tableGiven && !platform::fileExists(platform::fromNative(parsed.table))) {
        err << "quorrel-cli report: hash table not found: " << escapedText(parsed.table) << "\n";
        return 2;
    }
    try {
        // The table is named relative to where the command was started, so it is read first.
        std::string table;
        if (parsed.tableGiven) {
            table = loadText(platform::fromNative(parsed.table));
        }
        if (!platform::setCurrentDirectory(gameDirectory)) {
            err << "quorrel-cli report: cannot change to the game directory: "
                << escapedText(parsed.game) << "\n";
            return 2;
        }
        // The logs as the window loads them: a log the game has not written stays empty.
        std::array<std::string, game::GameLogFiles.size()> logs;
        for (std::size_t i = 0; i < game::GameLogFiles.size(); ++i) {
            if (platform::fileExists(game::GameLogFiles[i])) {
                logs[i] = loadText(game::GameLogFiles[i]);
            }
        }
        if (parsed.json) {
            out << reportDocument(logs[0], table)
                       .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
        } else {
            // Written as it is made: a large log's report is never held whole.
            report::writeReport(
                {logs[0], logs[1], logs[2], table, locale}, [&out](std::string_view bytes) {
                    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                });
        }
    } catch (const std::exception& e) {
        err << "quorrel-cli report: " << shownText(e.what()) << "\n";
        return 1;
    }
    out.flush();
    if (!out) {
        err << "quorrel-cli report: cannot write the report\n";
        return 1;
    }
    return 0;
}

} // namespace

void addReportCommand(CommandLine& cli, const CliEnvironment& environment) {
    const auto parsed = std::make_shared<Arguments>();
    CLI::App& command =
        cli.add("report", "Print the report of the game's current logs, as the window saves it",
                [&cli, environment, parsed] {
                    return printReport(*parsed, cli.out(), cli.err(),
                                       environment.locale ? environment.locale()
                                                          : platform::LocaleFormat::system());
                });
    command.add_option("--game", parsed->game, "The game directory")
        ->type_name("DIR")
        ->check(CommandLine::nameablePath())
        ->required()
        ->take_last();
    command
        .add_option("--table", parsed->table,
                    "The hash table that the script files are compared with")
        ->type_name("FILE")
        ->check(CommandLine::nameablePath())
        ->take_last()
        ->each([parsed](const std::string&) { parsed->tableGiven = true; });
    command.add_flag("--json", parsed->json,
                     "Print the distinct errors with their counts and their files' status as one "
                     "JSON document");
}
