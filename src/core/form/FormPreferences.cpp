#include "core/form/TMainForm.h"
#include "platform/Ini.h"

namespace {
// The window's own preferences, apart from the keys the game's configuration uses.
constexpr std::string_view windowSection = "Window";
} // namespace

std::string TMainForm::windowSetting(std::string_view key) const {
    return platform::readProfileString(ConfigFileName(), windowSection, key, "");
}

void TMainForm::setWindowSetting(std::string_view key, std::string_view value) {
    platform::writeProfileString(ConfigFileName(), windowSection, key, value, saves_);
    addLogEvent("    Window setting " + std::string(key) + "=" + std::string(value) +
                " written to " + ConfigFileName());
}
