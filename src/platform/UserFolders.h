#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the user may keep files. Paths are in the tool's form (see Paths.h).
namespace platform {

/// The folders in which a program installed for every user keeps each user's own files,
/// each ending in a separator.
struct UserFolders {
    /// The configuration and the files the user edits: "$XDG_CONFIG_HOME/<program>/",
    /// by default "~/.config/<program>/".
    std::string config;
    /// What the program writes as it runs, its protocol: "$XDG_STATE_HOME/<program>/",
    /// by default "~/.local/state/<program>/".
    std::string state;
};

/// The user's folders for the named program; nothing where a program keeps its files beside
/// itself (Windows) or where no home folder is known. A variable that is empty or not an
/// absolute path counts as not set.
std::optional<UserFolders> userFolders(std::string_view program);

/// The user's home folder as the system spells it (the profile folder on Windows), without
/// a trailing separator; "" when none is known.
std::string homeFolder();

/// True when the user may create files in the folder. A folder without any write
/// permission bit counts as not writable, for root as well, as a file without one counts
/// as read-only.
bool folderWritable(std::string_view folder);

/// The folder that keeps a file from being created at the path because the user may not
/// write there: the nearest existing folder above the path, as a full path without a
/// trailing separator; "" when that folder is writable.
std::string unwritableFolderAbove(std::string_view path);

/// What the user does about a folder they may not write in, as a sentence that names it.
/// On Linux a folder in the user's own home says what keeps the user out (its owner, its
/// permissions) and the command that mends it: never to run the tool as root there, which
/// would leave files in the home that the user may not write either.
std::string writeRightsAdvice(std::string_view folder);

/// Where a file cannot be made because an entry on its path is a file, not a folder: a
/// paragraph that names that file (and the variable that named it, such as XDG_STATE_HOME)
/// and what to do; "" otherwise.
std::string notAFolderAdvice(std::string_view path);

} // namespace platform
