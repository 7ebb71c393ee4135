#include "cli/Commands.h"

int runReportCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "quorrel-cli: report is not available yet\n";
    return 2;
}
