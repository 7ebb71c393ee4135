#include "core/FileSet.h"
#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "settings/BuildSettingsLines.h"
#include "settings/TraceSwitch.h"
#include "util/LineList.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr std::string_view copyMarkerFile = "euro.!";
constexpr std::string_view localizedFilesBatch = ".\\RunMe.bat";

/// The label of the field on the Settings page that holds the setting's value.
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

const settings::HeaderSetting& headerSetting(settings::Setting setting) {
    for (const settings::HeaderSetting& s : settings::writerSettings()) {
        if (s.setting == setting) {
            return s;
        }
    }
    return settings::writerSettings().front();
}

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

/// Flags are compared by their state, texts by their text.
bool sameValue(const settings::HeaderSetting& s, const settings::SettingValue& a,
               const settings::SettingValue& b) {
    return s.kind == settings::ValueKind::Flag ? a.flag == b.flag : a.text == b.text;
}

std::string shownValue(const settings::HeaderSetting& s, const settings::SettingValue& value) {
    if (s.kind == settings::ValueKind::Flag) {
        return value.flag ? "on" : "off";
    }
    return '"' + value.text + '"';
}

bool contains(const std::vector<settings::Setting>& settings, settings::Setting setting) {
    return std::find(settings.begin(), settings.end(), setting) != settings.end();
}

/// The last value of each setting the header carries, as the reader takes it.
std::map<settings::Setting, settings::SettingValue> headerValues(std::string_view header) {
    std::map<settings::Setting, settings::SettingValue> values;
    for (const std::string_view line : splitLines(header)) {
        for (settings::SettingValue& value : settings::readHeaderLine(line)) {
            values.insert_or_assign(value.setting, std::move(value));
        }
    }
    return values;
}

/// The trace switch as the last trace line of engine.ini sets it; none without such a line.
std::optional<bool> traceSwitch(std::string_view ini) {
    std::optional<bool> trace;
    for (const std::string_view line : splitLines(ini)) {
        if (settings::isTraceLine(line)) {
            trace = settings::traceWanted(line);
        }
    }
    return trace;
}

/// The writer's replacements of the given settings only; the other recognised lines stay as
/// they are.
std::vector<std::string> applyFields(const std::vector<std::string_view>& lines,
                                     const settings::SettingValues& values,
                                     const std::vector<settings::Setting>& fields) {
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
                    spaced = settings::spacedLine(current);
                }
            }
        }
        result.push_back(std::move(current));
    }
    return result;
}

std::string conflictQuestion(std::string_view label, const std::string& onDisk,
                             const std::string& here, std::string_view file) {
    return "\"" + std::string(label) + "\" was changed in " + std::string(file) +
           " on disk since it was read, to " + onDisk + ", and here too, to " + here +
           "."
           "\r"
           "Save this window's value? No keeps the value in the file and shows it here.";
}

/// One line of the refusal for each value that would break the header.
std::string refusalText(const std::vector<settings::Setting>& unsound) {
    std::string text = "The settings were not saved.";
    for (const settings::Setting setting : unsound) {
        text += '\r';
        text += '"';
        text += fieldLabel(setting);
        text += setting == settings::Setting::StartMoney
                    ? "\" must be a whole number: digits only, with an optional leading minus "
                      "sign."
                    : "\" must not contain a double quote (\"), a backslash (\\) or a line "
                      "break.";
    }
    return text;
}

} // namespace

void TMainForm::ReadBuildSettings() {
    // Read before anything is set, so that a header that cannot be read changes nothing.
    const std::string header = platform::readFile(game::BuildSettingsHeader);
    showFileInPane(m4BuildSettings, buildSettingsOnDisk_, game::BuildSettingsHeader, header);
    for (const std::string_view line : splitLines(header)) {
        for (const settings::SettingValue& value : settings::readHeaderLine(line)) {
            showSetting(value);
        }
    }
    if (platform::fileExists(copyMarkerFile)) {
        cb4EuroFiles.setChecked(true);
    }
    rememberHeaderAsRead(header);
    const std::string ini = platform::readFile(game::EngineIni);
    showFileInPane(m4EngineIni, engineIniOnDisk_, game::EngineIni, ini);
    if (const std::optional<bool> trace = traceSwitch(ini)) {
        cb4Debug.setChecked(*trace);
    }
    rememberIniAsRead(ini);
}

void TMainForm::showSetting(const settings::SettingValue& value) {
    switch (value.setting) {
    case settings::Setting::EnableQuorrel:
        cb4changeStartlocation.setChecked(value.flag);
        break;
    case settings::Setting::EuroFiles:
        cb4EuroFiles.setChecked(value.flag);
        break;
    case settings::Setting::Euro:
        cb4Euro.setChecked(value.flag);
        break;
    case settings::Setting::Location:
        e4StartLocation.setText(value.text);
        break;
    case settings::Setting::Harbour:
        e4StartHarbour.setText(value.text);
        break;
    case settings::Setting::Firstname:
        e4Firstname.setText(value.text);
        break;
    case settings::Setting::Lastname:
        e4Lastname.setText(value.text);
        break;
    case settings::Setting::StartMoney:
        e4StartGold.setText(value.text);
        break;
    }
}

settings::SettingValues TMainForm::controlValues() const {
    return {
        cb4changeStartlocation.checked(),
        cb4EuroFiles.checked(),
        cb4Euro.checked(),
        e4StartLocation.text(),
        e4StartHarbour.text(),
        e4Firstname.text(),
        e4Lastname.text(),
        e4StartGold.text(),
    };
}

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
        if (sameValue(s, here, valueOf(s.setting, settingsAsRead_.shown))) {
            continue; // not changed here: the file's value stays
        }
        const auto read = settingsAsRead_.header.find(s.setting);
        const auto now = disk.find(s.setting);
        const bool changedOnDisk = now != disk.end() && (read == settingsAsRead_.header.end() ||
                                                         !sameValue(s, now->second, read->second));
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
    if (now && now != settingsAsRead_.trace && *now != here &&
        !dialogs().confirm(conflictQuestion("Debug mode", *now ? "on" : "off", here ? "on" : "off",
                                            game::EngineIni),
                           true, Dialogs::Button::No)) {
        addLog("    Debug mode changed in engine.ini on disk, its value there is kept");
        return false;
    }
    return true;
}

void TMainForm::a4ReadSettingExecute() {
    // A box flipped by the read is no choice of the user's: it must not offer the copy.
    detachEuroClick();
    struct Reattach {
        TMainForm* form;
        ~Reattach() { form->attachEuroClick(); }
    } reattach{this};
    ReadBuildSettings();
}

bool TMainForm::inCheckedGameDirectory() const {
    if (checkedGameDirectory_.empty()) {
        return false;
    }
    const std::string current = platform::currentDirectory();
    if (caseSensitiveFileSystem()) {
        return current == checkedGameDirectory_;
    }
    return platform::compareText(current, checkedGameDirectory_) == 0;
}

void TMainForm::a4SaveSettingsExecute() {
    saveBuildSettings();
}

bool TMainForm::saveBuildSettings() {
    if (!writeBuildSettingsFiles()) {
        return false;
    }
    setConfigChanged(false);
    return true;
}

bool TMainForm::writeBuildSettingsFiles() {
    // What an earlier save reported must not stand for this one if it fails.
    forgetSavedStatus();
    if (!inCheckedGameDirectory()) {
        addLog("    Error: Settings not saved, the current directory is not a checked Zorv "
               "directory :");
        addLog("    " + platform::currentDirectory());
        dialogs().inform("The settings were not saved."
                         "\r"
                         "The last check of the Zorv directory failed. Please select the Zorv "
                         "directory.");
        return false;
    }
    const settings::SettingValues values = controlValues();
    const std::string_view header = game::BuildSettingsHeader;
    // Another window (or the game) may have saved settings since this one read them: then
    // only the fields changed here go into the file, so that the other's stay.
    const std::optional<std::string> headerOnDisk = changedOnDisk(buildSettingsOnDisk_, header);
    std::vector<settings::Setting> fields;
    for (const settings::HeaderSetting& s : settings::writerSettings()) {
        fields.push_back(s.setting);
    }
    if (headerOnDisk) {
        std::erase_if(fields, [&](settings::Setting s) {
            return sameValue(headerSetting(s), valueOf(s, values),
                             valueOf(s, settingsAsRead_.shown));
        });
    }
    // The header is C source that the game compiles: a value that would break it is refused
    // before anything is written.
    std::vector<settings::Setting> unsound =
        settings::unsoundSettings(m4BuildSettings.lines(), values);
    std::erase_if(unsound, [&](settings::Setting s) { return !contains(fields, s); });
    if (!unsound.empty()) {
        std::string names;
        for (const settings::Setting setting : unsound) {
            names += names.empty() ? "" : ", ";
            names += fieldLabel(setting);
        }
        addLog("    Error: Settings not saved, not allowed in BuildSettings.h : " + names);
        dialogs().inform(refusalText(unsound));
        return false;
    }
    // The game (or an editor) may have changed a file since its pane was read: its changes
    // are kept unless the player edited the pane and chooses the pane's text.
    {
        const std::string base = saveBase(m4BuildSettings, buildSettingsOnDisk_, header);
        if (headerOnDisk) {
            fields = settingsToMerge(*headerOnDisk, values);
        }
        platform::writeFile(header, joinLines(applyFields(splitLines(base), values, fields)));
    }
    const std::string headerWritten = platform::readFile(header);
    showFileInPane(m4BuildSettings, buildSettingsOnDisk_, header, headerWritten);
    if (headerOnDisk) {
        showMergedSettings(headerWritten, fields);
    }
    rememberHeaderAsRead(headerWritten);

    const std::string_view ini = game::EngineIni;
    {
        const std::optional<std::string> iniOnDisk = changedOnDisk(engineIniOnDisk_, ini);
        const std::string base = saveBase(m4EngineIni, engineIniOnDisk_, ini);
        const bool trace = iniOnDisk ? traceToMerge(*iniOnDisk) : true;
        platform::writeFile(
            ini, trace ? joinLines(settings::applyTraceSwitch(splitLines(base), cb4Debug.checked()))
                       : base);
    }
    const std::string iniWritten = platform::readFile(ini);
    showFileInPane(m4EngineIni, engineIniOnDisk_, ini, iniWritten);
    if (const std::optional<bool> trace = traceSwitch(iniWritten)) {
        cb4Debug.setChecked(*trace);
    }
    rememberIniAsRead(iniWritten);
    savedStatus_ = "Settings saved: " + std::string(header) + " and " + std::string(ini) + " in " +
                   checkedGameDirectory_;
    StatusBar.setText(savedStatus_);
    return true;
}

void TMainForm::showMergedSettings(std::string_view header,
                                   const std::vector<settings::Setting>& merged) {
    // The file's values of the fields this window did not put in are the settings now; a box
    // set here is no choice of the user's and offers no copy.
    detachEuroClick();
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

std::optional<std::string> TMainForm::changedOnDisk(const DiskCopy& copy, std::string_view path) {
    std::string onDisk;
    if (!copy.known || platform::readWholeFile(path, onDisk) != platform::ReadResult::Read ||
        platform::stampOf(path, onDisk) == copy.stamp) {
        return std::nullopt;
    }
    return onDisk;
}

void TMainForm::showFileInPane(Pane& pane, DiskCopy& copy, std::string_view path,
                               std::string bytes) {
    copy.stamp = platform::stampOf(path, bytes);
    pane.setText(std::move(bytes));
    copy.paneRevision = pane.revision();
    copy.known = true;
}

std::string TMainForm::saveBase(Pane& pane, DiskCopy& copy, std::string_view path) {
    std::optional<std::string> onDisk = changedOnDisk(copy, path);
    if (!onDisk) {
        return pane.savedBytes();
    }
    const bool edited = pane.revision() != copy.paneRevision;
    if (edited && dialogs().confirm(std::string(path) +
                                        " was changed on disk since it was read, and its pane "
                                        "was edited too."
                                        "\r"
                                        "Replace the file with the pane's text? No keeps the "
                                        "file as it is on disk and applies only the settings.",
                                    true, Dialogs::Button::No)) {
        addLog("    " + std::string(path) + " changed on disk, replaced by the edited pane");
        return pane.savedBytes();
    }
    addLog("    " + std::string(path) + " changed on disk, read again before the save");
    return std::move(*onDisk);
}

void TMainForm::refreshUneditedPane(Pane& pane, DiskCopy& copy, std::string_view path) {
    std::string onDisk;
    if (!copy.known || pane.revision() != copy.paneRevision ||
        platform::readWholeFile(path, onDisk) != platform::ReadResult::Read ||
        platform::stampOf(path, onDisk) == copy.stamp) {
        return;
    }
    addLog("    " + std::string(path) + " changed on disk, read again");
    showFileInPane(pane, copy, path, std::move(onDisk));
}

void TMainForm::forgetSavedStatus() {
    if (!savedStatus_.empty() && StatusBar.text() == savedStatus_) {
        StatusBar.setText({});
    }
}

void TMainForm::cb4EuroClick() {
    if (!gameFound_) {
        return;
    }
    // Marked before the question, so that the choice counts as a change whatever the answer.
    OnConfigChange();
    // While the game runs its files are left alone; the copy can be chosen afterwards.
    if (cb4Euro.checked() && !cb4EuroFiles.checked() && !gameRunning_) {
        a4DeLocalizeBatExecute();
    }
}

void TMainForm::a4DeLocalizeBatExecute() {
    if (!dialogs().confirm("Localized versions of Zorv have some files like pictures or sounds in "
                           "different directories as it is necessary for this build. Shall I "
                           "copy all localized files to the proper directories?",
                           false)) {
        return;
    }
    // The batch file runs on its own and tells nothing back; the copy is marked as done only
    // once it was there and could be started, so that a copy that never ran is offered again.
    const std::string batch = platform::joinPath(platform::currentDirectory(), "RunMe.bat");
    if (!platform::fileExists(localizedFilesBatch)) {
        addLog("    Error: Localized files not copied, batch file not found : " + batch);
        dialogs().inform("Nothing was copied: the game folder holds no RunMe.bat.\r" + batch +
                         "\r\rThe localized files are marked as copied once it has run.");
        return;
    }
    const bool opened = env_.shell != nullptr &&
                        env_.shell->open({std::string(localizedFilesBatch),
                                          platform::currentDirectory(), launcherProgram()});
    if (!opened) {
        addLog("    Error: Localized files not copied, batch file could not be run : " + batch);
        dialogs().inform("Nothing was copied: RunMe.bat could not be run.\r" + batch +
                         "\r\rNo program to run it was found. Install Wine, or name the "
                         "program that runs Windows programs in\r" +
                         files_.configFileName + "\runder [Main] as Launcher=<its path>.");
        return;
    }
    cb4EuroFiles.setChecked(true);
}
