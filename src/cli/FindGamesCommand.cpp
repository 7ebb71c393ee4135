/*
 * Prints the game folders that game::findGames returns, as plain lines or as one JSON document.
 * The registered function runs after the parse, asks the environment for the places and the
 * configured game, and passes them on with the parsed flags. Results go to out and notes to err,
 * so --verbose does not disturb the JSON.
 */
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Shown.h"

#include "game/GameFinder.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

struct Arguments {
    bool verbose = false;
    bool json = false;
};

int findGames(const Arguments& parsed, std::ostream& out, std::ostream& err,
              const game::SearchPlaces& places, const std::string& configured) {
    // Stays an empty function without --verbose.
    game::SearchNote note;
    if (parsed.verbose) {
        note = [&err](std::string_view message) {
            err << "quorrel-cli find-games: " << shownText(message) << "\n";
        };
    }
    const std::vector<game::FoundGame> games = game::findGames(places, configured, note);
    if (parsed.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const game::FoundGame& found : games) {
            list.push_back({{"directory", jsonText(shownPath(found.directory))},
                            {"engineModified", found.engineModified}});
        }
        // An empty search still prints a document, with "games" as an empty array, and returns 1.
        // The replace handler substitutes invalid UTF-8, where dump would otherwise throw.
        out << nlohmann::json{{"games", list}}.dump(2, ' ', false,
                                                    nlohmann::json::error_handler_t::replace)
            << "\n";
        out.flush();
        return games.empty() ? 1 : 0;
    }
    for (const game::FoundGame& found : games) {
        // For a shell: "cd" takes the line as it is.
        out << shownPath(found.directory) << "\n";
    }
    out.flush();
    return games.empty() ? 1 : 0;
}

} // namespace

void addFindGamesCommand(CommandLine& cli, const CliEnvironment& environment) {
    // Shared because the flags are bound to its fields and written during the parse, after this
    // function has returned; the stored function keeps it alive.
    const auto parsed = std::make_shared<Arguments>();
    CLI::App& command = cli.add(
        "find-games", "Print the folders where the game is installed, the configured one first",
        [&cli, environment, parsed] {
            return findGames(*parsed, cli.out(), cli.err(),
                             environment.searchPlaces ? environment.searchPlaces()
                                                      : game::SearchPlaces::system(),
                             environment.configuredGame ? environment.configuredGame()
                                                        : std::string());
        });
    command.add_flag("--verbose", parsed->verbose, "Name the places passed over on stderr");
    command.add_flag("--json", parsed->json, "Print the folders as one JSON document");
}
