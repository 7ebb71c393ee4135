#pragma once

#include <ostream>
#include <string>
#include <vector>

// Each command takes the arguments after its name and returns the process's exit code.
// Usage errors print a message to err and return 2.
int runHashTableCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
