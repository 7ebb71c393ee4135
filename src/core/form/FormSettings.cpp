/*
 * Moves settings between the form's controls and two files, the build settings header and the
 * engine ini, whose raw texts also stand in panes. Each pane has a DiskCopy with the stamp of the
 * bytes last shown and the pane's revision at that time, which tells a change on disk from an edit
 * in the pane. A save checks the directory, then the values, then writes the header and after it
 * the ini; if a file was changed elsewhere, the settings are merged into it. Each file is read
 * back after writing, so that pane and stamp match the disk.
 */
#include "core/form/SettingFields.h"
#include "core/form/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "settings/BuildSettingsLines.h"
#include "settings/TraceSwitch.h"
#include "util/FileSet.h"
#include "util/LineList.h"

#include <algorithm>
#include <optional>

using settingfields::applyFields;
using settingfields::contains;
using settingfields::fieldLabel;
using settingfields::headerSetting;
using settingfields::headerValues;
using settingfields::sameValue;
using settingfields::traceSwitch;
using settingfields::valueOf;

namespace {

// Its presence in the current directory is enough to tick cb4EuroFiles; the content is not read.
constexpr std::string_view copyMarkerFile = "euro.!";
constexpr std::string_view localizedFilesBatch = ".\\RunMe.bat";

/// One line of the refusal for each value that would break the header.
std::string refusalText(const std::vector<settings::Setting>& unsound) {
    // Each field's line begins with its break, so no break trails at the end. StartMoney has its
    // own wording because it must be a number, while the other settings share the rule about
    // characters.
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
    // A line may give no setting or several, and if a setting occurs twice, the later value is the
    // one left in the control.
    for (const std::string_view line : splitLines(header)) {
        for (const settings::SettingValue& value : settings::readHeaderLine(line)) {
            showSetting(value);
        }
    }
    // Runs after the header's values are shown, so the marker file wins over a cleared flag there.
    // A missing marker does not untick the box.
    if (platform::fileExists(copyMarkerFile)) {
        cb4EuroFiles.setChecked(true);
    }
    rememberHeaderAsRead(header);
    const std::string ini = platform::readFile(game::EngineIni);
    showFileInPane(m4EngineIni, engineIniOnDisk_, game::EngineIni, ini);
    // An ini without the switch gives no value, and the box then keeps its state.
    if (const std::optional<bool> trace = traceSwitch(ini)) {
        cb4Debug.setChecked(*trace);
    }
    rememberIniAsRead(ini);
}

// Three settings are switches and use value.flag; the other five use value.text. The start money
// stays text too, so it is shown as it was read, without conversion to a number.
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

// The values are matched to the members of SettingValues by position alone. Two switches or two
// texts in the wrong order would still compile and be saved under each other's setting, so a
// change there needs the same change here.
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

void TMainForm::a4ReadSettingExecute() {
    // A box flipped by the read is no choice of the user's: it must not offer the copy.
    detachEuroClick();
    // The destructor attaches the handler again even when the read throws, for instance because a
    // file cannot be read; otherwise the box would stay without its click handler.
    struct Reattach {
        TMainForm* form;
        ~Reattach() { form->attachEuroClick(); }
    } reattach{this};
    ReadBuildSettings();
}

// An empty checkedGameDirectory_ means that no directory has passed the check, so nothing may be
// saved. Otherwise the current directory must be the same one: on a file system that ignores case,
// C:\Zorv and c:\zorv match, on a case-sensitive one they do not.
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

// The change mark is cleared only after both files are written. A refused save, or one that
// throws, leaves it set, so the changes still count as unsaved.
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
    const std::optional<std::string> headerOnDisk =
        changedSinceRead(buildSettingsOnDisk_, header, [this](std::string_view bytes) {
            return headerValues(bytes) == settingsAsRead_.header;
        });
    // Starts with all the settings the writer knows, which is what an ordinary save writes; only a
    // header changed elsewhere shortens the list.
    std::vector<settings::Setting> fields;
    for (const settings::HeaderSetting& s : settings::writerSettings()) {
        fields.push_back(s.setting);
    }
    if (headerOnDisk) {
        // Drops the settings whose control still has the value shown at the last read. If another
        // window changed the first name and only the last name was changed here, just the last
        // name remains, and the other window's first name survives.
        std::erase_if(fields, [&](settings::Setting s) {
            return sameValue(headerSetting(s), valueOf(s, values),
                             valueOf(s, settingsAsRead_.shown));
        });
    }
    if (refusedAsUnsound(values, fields)) {
        return false;
    }
    // The game (or an editor) may have changed a file since its pane was read: its changes
    // are kept unless the player edited the pane and chooses the pane's text.
    {
        // The base is the text into which the fields are written: the pane's bytes or the newer
        // ones on disk. This call may ask the user, so it comes after the refusal check, and no
        // question is put for a save that is refused anyway.
        const std::string base = saveBase(m4BuildSettings, buildSettingsOnDisk_, header);
        if (headerOnDisk) {
            fields = settingsToMerge(*headerOnDisk, values);
        }
        saves_.writeFile(header, joinLines(applyFields(splitLines(base), values, fields)));
    }
    // Read back rather than taken from memory, so that the stamp describes the bytes now on disk
    // and the next save does not take this one for a change made elsewhere.
    const std::string headerWritten = platform::readFile(header);
    showFileInPane(m4BuildSettings, buildSettingsOnDisk_, header, headerWritten);
    // After a merge the file can hold values from elsewhere that the controls do not show yet.
    if (headerOnDisk) {
        showMergedSettings(headerWritten, fields);
    }
    rememberHeaderAsRead(headerWritten);

    // The header is already on disk here. If writing the ini throws, the status below is not set
    // and the caller leaves the change mark standing.
    writeEngineIni();
    savedStatus_ = "Settings saved: " + platform::shownPath(header) + " and " +
                   platform::shownPath(game::EngineIni) + " in " +
                   platform::shownPath(checkedGameDirectory_);
    StatusBar.setText(savedStatus_);
    return true;
}

bool TMainForm::refusedAsUnsound(const settings::SettingValues& values,
                                 const std::vector<settings::Setting>& fields) {
    // The header is C source that the game compiles: a value that would break it is refused
    // before anything is written.
    std::vector<settings::Setting> unsound =
        settings::unsoundSettings(m4BuildSettings.lines(), values);
    // Only values about to be written can cause a refusal. In a merge, an unsound value that was
    // not changed here is not written and so does not block the save.
    std::erase_if(unsound, [&](settings::Setting s) { return !contains(fields, s); });
    if (!unsound.empty()) {
        std::string names;
        for (const settings::Setting setting : unsound) {
            names += names.empty() ? "" : ", ";
            names += fieldLabel(setting);
        }
        addLog("    Error: Settings not saved, not allowed in BuildSettings.h : " + names);
        dialogs().inform(refusalText(unsound));
        return true;
    }
    return false;
}

// Follows the same course as the header, with the trace switch as the one setting concerned.
void TMainForm::writeEngineIni() {
    const std::string_view ini = game::EngineIni;
    {
        const std::optional<std::string> iniOnDisk =
            changedSinceRead(engineIniOnDisk_, ini, [this](std::string_view bytes) {
                return traceSwitch(bytes) == settingsAsRead_.trace;
            });
        const std::string base = saveBase(m4EngineIni, engineIniOnDisk_, ini);
        // If the ini was not changed elsewhere, the box is always written. Otherwise traceToMerge
        // decides, and on false the base goes to disk without the switch being applied.
        const bool trace = iniOnDisk ? traceToMerge(*iniOnDisk) : true;
        saves_.writeFile(
            ini, trace ? joinLines(settings::applyTraceSwitch(splitLines(base), cb4Debug.checked()))
                       : base);
    }
    const std::string iniWritten = platform::readFile(ini);
    showFileInPane(m4EngineIni, engineIniOnDisk_, ini, iniWritten);
    if (const std::optional<bool> trace = traceSwitch(iniWritten)) {
        cb4Debug.setChecked(*trace);
    }
    rememberIniAsRead(iniWritten);
}

// Returns the file's present bytes if a save must merge, else nothing. The stamp is compared
// first, then the settings themselves. The second test matters after refreshUneditedPane: stamp
// and pane then match the disk while the controls still show older values, and a plain save would
// write those over the newer ones.
std::optional<std::string>
changedSinceRead(const DiskCopy& copy, std::string_view path,
                 const std::function<bool(std::string_view)>& sameSettings) {
    if (std::optional<std::string> onDisk = changedOnDisk(copy, path)) {
        return onDisk;
    }
    // The pane may have taken the file again (after the game) without the Settings page.
    std::string onDisk;
    if (copy.known && platform::readWholeFile(path, onDisk) == platform::ReadResult::Read &&
        !sameSettings(onDisk)) {
        return onDisk;
    }
    return std::nullopt;
}

// A file that was never shown or cannot be read counts as unchanged, so saveBase then falls back
// on the pane's text.
std::optional<std::string> changedOnDisk(const DiskCopy& copy, std::string_view path) {
    std::string onDisk;
    if (!copy.known || platform::readWholeFile(path, onDisk) != platform::ReadResult::Read ||
        platform::stampOf(path, onDisk) == copy.stamp) {
        return std::nullopt;
    }
    return onDisk;
}

void TMainForm::showFileInPane(Pane& pane, DiskCopy& copy, std::string_view path,
                               std::string bytes) {
    // The stamp must be taken before the bytes are moved into the pane, and the revision after
    // setText, so that filling the pane does not count as an edit by the user.
    copy.stamp = platform::stampOf(path, bytes);
    pane.setText(std::move(bytes));
    copy.paneRevision = pane.revision();
    copy.known = true;
}

// Chooses the text a save starts from. With the disk unchanged it is the pane, edits included.
// With the disk changed and the pane untouched, it is the disk's text, without a question. If both
// changed, the user decides, and a No gives up the pane's edits.
std::string TMainForm::saveBase(Pane& pane, DiskCopy& copy, std::string_view path) {
    std::optional<std::string> onDisk = changedOnDisk(copy, path);
    if (!onDisk) {
        return pane.savedBytes();
    }
    const bool edited = pane.revision() != copy.paneRevision;
    if (edited && dialogs().confirm(platform::shownPath(path) +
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

// Takes a changed file into its pane only if the pane has no edits, so none are lost. The setting
// controls are not updated here; changedSinceRead makes up for that at the next save.
void TMainForm::refreshUneditedPane(Pane& pane, DiskCopy& copy, std::string_view path) {
    std::string onDisk;
    if (!copy.known || pane.revision() != copy.paneRevision ||
        platform::readWholeFile(path, onDisk) != platform::ReadResult::Read ||
        platform::stampOf(path, onDisk) == copy.stamp) {
        return;
    }
    addLog("    " + std::string(path) + " changed on disk, read again");
    // The pane then shows what its file holds: nothing to save. While the mark stands, its
    // change notification adds nothing.
    const bool marked = configChanged_;
    configChanged_ = true;
    showFileInPane(pane, copy, path, std::move(onDisk));
    configChanged_ = marked;
}

// Clears the bar only while it still shows the message of an earlier save; a hint that has
// replaced it stays.
void TMainForm::forgetSavedStatus() {
    if (!savedStatus_.empty() && StatusBar.text() == savedStatus_) {
        StatusBar.setText({});
    }
}

// The copy is offered only when the box has been ticked and the files are not yet marked as
// copied; unticking it just marks a change.
void TMainForm::cb4EuroClick() {
    if (!gameFound_) {
        return;
    }
    // Marked before the question, so that the choice counts as a change whatever the answer.
    OnConfigChange();
    // While the game runs its files are left alone; the copy can be chosen afterwards.
    if (cb4Euro.checked() && !cb4EuroFiles.checked() && !session_.holdsGameFiles()) {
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
        dialogs().inform("Nothing was copied: the game folder holds no RunMe.bat.\r" +
                         platform::shownPath(batch) +
                         "\r\rThe localized files are marked as copied once it has run.");
        return;
    }
    // Without a shell the call is skipped and counts as a failed start. The batch path is
    // relative, so the current directory is passed along with it.
    const bool opened = env_.shell != nullptr &&
                        env_.shell->open({std::string(localizedFilesBatch),
                                          platform::currentDirectory(), launcherProgram()});
    if (!opened) {
        addLog("    Error: Localized files not copied, batch file could not be run : " + batch);
        dialogs().inform(
            "Nothing was copied: RunMe.bat could not be run.\r" + platform::shownPath(batch) +
            "\r\rNo program to run it was found. Install Wine, or name the "
            "program that runs Windows programs in\r" +
            platform::shownPath(files_.configFileName) + "\runder [Main] as Launcher=<its path>.");
        return;
    }
    // Reached only when the batch was started. While this box stays ticked, cb4EuroClick does not
    // offer the copy again.
    cb4EuroFiles.setChecked(true);
}
