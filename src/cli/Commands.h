#pragma once

#include "game/GameFinder.h"
#include "platform/DateTime.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CommandLine;

/// What the commands take from where the program runs, each asked only by the command that
/// needs it; tests give their own.
struct CliEnvironment {
    /// The window's hash table, which audit compares with when no table is named.
    std::function<std::string()> windowTable;
    /// The game the window is configured for, which find-games names first.
    std::function<std::string()> configuredGame;
    /// The places find-games looks at.
    std::function<game::SearchPlaces()> searchPlaces;
    /// The date conventions of tables and reports.
    std::function<platform::LocaleFormat()> locale;

    /// This computer's, for the program at the executable's path (in the tool's form).
    static CliEnvironment system(const std::string& executablePath);
};

/// Every command of quorrel-cli. Each command is a file of its own (AuditCommand.cpp is
/// one) that defines add<Name>Command(CommandLine&, const CliEnvironment&): it adds its
/// subcommand with CommandLine::add, declares its options on it and says what runs. The
/// list in Commands.cpp is where the program learns of it: a new command is its file and
/// its entry there.
void addCommands(CommandLine& cli, const CliEnvironment& environment);

/// The whole command line: the arguments after the program's name; returns the exit code.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment);

// One command with the arguments after its name, as the program runs it. Usage errors print
// a message to err and return 2.
int runHashTableCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// `audit --game DIR [--table FILE] [--quiet]`: the game's script tree against the table,
/// defaultTable when none is named. 0: every file unchanged; 1: some differ; 2: an error.
int runAuditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::string& defaultTable);
/// `find-games [--verbose]`: the folders of the places where the game is found, best first
/// (the configured one, then by engine.exe's time); with --verbose, the places passed over on
/// err. 0: at least one found; 1: none.
int runFindGamesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const game::SearchPlaces& places, const std::string& configured);
