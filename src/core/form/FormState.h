#pragma once

#include "core/controls/Action.h"
#include "core/form/PaneFiles.h"
#include "platform/Process.h"

#include <QMetaObject>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// What the form keeps between its operations: its flags, what it last did and what it
/// knows of the files its panes show. Only the form reads and writes it.
struct FormState {
    bool gameFound_ = false;
    bool configChanged_ = false;
    std::string checkedGameDirectory_;
    std::vector<Action*> actions_;
    /// The tabled files of each folder's last scan, by the folder's full path.
    std::map<std::string, std::size_t> scanCounts_;
    QMetaObject::Connection euroClick_;
    /// What the status bar says after a save, while nothing has changed since.
    std::string savedStatus_;
    /// The last hint SetStatusText showed that was not empty, and the status bar's text it
    /// made last: any other text there is an operation's result.
    std::string shownHint_;
    std::string hintStatus_;
    bool quitRequested_ = false;
    bool foundGamesSearched_ = false;
    bool repairOffered_ = false;
    /// Started without a configuration file: the player is guided to the game's folder.
    bool firstStart_ = false;
    /// Why the last RunAndWait started nothing.
    platform::Process::Failure startFailure_ = platform::Process::Failure::None;
    std::string lastReportPath_;
    DiskCopy buildSettingsOnDisk_;
    DiskCopy engineIniOnDisk_;
    SettingsAsRead settingsAsRead_;
    DiskCopy locationsOnDisk_;
    DiskCopy hashesOnDisk_;
    bool foundGamesSearching_ = false;
    std::string foundGamesStoppedEarly_;
    /// The games found are offered when the search ends if the player is still on this page.
    std::optional<int> offerFoundGamesFrom_;
};
