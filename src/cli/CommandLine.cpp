/*
 * Turns the program's arguments into one command's run and an exit code, on top of a CLI11 parser.
 * The constructor registers help and add registers further commands; both store a subcommand with
 * its function in commands_, which run and help search by name. Commands must be added before run,
 * which checks the first argument against that list, lets CLI11 parse, turns its exceptions into
 * output and then calls the function of the parsed command.
 */
#include "cli/CommandLine.h"

#include "QuorrelVersion.h"
#include "platform/Paths.h"

#include <algorithm>

namespace {
constexpr const char* Program = "quorrel-cli";
} // namespace

CommandLine::CommandLine(std::ostream& out, std::ostream& err)
    : app_("Quorrel's command line: hash tables, reports and audits of a Zorv game, and the "
           "places where the game is installed.",
           Program),
      out_(out), err_(err) {
    app_.set_version_flag("--version", std::string(Program) + " " + kQuorrelVersion);
    app_.require_subcommand(1);
    app_.get_formatter()->label("SUBCOMMAND", "COMMAND");
    CLI::App* helpCommand =
        app_.add_subcommand("help", "Show the help of the program or of a command");
    helpCommand->group("Commands");
    helpCommand->add_option("COMMAND", helpTopics_, "the command whose help to show");
    // The function holds this and reads helpTopics_ after the parse has filled it, so the object
    // must stay at its address.
    commands_.emplace_back(helpCommand, [this] { return help(helpTopics_); });
}

CLI::App& CommandLine::add(const std::string& name, const std::string& description,
                           std::function<int()> run) {
    // app_ owns the subcommand, so the returned reference lasts as long as this object.
    CLI::App* command = app_.add_subcommand(name, description);
    command->group("Commands");
    commands_.emplace_back(command, std::move(run));
    return *command;
}

int CommandLine::usageError(std::string_view command, std::string_view message) const {
    // An empty command drops its space too: "quorrel-cli: no command given", but "quorrel-cli
    // help: one command at a time".
    err_ << Program << (command.empty() ? "" : " ") << command << ": " << message << "\n"
         << "Try '" << Program << (command.empty() ? "" : " ") << command
         << " --help' for more information.\n";
    return UsageError;
}

CLI::Validator CommandLine::nameablePath() {
    // CLI11 takes an empty result as acceptance and other text as the error message.
    return {[](const std::string& path) {
                return platform::nameableNative(path)
                           ? std::string()
                           : "'" + path +
                                 "' holds a backslash, which this system's paths "
                                 "cannot name";
            },
            ""};
}

int CommandLine::help(const std::vector<std::string>& topics) {
    if (topics.empty()) {
        // The program's own help, not that of the help command, which was chosen.
        out_ << app_.get_formatter()->make_help(&app_, Program, CLI::AppFormatMode::Normal);
        return 0;
    }
    if (topics.size() > 1) {
        return usageError("help", "one command at a time");
    }
    for (const auto& [command, run] : commands_) {
        if (command->get_name() == topics.front()) {
            out_ << command->help(Program);
            return 0;
        }
    }
    return usageError("help", "unknown command '" + topics.front() + "'");
}

int CommandLine::run(const std::vector<std::string>& args) {
    // The command an error belongs to: the first argument, when it names one.
    const auto chosen = std::find_if(commands_.begin(), commands_.end(), [&](const auto& entry) {
        return !args.empty() && entry.first->get_name() == args.front();
    });
    const std::string name = chosen == commands_.end() ? std::string() : args.front();
    if (args.empty()) {
        return usageError("", "no command given");
    }
    // A first argument with a dash goes on to the parser, since it may be --help or --version.
    if (!args.empty() && chosen == commands_.end() && !args.front().starts_with('-')) {
        return usageError("", "unknown command '" + args.front() + "'");
    }
    // The pointers refer to the strings in args, which outlive the parse; CLI11 skips argv[0], so
    // the program's name fills it.
    std::vector<const char*> argv{Program};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    // CLI11's help and version requests derive from ParseError, so their handlers must precede the
    // general one, or --help would end as a usage error.
    try {
        app_.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // Passes on to the parsed subcommand, so "repair --help" shows the help of repair.
        out_ << app_.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out_ << app_.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out_ << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        // An argument the command does not know says more than what is missing after it.
        if (chosen != commands_.end() && !chosen->first->remaining().empty()) {
            // For "repair --bogus" this names --bogus, not the missing --game.
            return usageError(name,
                              "unknown argument '" + chosen->first->remaining().front() + "'");
        }
        if (chosen == commands_.end() && !app_.remaining().empty()) {
            return usageError(name, "unknown argument '" + app_.remaining().front() + "'");
        }
        return usageError(name, e.what());
    }
    // The command runs outside the try block, so an exception of its own is not reported as a
    // usage error.
    for (const auto& [command, run] : commands_) {
        if (command->parsed()) {
            return run();
        }
    }
    return usageError(name, "no command given");
}
