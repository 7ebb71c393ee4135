#include "settings/TraceSwitch.h"

#include "platform/CodePage.h"
#include "util/_4str32.h"

namespace settings {

bool IsTraceLine(std::string_view line) {
    return platform::lowerCase(line).find("tracefilesoff") != std::string::npos;
}

bool TraceWanted(std::string_view line) {
    return TrimText(ExtractFieldView(line, "=", 2)) != "1";
}

std::string TraceLine(bool traceWanted) {
    return traceWanted ? "tracefilesoff = 0" : "tracefilesoff = 1";
}

std::vector<std::string> ApplyTraceSwitch(const std::vector<std::string_view>& lines,
                                          bool traceWanted) {
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const std::string_view line : lines) {
        result.emplace_back(IsTraceLine(line) ? TraceLine(traceWanted) : std::string(line));
    }
    return result;
}

} // namespace settings
