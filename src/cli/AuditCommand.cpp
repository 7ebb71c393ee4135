#include "cli/Commands.h"

#include "cli/CommandLine.h"
#include "hashes/Audit.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <exception>
#include <memory>

namespace {

struct Arguments {
    std::string game;
    std::string table;
    bool tableGiven = false;
    bool quiet = false;
};

void writeLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
}

// One scan of the tree against one index of the table; only what differs is printed, so
// that an unchanged game says no more than its summary.
int audit(const Arguments& parsed, std::ostream& out, std::ostream& err,
          const std::string& defaultTable) {
    const std::string gameDirectory = platform::fromNative(parsed.game);
    if (!platform::directoryExists(gameDirectory)) {
        err << "quorrel-cli audit: game directory not found: " << parsed.game << "\n";
        return 2;
    }
    const std::string tablePath =
        parsed.tableGiven ? platform::fromNative(parsed.table) : defaultTable;
    if (tablePath.empty() || !platform::fileExists(tablePath)) {
        err << "quorrel-cli audit: no hash table: "
            << (parsed.tableGiven ? parsed.table : platform::toNative(tablePath)) << "\n";
        return 2;
    }
    try {
        // The table is named relative to where the command was started, so it is read first.
        const std::string table = platform::readFile(tablePath);
        hashes::Audit audit(table);
        for (const hashes::TableProblem& problem : audit.problems()) {
            err << "quorrel-cli audit: " << problem.message << "\n";
        }
        if (!platform::setCurrentDirectory(gameDirectory)) {
            err << "quorrel-cli: audit: cannot change to the game directory: " << parsed.game
                << "\n";
            return 2;
        }
        // A folder that cannot be read would show its files as missing: the audit is not
        // exact, which is an error, though what it found is still printed.
        bool incomplete = false;
        hashes::auditTree(hashes::AuditedFolder, audit, {}, [&](std::string_view message) {
            err << "quorrel-cli audit: " << message << "\n";
            incomplete = true;
        });
        const hashes::AuditResult result = audit.finish();
        if (!parsed.quiet) {
            for (const std::string& line : hashes::auditCommandLines(result)) {
                writeLine(out, line);
            }
        }
        writeLine(out, hashes::auditSummary(result.counts));
        out.flush();
        if (!out) {
            err << "quorrel-cli: audit: cannot write the result\n";
            return 2;
        }
        if (incomplete) {
            return 2;
        }
        return result.counts.allUnchanged() ? 0 : 1;
    } catch (const std::exception& e) {
        err << "quorrel-cli audit: " << e.what() << "\n";
        return 2;
    }
}

} // namespace

void addAuditCommand(CommandLine& cli, const CliEnvironment& environment) {
    const auto parsed = std::make_shared<Arguments>();
    CLI::App& command = cli.add(
        "audit", "Compare every file of the game's program tree with a hash table",
        [&cli, environment, parsed] {
            return audit(*parsed, cli.out(), cli.err(),
                         environment.windowTable ? environment.windowTable() : std::string());
        });
    command.add_option("--game", parsed->game, "The game directory")
        ->type_name("DIR")
        ->check(CommandLine::nameablePath())
        ->required()
        ->take_last();
    command
        .add_option("--table", parsed->table,
                    "The hash table (by default the window's quorrel.crc)")
        ->type_name("FILE")
        ->check(CommandLine::nameablePath())
        ->take_last()
        ->each([parsed](const std::string&) { parsed->tableGiven = true; });
    command.add_flag("--quiet", parsed->quiet, "Print only the summary line");
}
