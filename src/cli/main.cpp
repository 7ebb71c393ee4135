#include "QuorrelVersion.h"
#include "cli/Commands.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

void usage(std::ostream& err) {
    err << "usage: quorrel-cli hash-table (--game DIR | --build DIR)\n"
           "       quorrel-cli report --game DIR [--table FILE]\n"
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
    } else {
        std::cerr << "quorrel-cli: unknown command '" << command << "'\n";
        usage(std::cerr);
    }
    std::cout.flush();
    return code;
}
