#include "QuorrelVersion.h"
#include "cli/Commands.h"
#include "cli/RepairCommand.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

void usage(std::ostream& err) {
    err << "usage: quorrel-cli hash-table (--game DIR | --build DIR)\n"
           "       quorrel-cli report --game DIR [--table FILE]\n"
           "       quorrel-cli audit --game DIR [--table FILE] [--quiet]\n"
           "       quorrel-cli find-games [--verbose]\n"
           "       quorrel-cli repair --game DIR (--from SOURCE [options] | --undo BACKUP)\n"
           "       quorrel-cli --version\n";
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc < 2) {
        usage(std::cerr);
        return 2;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    int code = 2;
    if (command == "--version" && args.empty()) {
        std::cout << "quorrel-cli " << kQuorrelVersion << "\n";
        code = 0;
    } else if (command == "hash-table") {
        code = runHashTableCommand(args, std::cout, std::cerr);
    } else if (command == "report") {
        code = runReportCommand(args, std::cout, std::cerr);
    } else if (command == "audit") {
        // The window's table: its executable's name with ".crc", beside this one.
        const std::string self = platform::executablePath(argv[0]);
        code = runAuditCommand(args, std::cout, std::cerr,
                               platform::directoryPart(self) + "quorrel.crc");
    } else if (command == "repair") {
        code = runRepairCommand(args, std::cout, std::cerr);
    } else if (command == "find-games") {
        // The game the window is configured for comes first.
        const std::string ini =
            platform::directoryPart(platform::executablePath(argv[0])) + "quorrel.ini";
        const std::string configured =
            platform::fileExists(ini)
                ? platform::readProfileString(ini, "Zorv", "ZorvDirectory", "")
                : std::string();
        code = runFindGamesCommand(args, std::cout, std::cerr, game::SearchPlaces::system(),
                                   configured);
    } else {
        std::cerr << "quorrel-cli: unknown command '" << command << "'\n";
        usage(std::cerr);
    }
    std::cout.flush();
    return code;
}
