#include "cli/Commands.h"

int runHashTableCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "quorrel-cli: hash-table is not available yet\n";
    return 2;
}
