#include "cli/Commands.h"
#include "cli/RepairCommand.h"

#include "cli/CommandLine.h"
#include "cli/Shown.h"
#include "hashes/HashTable.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct Arguments {
    std::string game;
    std::string build;
};

// A directory the scan can list; the message names what is wrong otherwise.
bool readableDirectory(const std::string& dir, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "quorrel-cli hash-table: '" << escapedText(dir) << "' is not a directory\n";
        return false;
    }
    std::filesystem::directory_iterator probe(dir, ec);
    if (ec) {
        err << "quorrel-cli hash-table: cannot read directory '" << escapedText(dir)
            << "': " << ec.message() << "\n";
        return false;
    }
    return true;
}

// The table comes from the same scan as the window's, line by line as it is made: the
// output is what the window writes to the hash table file for the same tree.
int hashTable(const Arguments& parsed, std::ostream& out, std::ostream& err,
              const platform::LocaleFormat& locale) {
    const bool game = !parsed.game.empty();
    const std::string& dir = game ? parsed.game : parsed.build;
    // An archive of the build: its table straight from the archive, as unpacked.
    if (!game && std::filesystem::is_regular_file(dir)) {
        return runArchiveTableCommand(dir, out, err);
    }
    if (!readableDirectory(dir, err)) {
        return 2;
    }
    try {
        const hashes::TableSink write = [&out](const hashes::ScannedFile&, std::string_view line) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        };
        // Left out, not failed: the table of every other file is whole.
        const hashes::SkippedSink skipped = [&err](const hashes::ScannedFile& file) {
            err << "quorrel-cli hash-table: left out of the table, "
                << (file.nameable ? "the name holds a line break: "
                                  : "Cannot be named (a name holds a backslash): ")
                << shownText(file.path) << "\n";
        };
        // A folder the scan could not open leaves the table incomplete: said, and failed.
        bool incomplete = false;
        const hashes::ScanErrorSink error = [&](std::string_view message) {
            err << "quorrel-cli hash-table: " << shownText(message) << "\n";
            incomplete = true;
        };
        if (game) {
            // The window scans "program" in the game directory, its current directory.
            if (!platform::setCurrentDirectory(platform::fromNative(dir))) {
                err << "quorrel-cli hash-table: cannot change to directory '" << escapedText(dir)
                    << "'\n";
                return 2;
            }
            hashes::scanLocalTable("program", locale, write, skipped, error);
        } else {
            hashes::scanBuildTable(platform::fromNative(dir), locale, write, skipped, error);
        }
        out.flush();
        if (!out) {
            err << "quorrel-cli hash-table: cannot write the table\n";
            return 1;
        }
        if (incomplete) {
            return 1;
        }
    } catch (const std::exception& e) {
        err << "quorrel-cli hash-table: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

void addHashTableCommand(CommandLine& cli, const CliEnvironment& environment) {
    const auto parsed = std::make_shared<Arguments>();
    CLI::App& command = cli.add(
        "hash-table", "Print the hash table of a game's program tree or of a copy of the build",
        [&cli, environment, parsed] {
            return hashTable(*parsed, cli.out(), cli.err(),
                             environment.locale ? environment.locale()
                                                : platform::LocaleFormat::system());
        });
    command
        .add_option("--game", parsed->game,
                    "The game directory: the table of its program tree, as the window makes it")
        ->type_name("DIR")
        ->check(CommandLine::nameablePath())
        ->take_last();
    command
        .add_option("--build", parsed->build,
                    "A copy of the build: the table of every file, paths relative to DIR")
        ->type_name("DIR")
        ->check(CommandLine::nameablePath())
        ->take_last();
    command.require_option(1);
}
