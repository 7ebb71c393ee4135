#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

namespace platform {
struct UserFolders;
}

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

/// The file set where the tool keeps it, and where a first start there takes the examples
/// from.
struct PlacedFileSet {
    FileSet files;
    /// The folder of the example documentation and location list that a first start in
    /// the user's folders copies; "" for files beside the executable.
    std::string examplesDirectory;
};

/// Derives the file set beside the executable from its full path in the tool's form. The
/// names (all but the log file's) are lower-cased; with caseSensitivePaths only their file
/// name part is, since a lower-cased directory would name another directory there.
FileSet deriveFileSet(std::string_view executablePath, bool caseSensitivePaths);

/// The same names in the user's folders: the log file in the state folder, the others in
/// the configuration folder.
FileSet deriveFileSet(std::string_view executablePath, bool caseSensitivePaths,
                      const platform::UserFolders& folders);

/// Where the tool keeps its files. Beside its executable when a configuration file is there,
/// when the system has no user folders for programs (Windows), or when the executable is a
/// copy in a folder the user may write. In the user's folders when the executable is
/// installed (in a "bin" folder with "../share/<program>/" beside it, where the package puts
/// the examples) or its folder is not the user's to write; the examples are then taken
/// from that share folder, or from beside the executable when it has none.
PlacedFileSet locateFileSet(std::string_view executablePath, bool caseSensitivePaths);

/// For files in the user's folders: creates the folders and, at the first start there (no
/// configuration file yet), copies the example documentation and location list that are
/// missing. A copy that fails leaves the file missing, which start-up reports as usual.
void prepareFileSet(const PlacedFileSet& placed);

/// True where the file system tells names apart by letter case.
inline bool caseSensitiveFileSystem() {
    return !platform::namesIgnoreLetterCase();
}
