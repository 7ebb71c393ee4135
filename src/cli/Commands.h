#pragma once

#include "game/GameFinder.h"

#include <ostream>
#include <string>
#include <vector>

// Each command takes the arguments after its name and returns the process's exit code.
// Usage errors print a message to err and return 2.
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
