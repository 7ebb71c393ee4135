// What the form remembers of the files its panes show: the disk's copy of each when the pane
// took it, and the settings as they were read.
#pragma once

#include "platform/Files.h"
#include "settings/BuildSettingsLines.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// A file shown in a pane, as it was when the pane last took it from the disk (or found
/// it missing there), and the pane's revision then: a later revision is an edit made here.
struct DiskCopy {
    platform::FileStamp stamp;
    std::uint64_t paneRevision = 0;
    /// The stamp says what the disk held; false while the file could not be read.
    bool known = false;
};

/// What became of a tool file that was to be written.
enum class ToolFileWrite { Written, Unchanged, ReadAgain };

/// The settings as the Settings page showed them and the files held them when they were
/// last read or saved: a field whose control differs was changed here, a field whose
/// file value differs was changed on disk.
struct SettingsAsRead {
    settings::SettingValues shown;
    /// The last value of each setting the header carries.
    std::map<settings::Setting, settings::SettingValue> header;
    bool traceShown = false;
    /// The trace switch of engine.ini; none when it carries no trace line.
    std::optional<bool> trace;
};

/// The file's bytes when they changed on disk since the pane took them; none otherwise.
std::optional<std::string> changedOnDisk(const DiskCopy& copy, std::string_view path);
/// The same, and also when the file's settings are no longer those the Settings page read
/// (sameSettings tells): a pane that took the file again while the page kept its values.
std::optional<std::string>
changedSinceRead(const DiskCopy& copy, std::string_view path,
                 const std::function<bool(std::string_view)>& sameSettings);
