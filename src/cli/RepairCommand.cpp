#include "cli/RepairCommand.h"

#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/Repair.h"

#include <exception>

namespace {

constexpr const char* Prefix = "quorrel-cli repair: ";

void usage(std::ostream& err) {
    err << "usage: quorrel-cli repair --game DIR --from SOURCE [--table FILE] [--dry-run] "
           "[--keep PATH]... [--include-settings]\n"
           "       quorrel-cli repair --game DIR --undo BACKUP\n";
}

void writeLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
}

std::optional<RepairCommandOptions> parse(const std::vector<std::string>& args, std::ostream& err) {
    RepairCommandOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--dry-run") {
            parsed.dryRun = true;
            continue;
        }
        if (name == "--include-settings") {
            parsed.includeSettings = true;
            continue;
        }
        if (name != "--game" && name != "--from" && name != "--table" && name != "--keep" &&
            name != "--undo") {
            err << Prefix << "unknown argument '" << name << "'\n";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << Prefix << name << " needs a value\n";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--game") {
            parsed.game = value;
        } else if (name == "--from") {
            parsed.from = value;
        } else if (name == "--table") {
            parsed.table = value;
        } else if (name == "--keep") {
            parsed.keep.push_back(value);
        } else {
            parsed.undo = value;
        }
    }
    return parsed;
}

} // namespace

int runRepair(const RepairCommandOptions& options, std::ostream& out, std::ostream& err) {
    if (options.game.empty()) {
        err << Prefix << "--game DIR is required\n";
        usage(err);
        return 2;
    }
    if (options.undo.has_value() == !options.from.empty()) {
        err << Prefix << "give either --from SOURCE or --undo BACKUP\n";
        usage(err);
        return 2;
    }
    if (options.undo &&
        (options.table || options.dryRun || !options.keep.empty() || options.includeSettings)) {
        err << Prefix << "--undo takes no other option than --game\n";
        usage(err);
        return 2;
    }
    const std::string game = platform::fromNative(options.game);
    if (!platform::directoryExists(game)) {
        err << Prefix << "game directory not found: " << options.game << "\n";
        return 2;
    }
    try {
        if (options.undo) {
            const repair::UndoResult result =
                repair::undoRepair(game, platform::fromNative(*options.undo));
            for (const std::string& message : result.messages) {
                err << Prefix << message << "\n";
            }
            if (!result.error) {
                for (const std::string& line : result.lines) {
                    writeLine(out, line);
                }
                writeLine(out, repair::undoSummary(result));
            }
            out.flush();
            return result.exitCode();
        }
        repair::RepairOptions repairOptions;
        repairOptions.game = game;
        repairOptions.source = platform::fromNative(options.from);
        if (options.table) {
            const std::string table = platform::fromNative(*options.table);
            if (!platform::fileExists(table)) {
                err << Prefix << "no hash table: " << *options.table << "\n";
                return 2;
            }
            repairOptions.table = platform::readFile(table);
        }
        repairOptions.dryRun = options.dryRun;
        repairOptions.keep = options.keep;
        repairOptions.includeSettings = options.includeSettings;
        const repair::RepairResult result = repair::runRepair(repairOptions);
        for (const std::string& message : result.messages) {
            err << Prefix << message << "\n";
        }
        if (result.sourceError) {
            return 2;
        }
        for (const std::string& line : repair::repairLines(result)) {
            writeLine(out, line);
        }
        writeLine(out, repair::repairSummary(result.counts));
        if (!result.backupFolder.empty()) {
            err << Prefix << "the replaced files are kept in "
                << platform::toNative(result.backupFolder) << "; --undo "
                << platform::toNative(result.backupFolder) << " puts them back\n";
        }
        out.flush();
        if (!out) {
            err << Prefix << "cannot write the result\n";
            return 1;
        }
        return result.exitCode();
    } catch (const std::exception& e) {
        err << Prefix << e.what() << "\n";
        return 1;
    }
}

int runRepairCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = parse(args, err);
    if (!parsed) {
        usage(err);
        return 2;
    }
    return runRepair(*parsed, out, err);
}

int runArchiveTableCommand(const std::string& archive, std::ostream& out, std::ostream& err) {
    constexpr const char* tablePrefix = "quorrel-cli hash-table: ";
    const std::string path = platform::fromNative(archive);
    bool incomplete = false;
    try {
        const platform::LocaleFormat locale = platform::LocaleFormat::system();
        repair::scanArchiveTable(
            path, locale,
            [&out](const hashes::ScannedFile&, std::string_view line) {
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
                out.write("\r\n", 2);
            },
            [&](std::string_view name, std::string_view reason) {
                err << tablePrefix << "left out of the table, " << reason << ": " << name << "\n";
                incomplete = true;
            });
    } catch (const repair::SourceError& e) {
        err << tablePrefix << "'" << archive
            << "' is neither a directory nor a readable archive: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        out.flush();
        err << tablePrefix << e.what() << "\n";
        return 1;
    }
    out.flush();
    if (!out) {
        err << tablePrefix << "cannot write the table\n";
        return 1;
    }
    return incomplete ? 1 : 0;
}
