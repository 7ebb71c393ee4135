/*
 * Runs repair and its undo from parsed options, and prints the hash table of an archive for the
 * hash-table command. addRepairCommand binds the options, runRepair checks their combination and
 * then hands over to undoFrom or repairFrom, which call the repair library and print what it
 * returns. Paths are converted from the system's form on the way in and back for display. Result
 * lines go to out and messages to err, with exit code 2 for unusable input and 1 for other
 * failures.
 */
#include "cli/RepairCommand.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Shown.h"

#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/Repair.h"

#include <exception>
#include <memory>

namespace {

constexpr const char* Prefix = "quorrel-cli repair: ";

void writeLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
}

// A result line, "word\tPATH" (or "word\tOLD\tNEW"), with its paths as this system names
// them.
std::string shownLine(std::string_view line) {
    // Works field by field: in "word\tOLD\tNEW" the tabs are at 4 and 8, so the fields begin at 0,
    // 5 and 9. The first is a word, not a path, and is escaped without conversion.
    std::string shown;
    std::size_t begin = 0;
    for (bool first = true;; first = false) {
        const std::size_t tab = line.find('\t', begin);
        // For the last field tab is npos, and substr cuts the oversized count at the end of the
        // line. A line ending in a tab gives an empty last field.
        const std::string_view field = line.substr(begin, tab - begin);
        shown += first ? escapedText(field) : shownText(field);
        if (tab == std::string_view::npos) {
            return shown;
        }
        shown += '\t';
        begin = tab + 1;
    }
}

// Puts back what the repair whose backup the options name replaced.
int undoFrom(const std::string& game, const RepairCommandOptions& options, std::ostream& out,
             std::ostream& err) {
    // runRepair comes here only when undo holds a value, so the dereference needs no test.
    const repair::UndoResult result = repair::undoRepair(game, platform::fromNative(*options.undo));
    for (const std::string& message : result.messages) {
        err << Prefix << message << "\n";
    }
    // After an error the messages stand alone, without result lines or a summary.
    if (!result.error) {
        for (const std::string& line : result.lines) {
            writeLine(out, shownLine(line));
        }
        writeLine(out, repair::undoSummary(result));
    }
    out.flush();
    return result.exitCode();
}

// Repairs the game from the source the options name.
int repairFrom(const std::string& game, const RepairCommandOptions& options, std::ostream& out,
               std::ostream& err) {
    repair::RepairOptions repairOptions;
    repairOptions.game = game;
    repairOptions.source = platform::fromNative(options.from);
    // A table that does not exist ends the command before the repair starts. The options carry the
    // table's contents, not its path.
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
    // Printed before the source error is tested, so the messages also appear when the command ends
    // with 2.
    for (const std::string& message : result.messages) {
        err << Prefix << message << "\n";
    }
    if (result.sourceError) {
        return 2;
    }
    for (const std::string& line : repair::repairLines(result)) {
        writeLine(out, shownLine(line));
    }
    writeLine(out, repair::repairSummary(result.counts));
    // Said before the output is checked, so the user learns of the backup even when the result
    // cannot be written. An empty folder name means there is none to report.
    if (!result.backupFolder.empty()) {
        err << Prefix << "the replaced files are kept in "
            << platform::toNative(result.backupFolder) << "; --undo "
            << platform::toNative(result.backupFolder) << " puts them back\n";
    }
    // Buffered output may fail only when it is flushed, so the test has to follow. By now the
    // repair has run; the 1 reports the lost output in place of the repair's own code.
    out.flush();
    if (!out) {
        err << Prefix << "cannot write the result\n";
        return 1;
    }
    return result.exitCode();
}

} // namespace

// Repeats checks the parser also makes, because this function can be called with options that no
// parser has seen.
int runRepair(const RepairCommandOptions& options, std::ostream& out, std::ostream& err) {
    if (options.game.empty()) {
        err << Prefix << "--game DIR is required\n";
        return 2;
    }
    // The two sides are equal when both are given (true, true) or neither is (false, false);
    // exactly one passes. The parser's excludes rejects both together but not the lack of both.
    if (options.undo.has_value() == !options.from.empty()) {
        err << Prefix << "give either --from SOURCE or --undo BACKUP\n";
        return 2;
    }
    if (options.undo &&
        (options.table || options.dryRun || !options.keep.empty() || options.includeSettings)) {
        err << Prefix << "--undo takes no other option than --game\n";
        return 2;
    }
    // The checks above use the options as typed; from here on the game path is in the tool's form,
    // while the message below shows the typed one.
    const std::string game = platform::fromNative(options.game);
    if (!platform::directoryExists(game)) {
        err << Prefix << "game directory not found: " << escapedText(options.game) << "\n";
        return 2;
    }
    // Covers undo and repair alike, so an exception from either ends as one message and exit code
    // 1.
    try {
        return options.undo ? undoFrom(game, options, out, err)
                            : repairFrom(game, options, out, err);
    } catch (const std::exception& e) {
        err << Prefix << e.what() << "\n";
        return 1;
    }
}

void addRepairCommand(CommandLine& cli, const CliEnvironment&) {
    // The options write into this object during the parse and the stored function reads it
    // afterwards, so both need it beyond this call.
    const auto parsed = std::make_shared<RepairCommandOptions>();
    CLI::App& command = cli.add(
        "repair", "Put the build's own files back into the game from the build's archive or a copy",
        [&cli, parsed] { return runRepair(*parsed, cli.out(), cli.err()); });
    command.add_option("--game", parsed->game, "The game directory whose program tree is repaired")
        ->type_name("DIR")
        ->required()
        ->check(CommandLine::nameablePath());
    CLI::Option* from =
        command
            .add_option("--from", parsed->from,
                        "The build's archive (.zip, .7z, .tar, .tar.gz, .tar.xz) or a folder "
                        "holding a copy of the build")
            ->type_name("SOURCE")
            ->check(CommandLine::nameablePath());
    // Declared before --table and the options after it because they name it in their excludes.
    CLI::Option* undo = command
                            .add_option("--undo", parsed->undo,
                                        "Put back what the repair with this backup folder "
                                        "replaced, and remove what it added")
                            ->type_name("BACKUP")
                            ->check(CommandLine::nameablePath());
    // CLI11 records an exclusion on both options, so one call covers either order on the command
    // line.
    from->excludes(undo);
    command
        .add_option("--table", parsed->table,
                    "Only the table's files take part; a source file with another checksum is "
                    "not used")
        ->type_name("FILE")
        ->check(CommandLine::nameablePath())
        ->excludes(undo);
    command.add_flag("--dry-run", parsed->dryRun, "Print what would change and change nothing")
        ->excludes(undo);
    // Repeated uses collect in the vector: "--keep a --keep b" gives {a, b}.
    command
        .add_option("--keep", parsed->keep,
                    "Leave this file or folder as it is (more than one may be given)")
        ->type_name("PATH")
        ->excludes(undo);
    command
        .add_flag("--include-settings", parsed->includeSettings,
                  "Replace program\\BuildSettings.h too, which holds the player's settings")
        ->excludes(undo);
}

// The hash-table command comes here when --build names a regular file instead of a folder.
int runArchiveTableCommand(const std::string& archive, std::ostream& out, std::ostream& err) {
    constexpr const char* tablePrefix = "quorrel-cli hash-table: ";
    const std::string path = platform::fromNative(archive);
    bool incomplete = false;
    try {
        const platform::LocaleFormat locale = platform::LocaleFormat::system();
        repair::scanArchiveTable(
            path, locale,
            [&out](const hashes::ScannedFile&, std::string_view line) {
                // The line arrives without its ending; CR LF is added, as for the table of a
                // folder.
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
                out.write("\r\n", 2);
            },
            [&](std::string_view name, std::string_view reason) {
                // An entry left out does not stop the scan: the remaining lines are still printed,
                // and the exit code becomes 1.
                err << tablePrefix << "left out of the table, " << reason << ": " << name << "\n";
                incomplete = true;
            });
    } catch (const repair::SourceError& e) {
        // A source that cannot be read as an archive counts as unusable input and gives 2, unlike
        // the failures below.
        err << tablePrefix << "'" << archive
            << "' is neither a directory nor a readable archive: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // Pushes out the lines already made before the message is written, so a partial table may
        // precede the error.
        out.flush();
        err << tablePrefix << e.what() << "\n";
        return 1;
    }
    // Flushing brings a delayed write error to light before the stream is tested.
    out.flush();
    if (!out) {
        err << tablePrefix << "cannot write the table\n";
        return 1;
    }
    return incomplete ? 1 : 0;
}
