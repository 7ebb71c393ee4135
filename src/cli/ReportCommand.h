#pragma once

#include "platform/DateTime.h"

#include <ostream>
#include <string>
#include <vector>

/// `report --game DIR [--table FILE]` with the date conventions given: the report of the
/// game directory's logs and the table, byte for byte as the window saves it, to out.
/// Usage errors print a message to err and return 2; a failure while building returns 1.
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const platform::LocaleFormat& locale);
