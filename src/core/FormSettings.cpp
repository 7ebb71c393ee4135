/*
 * Moves settings between two game files, their text panes and the form's boxes. Reading shows each
 * file in its pane and sets the boxes from the lines it recognises. Saving goes the other way: the
 * pane's text is written first, the box values are then applied to the lines of that file, and the
 * pane is loaded again from the result. Saving is refused unless the current directory is the one
 * last checked.
 */
#include "core/FileSet.h"
#include "core/TMainForm.h"
#include "game/GameDirectoryCheck.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "settings/BuildSettingsLines.h"
#include "settings/TraceSwitch.h"
#include "util/LineList.h"

namespace {

constexpr std::string_view copyMarkerFile = "euro.!";

} // namespace

void TMainForm::ReadBuildSettings() {
    // Read before anything is set, so that a header that cannot be read changes nothing.
    const std::string header = platform::readFile(game::BuildSettingsHeader);
    m4BuildSettings.setText(header);
    for (const std::string_view line : SplitLines(header)) {
        for (const settings::SettingValue& value : settings::ReadHeaderLine(line)) {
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
    }
    // The marker file can only turn the box on; without it the value read from the header stays.
    if (platform::fileExists(copyMarkerFile)) {
        cb4EuroFiles.setChecked(true);
    }
    const std::string ini = platform::readFile(game::EngineIni);
    m4EngineIni.setText(ini);
    // Each trace line sets the box anew, so with several of them the last one decides.
    for (const std::string_view line : SplitLines(ini)) {
        if (settings::IsTraceLine(line)) {
            cb4Debug.setChecked(settings::TraceWanted(line));
        }
    }
}

void TMainForm::a4ReadSettingExecute() {
    // A box flipped by the read is no choice of the user's: it must not offer the copy.
    detachEuroClick();
    // The destructor attaches the click handler again even when the read throws; otherwise one
    // failed read would leave the box without it.
    struct Reattach {
        TMainForm* form;
        ~Reattach() { form->attachEuroClick(); }
    } reattach{this};
    ReadBuildSettings();
}

bool TMainForm::InCheckedGameDirectory() const {
    // An empty path means that no directory is accepted, whatever the current one is.
    if (CheckedGameDirectory.empty()) {
        return false;
    }
    const std::string current = platform::currentDirectory();
    if (caseSensitiveFileSystem()) {
        return current == CheckedGameDirectory;
    }
    return platform::compareText(current, CheckedGameDirectory) == 0;
}

void TMainForm::a4SaveSettingsExecute() {
    if (!InCheckedGameDirectory()) {
        addLog("    Error: Settings not saved, the current directory is not a checked Zorv "
               "directory :");
        addLog("    " + platform::currentDirectory());
        dialogs().inform("The settings were not saved."
                         "\r"
                         "The last check of the Zorv directory failed. Please select the Zorv "
                         "directory.");
        return;
    }
    // The values are matched by position: several neighbours are plain strings, so swapping two of
    // them would still compile but save them under the wrong settings.
    const settings::SettingValues values{
        cb4changeStartlocation.checked(),
        cb4EuroFiles.checked(),
        cb4Euro.checked(),
        e4StartLocation.text(),
        e4StartHarbour.text(),
        e4Firstname.text(),
        e4Lastname.text(),
        e4StartGold.text(),
    };
    const std::string_view header = game::BuildSettingsHeader;
    // Saving the pane first keeps what was typed there; the box values then go on top and win
    // where both set the same thing.
    m4BuildSettings.saveToFile(header);
    {
        const std::string written = platform::readFile(header);
        platform::writeFile(header,
                            JoinLines(settings::ApplySettings(SplitLines(written), values)));
    }
    m4BuildSettings.loadFromFile(header);

    const std::string_view ini = game::EngineIni;
    m4EngineIni.saveToFile(ini);
    {
        const std::string written = platform::readFile(ini);
        platform::writeFile(
            ini, JoinLines(settings::ApplyTraceSwitch(SplitLines(written), cb4Debug.checked())));
    }
    m4EngineIni.loadFromFile(ini);
    // Reached only when both files are written and loaded again; an exception before this leaves
    // the flag as it was.
    ConfigChanged = false;
}

// Copying the localized files is offered here once that feature exists.
void TMainForm::cb4EuroClick() {}
