/*
 * Finds the trace switch among the lines of engine.ini, reads its value and rewrites it, keeping
 * the number and order of the lines.
 */
#include "settings/TraceSwitch.h"

#include "platform/CodePage.h"
#include "util/_4str32.h"

namespace settings {

bool isTraceLine(std::string_view line) {
    return platform::lowerCase(line).find("tracefilesoff") != std::string::npos;
}

bool traceWanted(std::string_view line) {
    // "TraceFilesOff = 1" splits at "=" into "TraceFilesOff " and " 1"; trimming leaves "1", so
    // the result is false.
    return TrimText(extractFieldView(line, "=", 2)) != "1";
}

std::string traceLine(bool traceWanted) {
    return traceWanted ? "tracefilesoff = 0" : "tracefilesoff = 1";
}

std::vector<std::string> applyTraceSwitch(const std::vector<std::string_view>& lines,
                                          bool traceWanted) {
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const std::string_view line : lines) {
        result.emplace_back(isTraceLine(line) ? traceLine(traceWanted) : std::string(line));
    }
    return result;
}

} // namespace settings
