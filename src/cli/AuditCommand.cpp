#include "cli/Commands.h"

#include "hashes/Audit.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <exception>
#include <optional>

namespace {

struct Arguments {
    std::string game;
    std::optional<std::string> table;
    bool quiet = false;
};

void usage(std::ostream& err) {
    err << "usage: quorrel-cli audit --game DIR [--table FILE] [--quiet]\n";
}

std::optional<Arguments> parse(const std::vector<std::string>& args, std::ostream& err) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--quiet") {
            parsed.quiet = true;
            continue;
        }
        if (name != "--game" && name != "--table") {
            err << "quorrel-cli: audit: unknown argument '" << name << "'\n";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "quorrel-cli: audit: " << name << " needs a value\n";
            return std::nullopt;
        }
        (name == "--game" ? parsed.game : parsed.table.emplace()) = args[++i];
    }
    if (parsed.game.empty()) {
        err << "quorrel-cli: audit: --game DIR is required\n";
        return std::nullopt;
    }
    return parsed;
}

void writeLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
}

} // namespace

// One scan of the tree against one index of the table; only what differs is printed, so
// that an unchanged game says no more than its summary.
int runAuditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::string& defaultTable) {
    const auto parsed = parse(args, err);
    if (!parsed) {
        usage(err);
        return 2;
    }
    const std::string gameDirectory = platform::fromNative(parsed->game);
    if (!platform::directoryExists(gameDirectory)) {
        err << "quorrel-cli: audit: game directory not found: " << parsed->game << "\n";
        return 2;
    }
    const std::string tablePath =
        parsed->table ? platform::fromNative(*parsed->table) : defaultTable;
    if (tablePath.empty() || !platform::fileExists(tablePath)) {
        err << "quorrel-cli: audit: no hash table: "
            << (parsed->table ? *parsed->table : platform::toNative(tablePath)) << "\n";
        return 2;
    }
    try {
        // The table is named relative to where the command was started, so it is read first.
        const std::string table = platform::readFile(tablePath);
        hashes::Audit audit(table);
        for (const hashes::TableProblem& problem : audit.problems()) {
            err << "quorrel-cli: audit: " << problem.message << "\n";
        }
        if (!platform::setCurrentDirectory(gameDirectory)) {
            err << "quorrel-cli: audit: cannot change to the game directory: " << parsed->game
                << "\n";
            return 2;
        }
        // A folder that cannot be read would show its files as missing: the audit is not
        // exact, which is an error, though what it found is still printed.
        bool incomplete = false;
        hashes::auditTree(hashes::AuditedFolder, audit, {}, [&](std::string_view message) {
            err << "quorrel-cli: audit: " << message << "\n";
            incomplete = true;
        });
        const hashes::AuditResult result = audit.finish();
        if (!parsed->quiet) {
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
        err << "quorrel-cli: audit: " << e.what() << "\n";
        return 2;
    }
}
