#include "cli/ReportCommand.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Shown.h"
#include "game/GameLogs.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportShare.h"
#include "report/ReportText.h"
#include "util/LineList.h"

#include <nlohmann/json.hpp>

#include <array>
#include <exception>
#include <memory>

namespace {

struct Arguments {
    std::string game;
    std::string table;
    bool tableGiven = false;
    bool json = false;
    std::string format = "text";
};

// A file's text as its pane holds it once loaded: every line break made CR LF.
std::string loadText(std::string_view path) {
    return normalizeLineBreaks(platform::readFile(path));
}

// The report's distinct errors, most frequent first, each with its file's status as the
// report gives it (read back from the report, so that both say the same).
nlohmann::json reportDocument(std::string_view reportText) {
    nlohmann::json errors = nlohmann::json::array();
    for (const report::ReportEntry& entry : report::parseReport(reportText).entries) {
        nlohmann::json error = {{"count", entry.count},
                                {"type", unicodeText(entry.type)},
                                {"file", unicodeText(entry.file)},
                                {"line", unicodeText(entry.line)},
                                {"error", unicodeText(entry.error)},
                                {"status", unicodeText(entry.status)}};
        if (entry.hasDetails) {
            error["localDate"] = unicodeText(entry.localDate);
            error["buildDate"] = unicodeText(entry.buildDate);
            error["localChecksum"] = unicodeText(entry.localChecksum);
            error["buildChecksum"] = unicodeText(entry.buildChecksum);
        }
        errors.push_back(std::move(error));
    }
    return {{"errors", errors}};
}

// What a shared report says above its errors: when it was made, the game folder and the
// table, the user's home folder left out of all of it as out of the logs.
std::string sharedReport(const std::string& reportText, const Arguments& parsed,
                         report::ShareFormat format, const platform::LocaleFormat& locale) {
    const std::vector<report::HomeFolder> homes = report::homeFoldersOf(platform::homeFolder());
    const auto hide = [&](std::string_view text) { return report::hideHomeFolders(text, homes); };
    report::ShareHeading heading;
    heading.date =
        platform::formatDateTime("yyyy-mm-dd hh:nn:ss", platform::SystemClock().now(), locale);
    heading.gameFolder = hide(platform::toNative(platform::currentDirectory()));
    heading.table = parsed.tableGiven ? hide(platform::toNative(platform::fromNative(parsed.table)))
                                      : std::string("none");
    return report::renderShared(hide(reportText), heading, format);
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
        const report::ReportSources sources{logs[0], logs[1], logs[2], table, locale};
        report::ShareFormat format = report::ShareFormat::Text;
        report::shareFormatNamed(parsed.format, format);
        if (parsed.json) {
            out << reportDocument(report::generateReport(sources))
                       .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
        } else if (format != report::ShareFormat::Text) {
            const std::string shared =
                sharedReport(report::generateReport(sources), parsed, format, locale);
            // HTML is UTF-8 already; the forum texts are the tool's text, printed as UTF-8.
            out << (format == report::ShareFormat::Html ? shared : unicodeText(shared));
        } else {
            // Written as it is made: a large log's report is never held whole.
            report::writeReport(sources, [&out](std::string_view bytes) {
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
    CLI::Option* json =
        command.add_flag("--json", parsed->json,
                         "Print the distinct errors with their counts and their files' status as "
                         "one JSON document");
    command
        .add_option("--format", parsed->format,
                    "text: the report as the window saves it; markdown or bbcode: a compact "
                    "post for a forum (the logs' last 200 lines); html: one page for a browser. "
                    "The home folder is left out of all but text")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "markdown", "bbcode", "html"}))
        ->excludes(json)
        ->take_last();
}
