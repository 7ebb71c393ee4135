#include "cli/ReportCommand.h"

#include "cli/Commands.h"
#include "core/FormReport.h"
#include "core/ScriptedDialogs.h"
#include "core/TMainForm.h"
#include "platform/Paths.h"

#include <exception>
#include <optional>

namespace {

struct Arguments {
    std::string game;
    std::optional<std::string> table;
};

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
        const std::string& value = args[++i];
        if (name == "--game") {
            parsed.game = value;
        } else {
            parsed.table = value;
        }
    }
    if (parsed.game.empty()) {
        err << "quorrel-cli report: --game DIR is required\n";
        return std::nullopt;
    }
    return parsed;
}

} // namespace

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const platform::LocaleFormat& locale) {
    const auto parsed = parse(args, err);
    if (!parsed) {
        err << "usage: quorrel-cli report --game DIR [--table FILE]\n";
        return 2;
    }
    const std::string game = platform::fromNative(parsed->game);
    if (!platform::directoryExists(game)) {
        err << "quorrel-cli report: game directory not found: " << parsed->game << "\n";
        return 2;
    }
    if (parsed->table && !platform::fileExists(platform::fromNative(*parsed->table))) {
        err << "quorrel-cli report: hash table not found: " << *parsed->table << "\n";
        return 2;
    }
    ScriptedDialogs dialogs;
    const platform::SystemClock clock;
    FormEnvironment environment;
    environment.dialogs = &dialogs;
    environment.clock = &clock;
    environment.locale = locale;
    TMainForm form(std::move(environment));
    try {
        // The table is named relative to where the command was started, so it is read first.
        if (parsed->table) {
            form.m4Hashes.loadFromFile(platform::fromNative(*parsed->table));
        }
        if (!platform::setCurrentDirectory(game)) {
            err << "quorrel-cli report: cannot change to the game directory: " << parsed->game
                << "\n";
            return 2;
        }
        form.LoadLogFiles();
        BuildReport(form);
    } catch (const std::exception& e) {
        err << "quorrel-cli report: " << e.what() << "\n";
        return 1;
    }
    // The report ends with a line end, so its text is exactly the bytes the window saves;
    // writing it as it stands spares a copy of logs that may run to a hundred megabytes.
    const std::string& bytes = form.m4Report.text();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out ? 0 : 1;
}

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runReportCommand(args, out, err, platform::LocaleFormat::system());
}
