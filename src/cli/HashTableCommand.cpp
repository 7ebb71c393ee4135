#include "cli/Commands.h"

#include "core/ScriptedDialogs.h"
#include "core/TMainForm.h"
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

// The table comes from the window's own operations, run on a form that is never shown and
// keeps no protocol: the output is what the window writes to the hash table file for the
// same tree.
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
    if (!readableDirectory(dir, err)) {
        return 2;
    }
    try {
        ScriptedDialogs dialogs;
        dialogs.setDefaultAnswer(true);
        const platform::SystemClock clock;
        FormEnvironment environment;
        environment.dialogs = &dialogs;
        environment.clock = &clock;
        environment.locale = platform::LocaleFormat::system();
        TMainForm form(std::move(environment));
        // Nobody reads the protocol here; a line per file would only fill memory.
        QObject::connect(&form.m4Log, &Pane::changed, [&form] {
            if (!form.m4Log.text().empty()) {
                form.m4Log.clear();
            }
        });
        form.m4Hashes.clear();
        if (game) {
            // The window scans "program" in the game directory, its current directory.
            if (!platform::setCurrentDirectory(platform::fromNative(dir))) {
                err << "quorrel-cli: hash-table: cannot change to directory '" << dir << "'\n";
                return 2;
            }
            form.ScanHashes("program");
        } else {
            form.ScanBuildHashes(platform::fromNative(dir));
        }
        // The bytes of Pane::saveToFile, written without another copy of the table.
        const std::string& text = form.m4Hashes.text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!text.empty() && !text.ends_with("\r\n")) {
            out.write("\r\n", 2);
        }
        out.flush();
        if (!out) {
            err << "quorrel-cli: hash-table: cannot write the table\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << "quorrel-cli: hash-table: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
