/*
 * Puts the commands on a CommandLine and runs it, with the surroundings they depend on passed in
 * as functions. runCli builds a parser, registers the commands and parses; CliEnvironment::system
 * supplies the functions for the real computer. The run functions for single commands go the same
 * way through runCli: they put the command's name before the arguments and fill in just the part
 * of the environment they have a value for.
 */
#include "cli/Commands.h"

#include "cli/CommandLine.h"
#include "cli/RepairCommand.h"
#include "cli/ReportCommand.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "util/FileSet.h"

using AddCommand = void(CommandLine& cli, const CliEnvironment& environment);
// A definition whose parameters differ from AddCommand's would be another overload, and the
// program would not link.
AddCommand addHashTableCommand, addReportCommand, addAuditCommand, addFindGamesCommand,
    addRepairCommand;

void addCommands(CommandLine& cli, const CliEnvironment& environment) {
    // In the order the program's help lists them.
    for (AddCommand* add : {addHashTableCommand, addReportCommand, addAuditCommand,
                            addFindGamesCommand, addRepairCommand}) {
        add(cli, environment);
    }
}

// The parser lives for one call, so no parsed option carries over to the next.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment) {
    CommandLine cli(out, err);
    addCommands(cli, environment);
    return cli.run(args);
}

CliEnvironment CliEnvironment::system(const std::string& executablePath) {
    CliEnvironment environment;
    // The window's files, where the window beside this program keeps them: beside it, or in
    // the user's folders for the installed program. Nothing is created or copied here.
    const std::string window = platform::directoryPart(executablePath) + "quorrel";
    // Captures window by value because the functions below outlive this call. The files are
    // located anew at each call, not when the environment is made.
    const auto files = [window] { return locateFileSet(window, caseSensitiveFileSystem()).files; };
    environment.windowTable = [files] { return files().hashFileName; };
    // Without an ini file the result is empty, which is also what find-games uses when this
    // function is not set.
    environment.configuredGame = [files] {
        const std::string ini = files().configFileName;
        return platform::fileExists(ini)
                   ? platform::readProfileString(ini, "Zorv", "ZorvDirectory", "")
                   : std::string();
    };
    environment.searchPlaces = [] { return game::SearchPlaces::system(); };
    environment.locale = [] { return platform::LocaleFormat::system(); };
    return environment;
}

namespace {

// "audit" with {"--game", "DIR"} gives {"audit", "--game", "DIR"}, the form in which run expects
// the command first.
std::vector<std::string> withCommand(const char* name, const std::vector<std::string>& args) {
    std::vector<std::string> all{name};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

} // namespace

int runHashTableCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    // The members not set here are empty functions, and calling one would throw
    // std::bad_function_call; a command must test a member before using it.
    CliEnvironment environment;
    environment.locale = [] { return platform::LocaleFormat::system(); };
    return runCli(withCommand("hash-table", args), out, err, environment);
}

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const platform::LocaleFormat& locale) {
    CliEnvironment environment;
    environment.locale = [locale] { return locale; };
    return runCli(withCommand("report", args), out, err, environment);
}

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runReportCommand(args, out, err, platform::LocaleFormat::system());
}

int runAuditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::string& defaultTable) {
    CliEnvironment environment;
    environment.windowTable = [defaultTable] { return defaultTable; };
    return runCli(withCommand("audit", args), out, err, environment);
}

// An empty environment is enough, since addRepairCommand ignores the one it gets.
int runRepairCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runCli(withCommand("repair", args), out, err, CliEnvironment{});
}

int runFindGamesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const game::SearchPlaces& places, const std::string& configured) {
    CliEnvironment environment;
    // Setting this keeps the search to the given places; left empty, find-games would fall back to
    // those of the computer.
    environment.searchPlaces = [places] { return places; };
    environment.configuredGame = [configured] { return configured; };
    return runCli(withCommand("find-games", args), out, err, environment);
}
