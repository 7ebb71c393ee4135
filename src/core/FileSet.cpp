#include "core/FileSet.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "util/_4str32.h"

namespace {

// For "C:\Tools\" and "Quorrel.ini" this gives "C:\Tools\quorrel.ini" when case matters and
// "c:\tools\quorrel.ini" when it does not.
std::string lowered(const std::string& directory, const std::string& name, bool caseSensitive) {
    return caseSensitive ? directory + platform::lowerCase(name)
                         : platform::lowerCase(directory + name);
}

} // namespace

FileSet deriveFileSet(std::string_view executablePath, bool caseSensitivePaths) {
    const std::string name = platform::fileNamePart(executablePath);
    FileSet files;
    files.configDirectory = NormalizePath(platform::directoryPart(executablePath), "\\");
    const auto derived = [&](std::string_view extension) {
        return lowered(files.configDirectory, platform::changeExtension(name, extension),
                       caseSensitivePaths);
    };
    files.configFileName = derived(".ini");
    files.documentationFileName = derived(".txt");
    files.hashFileName = derived(".crc");
    files.locationFileName = derived(".loc");
    files.logFileName = files.configDirectory + platform::changeExtension(name, ".log");
    return files;
}
