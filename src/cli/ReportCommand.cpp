/*
 * Builds the report of a game directory and streams it to out. The arguments are parsed and the
 * paths checked first; then the table is read, the process moves into the game directory, and the
 * logs are opened by names relative to it. That move is not undone, so a relative path used after
 * the call resolves from the game directory. The overload that takes a locale does the work, and
 * the other passes it the system's.
 */
#include "cli/ReportCommand.h"

#include "cli/Commands.h"
#include "game/GameLogs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "report/Report.h"
#include "util/LineList.h"

#include <array>
#include <exception>
#include <optional>

namespace {

struct Arguments {
    std::string game;
    // Unset means no table was asked for and the report gets an empty text; a table that is named
    // but does not exist is an error.
    std::optional<std::string> table;
};

// A repeated option overwrites the earlier value. The argument after an option is taken as its
// value whatever it looks like: in "--game --table x" the game becomes "--table" and x is then
// rejected as unknown.
std::optional<Arguments> parse(const std::vector<std::string>& args, std::ostream& err) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name != "--game" && name != "--table") {
            err << "quorrel-cli report: unknown argument '" << name << "'\n";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "quorrel-cli report: " << name << " needs a value\n";
            return std::nullopt;
        }
        // Steps over the value, so that the loop's own increment lands on the next option.
        const std::string& value = args[++i];
        if (name == "--game") {
            parsed.game = value;
        } else {
            parsed.table = value;
        }
    }
    // Catches an empty value given to --game as well as a missing option.
    if (parsed.game.empty()) {
        err << "quorrel-cli report: --game DIR is required\n";
        return std::nullopt;
    }
    return parsed;
}

// A file's text as its pane holds it once loaded: every line break made CR LF.
std::string loadText(std::string_view path) {
    return normalizeLineBreaks(platform::readFile(path));
}

} // namespace

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const platform::LocaleFormat& locale) {
    const auto parsed = parse(args, err);
    if (!parsed) {
        err << "usage: quorrel-cli report --game DIR [--table FILE]\n";
        return 2;
    }
    const std::string gameDirectory = platform::fromNative(parsed->game);
    if (!platform::directoryExists(gameDirectory)) {
        err << "quorrel-cli report: game directory not found: " << parsed->game << "\n";
        return 2;
    }
    if (parsed->table && !platform::fileExists(platform::fromNative(*parsed->table))) {
        err << "quorrel-cli report: hash table not found: " << *parsed->table << "\n";
        return 2;
    }
    try {
        // The table is named relative to where the command was started, so it is read first.
        std::string table;
        if (parsed->table) {
            table = loadText(platform::fromNative(*parsed->table));
        }
        if (!platform::setCurrentDirectory(gameDirectory)) {
            err << "quorrel-cli report: cannot change to the game directory: " << parsed->game
                << "\n";
            return 2;
        }
        // The logs as the window loads them: a log the game has not written stays empty.
        std::array<std::string, game::GameLogFiles.size()> logs;
        // Each log keeps its index in GameLogFiles, and writeReport is handed logs 0, 1 and 2 by
        // position, so reordering that list would swap the logs in the report.
        for (std::size_t i = 0; i < game::GameLogFiles.size(); ++i) {
            if (platform::fileExists(game::GameLogFiles[i])) {
                logs[i] = loadText(game::GameLogFiles[i]);
            }
        }
        // Written as it is made: a large log's report is never held whole.
        report::writeReport({logs[0], logs[1], logs[2], table, locale},
                            [&out](std::string_view bytes) {
                                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                            });
    } catch (const std::exception& e) {
        // Part of the report may already have gone to out by now, so only the exit code tells a
        // whole report from a broken one.
        err << "quorrel-cli report: " << e.what() << "\n";
        return 1;
    }
    // The sink does not check its writes. Flushing first makes a failure of still buffered bytes,
    // such as a full disk, show in the stream state tested next.
    out.flush();
    if (!out) {
        err << "quorrel-cli report: cannot write the report\n";
        return 1;
    }
    return 0;
}

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runReportCommand(args, out, err, platform::LocaleFormat::system());
}
