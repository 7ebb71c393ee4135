/*
 * Handles the settings one at a time, so that a save can put in some fields and leave the others
 * as the file has them. headerValues() and traceSwitch() read what a file's text holds, valueOf()
 * picks one setting out of the page's values, and sameValue() compares two values by the kind in
 * the table entry that headerSetting() finds. applyFields() then rewrites just the chosen lines.
 * No state is kept between calls; settings::writerSettings() is the table they share.
 */
#include "core/form/SettingFields.h"

#include "settings/TraceSwitch.h"
#include "util/LineList.h"

#include <algorithm>
#include <utility>

namespace settingfields {

std::string_view fieldLabel(settings::Setting setting) {
    switch (setting) {
    case settings::Setting::Location:
        return "Your character is here";
    case settings::Setting::Harbour:
        return "Your ship is here";
    case settings::Setting::Firstname:
        return "Firstname";
    case settings::Setting::Lastname:
        return "Lastname";
    case settings::Setting::StartMoney:
        return "Gold";
    default:
        return {};
    }
}

const settings::HeaderSetting& headerSetting(settings::Setting setting) {
    for (const settings::HeaderSetting& s : settings::writerSettings()) {
        if (s.setting == setting) {
            return s;
        }
    }
    // A setting missing from the table gets its first entry, so pass listed settings only; front()
    // needs a table that is not empty.
    return settings::writerSettings().front();
}

// A flag or a text is filled in, the other stays false or empty; sameValue() reads just one of
// them.
settings::SettingValue valueOf(settings::Setting setting, const settings::SettingValues& v) {
    switch (setting) {
    case settings::Setting::EnableQuorrel:
        return {setting, v.enableQuorrel, {}};
    case settings::Setting::EuroFiles:
        return {setting, v.euroFiles, {}};
    case settings::Setting::Euro:
        return {setting, v.euro, {}};
    case settings::Setting::Location:
        return {setting, false, v.location};
    case settings::Setting::Harbour:
        return {setting, false, v.harbour};
    case settings::Setting::Firstname:
        return {setting, false, v.firstname};
    case settings::Setting::Lastname:
        return {setting, false, v.lastname};
    case settings::Setting::StartMoney:
        return {setting, false, v.startMoney};
    }
    return {setting, false, {}};
}

bool sameValue(const settings::HeaderSetting& s, const settings::SettingValue& a,
               const settings::SettingValue& b) {
    return s.kind == settings::ValueKind::Flag ? a.flag == b.flag : a.text == b.text;
}

bool contains(const std::vector<settings::Setting>& settings, settings::Setting setting) {
    return std::find(settings.begin(), settings.end(), setting) != settings.end();
}

std::map<settings::Setting, settings::SettingValue> headerValues(std::string_view header) {
    std::map<settings::Setting, settings::SettingValue> values;
    for (const std::string_view line : splitLines(header)) {
        for (settings::SettingValue& value : settings::readHeaderLine(line)) {
            // A later line wins: Firstname read as Ann and then as Bob ends as Bob, where insert()
            // would keep Ann.
            values.insert_or_assign(value.setting, std::move(value));
        }
    }
    return values;
}

std::optional<bool> traceSwitch(std::string_view ini) {
    // Empty means no trace line was found, which differs from false, a trace line that switches
    // tracing off.
    std::optional<bool> trace;
    for (const std::string_view line : splitLines(ini)) {
        if (settings::isTraceLine(line)) {
            trace = settings::traceWanted(line);
        }
    }
    return trace;
}

std::vector<std::string> applyFields(const std::vector<std::string_view>& lines,
                                     const settings::SettingValues& values,
                                     const std::vector<settings::Setting>& fields) {
    // Only the counts are compared, so fields must name each setting once for an equal count to
    // mean all of them.
    if (fields.size() == settings::writerSettings().size()) {
        return settings::applySettings(lines, values);
    }
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const std::string_view line : lines) {
        std::string current(line);
        if (current.find("#define") != std::string::npos) {
            std::string spaced = settings::spacedLine(current);
            for (const settings::HeaderSetting& s : settings::writerSettings()) {
                if (contains(fields, s.setting) && settings::hasMarker(spaced, s.marker)) {
                    current = settings::replacementLine(s, values);
                    // The next markers are tested against the replaced line, so its spaced form
                    // has to be made again.
                    spaced = settings::spacedLine(current);
                }
            }
        }
        // Every line is passed on, replaced or not, so the result keeps the count and order of the
        // input.
        result.push_back(std::move(current));
    }
    return result;
}

} // namespace settingfields
