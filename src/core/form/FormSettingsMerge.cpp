/*
 * Decides, field by field, what a save takes from the window and what stays as the file on disk
 * has it. The two remember methods record a baseline of control values and file values.
 * settingsToMerge and traceToMerge later hold both sides against it and ask only when window and
 * file have moved to different values. showMergedSettings then puts the file's values into the
 * controls whose fields were not merged. The baseline has to be recorded while the controls still
 * show what was read.
 */
#include "core/form/SettingFields.h"
#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "platform/Paths.h"

using settingfields::contains;
using settingfields::fieldLabel;
using settingfields::headerValues;
using settingfields::sameValue;
using settingfields::traceSwitch;
using settingfields::valueOf;

namespace {

/// The name of a setting in a question about it.
std::string_view conflictLabel(settings::Setting setting) {
    switch (setting) {
    case settings::Setting::EnableQuorrel:
        return "Enable start location";
    case settings::Setting::EuroFiles:
        return "Localized Files already copied";
    case settings::Setting::Euro:
        return "Localized version of Zorv";
    default:
        return fieldLabel(setting);
    }
}

/// A value as a question shows it: "on" or "off", or the text in double quotes.
std::string shownValue(const settings::HeaderSetting& s, const settings::SettingValue& value) {
    if (s.kind == settings::ValueKind::Flag) {
        return value.flag ? "on" : "off";
    }
    return '"' + value.text + '"';
}

/// The question when a field was changed both here and in the file on disk.
std::string conflictQuestion(std::string_view label, const std::string& onDisk,
                             const std::string& here, std::string_view file) {
    return "\"" + std::string(label) + "\" was changed in " + platform::shownPath(file) +
           " on disk since it was read, to " + onDisk + ", and here too, to " + here +
           "."
           "\r"
           "Save this window's value? No keeps the value in the file and shows it here.";
}

} // namespace

void TMainForm::rememberHeaderAsRead(std::string_view header) {
    settingsAsRead_.shown = controlValues();
    settingsAsRead_.header = headerValues(header);
}

void TMainForm::rememberIniAsRead(std::string_view ini) {
    settingsAsRead_.traceShown = cb4Debug.checked();
    settingsAsRead_.trace = traceSwitch(ini);
}

std::vector<settings::Setting> TMainForm::settingsToMerge(std::string_view onDisk,
                                                          const settings::SettingValues& values) {
    const auto disk = headerValues(onDisk);
    std::vector<settings::Setting> merged;
    for (const settings::HeaderSetting& s : settings::writerSettings()) {
        const settings::SettingValue here = valueOf(s.setting, values);
        // The control is compared with what it showed at the last read, not with the header, so a
        // value the page shows differently from the file does not count as an edit.
        if (sameValue(s, here, valueOf(s.setting, settingsAsRead_.shown))) {
            continue; // not changed here: the file's value stays
        }
        const auto read = settingsAsRead_.header.find(s.setting);
        const auto now = disk.find(s.setting);
        // A setting the header has lost is no change on disk, so the window's value is merged
        // without a question. One that has appeared since the read is a change.
        const bool changedOnDisk = now != disk.end() && (read == settingsAsRead_.header.end() ||
                                                         !sameValue(s, now->second, read->second));
        // With 100 at the read, 150 in the file and 200 here, the question is put. With 200 on
        // both sides it is not, and the setting is merged all the same.
        if (changedOnDisk && !sameValue(s, now->second, here) &&
            !dialogs().confirm(conflictQuestion(conflictLabel(s.setting),
                                                shownValue(s, now->second), shownValue(s, here),
                                                game::BuildSettingsHeader),
                               true, Dialogs::Button::No)) {
            addLog("    " + std::string(conflictLabel(s.setting)) +
                   " changed in BuildSettings.h on disk, its value there is kept");
            continue;
        }
        merged.push_back(s.setting);
    }
    return merged;
}

bool TMainForm::traceToMerge(std::string_view onDisk) {
    const bool here = cb4Debug.checked();
    if (here == settingsAsRead_.traceShown) {
        return false;
    }
    const std::optional<bool> now = traceSwitch(onDisk);
    // A switch has two values, so if the box showed what the file held, a change on both sides
    // ends at the same value and needs no question. It is put, for example, when engine.ini had no
    // trace line at the read, now says off, and the box was turned on here.
    if (now && now != settingsAsRead_.trace && *now != here &&
        !dialogs().confirm(conflictQuestion("Debug mode", *now ? "on" : "off", here ? "on" : "off",
                                            game::EngineIni),
                           true, Dialogs::Button::No)) {
        addLog("    Debug mode changed in engine.ini on disk, its value there is kept");
        return false;
    }
    return true;
}

void TMainForm::showMergedSettings(std::string_view header,
                                   const std::vector<settings::Setting>& merged) {
    // The file's values of the fields this window did not put in are the settings now; a box
    // set here is no choice of the user's and offers no copy.
    detachEuroClick();
    // The destructor attaches the click handler again on every way out, also when showing a value
    // throws.
    struct Reattach {
        TMainForm* form;
        ~Reattach() { form->attachEuroClick(); }
    } reattach{this};
    for (const auto& [setting, value] : headerValues(header)) {
        if (!contains(merged, setting)) {
            showSetting(value);
        }
    }
}
