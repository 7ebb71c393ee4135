#include "cli/Commands.h"
#include "cli/RepairCommand.h"

#include "hashes/HashTable.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

void usage(std::ostream& err) {
    err << "usage: quorrel-cli hash-table (--game DIR | --build DIR)\n";
}

// A directory the scan can list; the message names what is wrong otherwise.
bool readableDirectory(const std::string& dir, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "quorrel-cli: hash-table: '" << dir << "' is not a directory\n";
        return false;
    }
    std::filesystem::directory_iterator probe(dir, ec);
    if (ec) {
        err << "quorrel-cli: hash-table: cannot read directory '" << dir << "': " << ec.message()
            << "\n";
        return false;
    }
    return true;
}

} // namespace

// The table comes from the same scan as the window's, line by line as it is made: the
// output is what the window writes to the hash table file for the same tree.
int runHashTableCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    if (args.size() != 2 || (args[0] != "--game" && args[0] != "--build")) {
        if (args.size() == 1 && (args[0] == "--game" || args[0] == "--build")) {
            err << "quorrel-cli: hash-table: " << args[0] << " needs a directory\n";
        }
        usage(err);
        return 2;
    }
    const bool game = args[0] == "--game";
    const std::string& dir = args[1];
    if (!game && std::filesystem::is_regular_file(dir)) {
        return runArchiveTableCommand(dir, out, err);
    }
    if (!readableDirectory(dir, err)) {
        return 2;
    }
    try {
        const platform::LocaleFormat locale = platform::LocaleFormat::system();
        const hashes::TableSink write = [&out](const hashes::ScannedFile&, std::string_view line) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        };
        // Left out, not failed: the table of every other file is whole.
        const hashes::SkippedSink skipped = [&err](const hashes::ScannedFile& file) {
            err << "quorrel-cli: hash-table: " << hashes::skippedProtocolLine(file).substr(4)
                << "\n";
        };
        // A folder the scan could not open leaves the table incomplete: said, and failed.
        bool incomplete = false;
        const hashes::ScanErrorSink error = [&](std::string_view message) {
            err << "quorrel-cli: hash-table: " << message << "\n";
            incomplete = true;
        };
        if (game) {
            // The window scans "program" in the game directory, its current directory.
            if (!platform::setCurrentDirectory(platform::fromNative(dir))) {
                err << "quorrel-cli: hash-table: cannot change to directory '" << dir << "'\n";
                return 2;
            }
            hashes::scanLocalTable("program", locale, write, skipped, error);
        } else {
            hashes::scanBuildTable(platform::fromNative(dir), locale, write, skipped, error);
        }
        out.flush();
        if (!out) {
            err << "quorrel-cli: hash-table: cannot write the table\n";
            return 1;
        }
        if (incomplete) {
            return 1;
        }
    } catch (const std::exception& e) {
        err << "quorrel-cli: hash-table: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
