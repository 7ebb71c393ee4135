// The build settings header's lines: the reader and the writer agree on which lines carry a
// setting, the writer keeps every other line as it is, and a sound value reads back.
#include "FuzzInput.h"

#include "settings/BuildSettingsLines.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    settings::SettingValues values;
    values.location = std::string(input.field());
    values.harbour = std::string(input.field());
    values.firstname = std::string(input.field());
    values.lastname = std::string(input.field());
    values.startMoney = std::string(input.field());
    values.enableQuorrel = input.flag();
    values.euro = input.flag();
    values.euroFiles = input.flag();
    const std::string line(input.rest());

    const auto read = settings::readHeaderLine(line);
    const std::vector<std::string_view> lines{line};
    const auto written = settings::writtenSettings(lines, values);
    require(read.empty() == written.empty());
    const std::string after = settings::applySettingsToLine(line, values);
    if (written.empty()) {
        require(after == line);
    } else if (settings::unsoundSettings(lines, values).empty()) {
        // The line the writer leaves is the last setting's; it reads back as written.
        const auto back = settings::readHeaderLine(after);
        require(!back.empty());
    }
    require(settings::applySettings(lines, values).size() == 1);
    return 0;
}
