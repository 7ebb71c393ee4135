#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

/// The names of the tool's own files, derived from its executable's path.
struct FileSet {
    std::string configDirectory;
    std::string configFileName;
    std::string documentationFileName;
    std::string hashFileName;
    std::string locationFileName;
    /// The protocol file: derived here when the configuration names none (its case is kept).
    std::string logFileName;
};

/// Derives the file set from the executable's full path in the tool's form. The names
/// (all but the log file's) are lower-cased; with caseSensitivePaths only their file name
/// part is, since a lower-cased directory would name another directory there.
FileSet deriveFileSet(std::string_view executablePath, bool caseSensitivePaths);

/// True where the file system tells names apart by letter case.
inline bool caseSensitiveFileSystem() {
    return !platform::namesIgnoreLetterCase();
}
