#pragma once

#include "settings/BuildSettingsLines.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings of the Settings page one field at a time: what a field holds, whether two
// values of it are the same, and the writer's replacements of some fields only. A save into
// a file that another window changed since it was read puts in only the fields changed here.
namespace settingfields {

/// The label of the field on the Settings page that holds the setting's text value; empty
/// for the check boxes.
std::string_view fieldLabel(settings::Setting setting);

const settings::HeaderSetting& headerSetting(settings::Setting setting);

/// The field's value among the values of the Settings page.
settings::SettingValue valueOf(settings::Setting setting, const settings::SettingValues& values);

/// Flags are compared by their state, texts by their text.
bool sameValue(const settings::HeaderSetting& setting, const settings::SettingValue& a,
               const settings::SettingValue& b);

bool contains(const std::vector<settings::Setting>& settings, settings::Setting setting);

/// The last value of each setting the header carries, as the reader takes it.
std::map<settings::Setting, settings::SettingValue> headerValues(std::string_view header);

/// The trace switch as the last trace line of engine.ini sets it; none without such a line.
std::optional<bool> traceSwitch(std::string_view ini);

/// The writer's replacements of the given settings only; the other recognised lines stay as
/// they are.
std::vector<std::string> applyFields(const std::vector<std::string_view>& lines,
                                     const settings::SettingValues& values,
                                     const std::vector<settings::Setting>& fields);

} // namespace settingfields
