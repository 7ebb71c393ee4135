#include "cli/Commands.h"

#include "cli/CommandLine.h"
#include "cli/Shown.h"
#include "hashes/Audit.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>

namespace {

struct Arguments {
    std::string game;
    std::string table;
    bool tableGiven = false;
    bool quiet = false;
    bool json = false;
};

void writeLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
}

// Where names differ by letter case, only a file's own name finds it: the files on disk are
// named so, the missing ones as the table has them.
std::string shownFilePath(const hashes::AuditEntry& entry) {
    if (platform::namesIgnoreLetterCase()) {
        return entry.kind == hashes::AuditKind::Moved ? entry.newPath : entry.path;
    }
    return shownPath(entry.filePath);
}

// The result as one JSON document: the counts and each kind's paths, as the lines name them.
nlohmann::json auditDocument(const hashes::AuditResult& result) {
    const hashes::AuditCounts& c = result.counts;
    nlohmann::json document = {
        {"counts",
         {{"unchanged", c.unchanged},
          {"changed", c.changed},
          {"new", c.added},
          {"missing", c.missing},
          {"moved", c.moved}}},
        {"changed", nlohmann::json::array()},
        {"new", nlohmann::json::array()},
        {"missing", nlohmann::json::array()},
        {"moved", nlohmann::json::array()},
        {"unreadable", nlohmann::json::array()},
    };
    for (const hashes::AuditEntry& entry : result.entries) {
        switch (entry.kind) {
        case hashes::AuditKind::Changed:
            document["changed"].push_back(jsonText(shownFilePath(entry)));
            break;
        case hashes::AuditKind::New:
            document["new"].push_back(jsonText(shownFilePath(entry)));
            break;
        case hashes::AuditKind::Missing:
            document["missing"].push_back(jsonText(shownText(entry.path)));
            break;
        case hashes::AuditKind::Moved:
            document["moved"].push_back({{"from", jsonText(shownText(entry.path))},
                                         {"to", jsonText(shownFilePath(entry))}});
            break;
        case hashes::AuditKind::Unchanged:
            break;
        }
    }
    for (const std::string& path : result.unreadable) {
        document["unreadable"].push_back(jsonText(shownPath(path)));
    }
    return document;
}

std::string auditLine(const hashes::AuditEntry& entry) {
    switch (entry.kind) {
    case hashes::AuditKind::Changed:
        return "changed\t" + shownFilePath(entry);
    case hashes::AuditKind::New:
        return "new\t" + shownFilePath(entry);
    case hashes::AuditKind::Missing:
        return "missing\t" + shownText(entry.path);
    case hashes::AuditKind::Moved:
        return "moved\t" + shownText(entry.path) + "\t" + shownFilePath(entry);
    case hashes::AuditKind::Unchanged:
        break;
    }
    return {};
}

// The table's lines that are no hash lines, and its paths listed more than once.
void nameProblems(const hashes::Audit& audit, std::ostream& err) {
    for (const hashes::TableProblem& problem : audit.problems()) {
        err << "quorrel-cli audit: " << shownText(problem.message) << "\n";
    }
}

// The audit's result as JSON, or its lines (unless quiet) and its summary.
void writeResult(const hashes::AuditResult& result, const Arguments& parsed, std::ostream& out) {
    if (parsed.json) {
        writeLine(out, auditDocument(result).dump(2, ' ', false,
                                                  nlohmann::json::error_handler_t::replace));
    } else {
        if (!parsed.quiet) {
            for (const hashes::AuditEntry& entry : result.entries) {
                writeLine(out, auditLine(entry));
            }
        }
        writeLine(out, hashes::auditSummary(result.counts));
    }
}

// One scan of the tree against one index of the table; only what differs is printed, so
// that an unchanged game says no more than its summary.
int audit(const Arguments& parsed, std::ostream& out, std::ostream& err,
          const std::string& defaultTable) {
    const auto fail = [&err](std::string_view message) {
        err << "quorrel-cli audit: " << message << "\n";
        return 2;
    };
    const std::string gameDirectory = platform::fromNative(parsed.game);
    if (!platform::directoryExists(gameDirectory)) {
        return fail("game directory not found: " + escapedText(parsed.game));
    }
    const std::string tablePath =
        parsed.tableGiven ? platform::fromNative(parsed.table) : defaultTable;
    const std::string tableName =
        parsed.tableGiven ? escapedText(parsed.table) : shownText(tablePath);
    if (tablePath.empty() || !platform::fileExists(tablePath)) {
        return fail("no hash table: " + tableName);
    }
    try {
        // The table is named relative to where the command was started, so it is read first.
        const std::string table = platform::readFile(tablePath);
        hashes::Audit audit(table);
        if (audit.hashLines() == 0) {
            // Every file would be new: that says nothing about the game.
            nameProblems(audit, err);
            return fail("no hash table: " + tableName + " holds no hash line");
        }
        if (!platform::setCurrentDirectory(gameDirectory)) {
            return fail("cannot change to the game directory: " + escapedText(parsed.game));
        }
        // A folder that cannot be read would show its files as missing, and a file that
        // cannot be read is neither changed nor unchanged: the audit is not exact, which is
        // an error, though what it found is still printed.
        bool incomplete = false;
        hashes::auditTree(hashes::AuditedFolder, audit, {}, [&](std::string_view message) {
            err << "quorrel-cli audit: " << shownText(message) << "\n";
            incomplete = true;
        });
        const hashes::AuditResult result = audit.finish();
        nameProblems(audit, err);
        for (const std::string& path : result.unreadable) {
            err << "quorrel-cli audit: unreadable: " << shownPath(path) << "\n";
            incomplete = true;
        }
        writeResult(result, parsed, out);
        out.flush();
        if (!out) {
            return fail("cannot write the result");
        }
        if (incomplete) {
            return 2;
        }
        return result.counts.allUnchanged() ? 0 : 1;
    } catch (const std::exception& e) {
        return fail(shownText(e.what()));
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
    CLI::Option* json = command.add_flag(
        "--json", parsed->json, "Print the counts and every kind's files as one JSON document");
    command.add_flag("--quiet", parsed->quiet, "Print only the summary line")->excludes(json);
}
