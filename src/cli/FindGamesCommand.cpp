/*
 * Writes the directories that findGames returns to out, one per line and in that order, so the
 * first line is the best match. An argument other than --verbose ends the command before any
 * search.
 */
#include "cli/Commands.h"

#include "game/GameFinder.h"

int runFindGamesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const game::SearchPlaces& places, const std::string& configured) {
    bool verbose = false;
    for (const std::string& arg : args) {
        if (arg != "--verbose") {
            err << "quorrel-cli: find-games: unknown argument '" << arg << "'\n"
                << "usage: quorrel-cli find-games [--verbose]\n";
            return 2;
        }
        verbose = true;
    }
    // Left default-constructed without --verbose, so findGames then gets no callback to report to.
    game::SearchNote note;
    if (verbose) {
        note = [&err](std::string_view message) {
            err << "quorrel-cli: find-games: " << message << "\n";
        };
    }
    const std::vector<game::FoundGame> games = game::findGames(places, configured, note);
    for (const game::FoundGame& found : games) {
        out << found.directory << "\n";
    }
    out.flush();
    return games.empty() ? 1 : 0;
}
