/*
 * Decides where the tool's own files live and what they are called. locateFileSet picks between
 * the executable's folder and the user's folders, the deriveFileSet overloads turn the picked
 * folders into names, and prepareFileSet makes the user's folders ready before the files are used.
 * The choice travels in examplesDirectory: when it is empty, prepareFileSet touches nothing.
 */
#include "util/FileSet.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "util/_4str32.h"

namespace {

std::string lowered(const std::string& directory, const std::string& name, bool caseSensitive) {
    return caseSensitive ? directory + platform::lowerCase(name)
                         : platform::lowerCase(directory + name);
}

// NormalizePath ends each directory with a separator, so names are appended directly. With
// case-sensitive paths "\opt\Tool\Quorrel.exe" gives "\opt\Tool\quorrel.ini" but
// "\opt\Tool\Quorrel.log"; otherwise the first becomes "\opt\tool\quorrel.ini".
FileSet namesIn(const std::string& directory, const std::string& logDirectory,
                std::string_view executablePath, bool caseSensitivePaths) {
    const std::string name = platform::fileNamePart(executablePath);
    FileSet files;
    files.configDirectory = directory;
    const auto derived = [&](std::string_view extension) {
        return lowered(files.configDirectory, platform::changeExtension(name, extension),
                       caseSensitivePaths);
    };
    files.configFileName = derived(".ini");
    files.documentationFileName = derived(".txt");
    files.hashFileName = derived(".crc");
    files.locationFileName = derived(".loc");
    files.logFileName = logDirectory + platform::changeExtension(name, ".log");
    return files;
}

} // namespace

FileSet deriveFileSet(std::string_view executablePath, bool caseSensitivePaths) {
    const std::string directory = NormalizePath(platform::directoryPart(executablePath), "\\");
    return namesIn(directory, directory, executablePath, caseSensitivePaths);
}

FileSet deriveFileSet(std::string_view executablePath, bool caseSensitivePaths,
                      const platform::UserFolders& folders) {
    return namesIn(NormalizePath(folders.config, "\\"), NormalizePath(folders.state, "\\"),
                   executablePath, caseSensitivePaths);
}

PlacedFileSet locateFileSet(std::string_view executablePath, bool caseSensitivePaths) {
    const FileSet beside = deriveFileSet(executablePath, caseSensitivePaths);
    if (platform::fileExists(beside.configFileName)) {
        return {beside, {}};
    }
    // The program's own name names its folders: "quorrel" for /usr/bin/quorrel.
    const std::string program =
        platform::lowerCase(platform::changeExtension(platform::fileNamePart(executablePath), ""));
    const auto folders = platform::userFolders(program);
    if (!folders || beside.configDirectory.empty()) {
        return {beside, {}};
    }
    const std::string_view binary = platform::withoutTrailingSeparators(beside.configDirectory);
    const std::string shared =
        platform::joinPath(platform::folderOf(binary), "share\\" + program + "\\");
    const bool installed =
        platform::fileNamePart(binary) == "bin" && platform::directoryExists(shared);
    // An installed program goes to the user's folders even when its own folder is writable, as it
    // is for root; a loose copy does so when it cannot write beside itself.
    if (!installed && platform::folderWritable(beside.configDirectory)) {
        return {beside, {}};
    }
    return {deriveFileSet(executablePath, caseSensitivePaths, *folders),
            installed ? shared : beside.configDirectory};
}

void prepareFileSet(const PlacedFileSet& placed) {
    if (placed.examplesDirectory.empty()) {
        return;
    }
    const FileSet& files = placed.files;
    platform::createDirectories(files.configDirectory);
    platform::createDirectories(platform::directoryPart(files.logFileName));
    // The configuration file marks the first start as done: once it exists, an example that the
    // user has deleted is not copied back.
    if (platform::entryExists(files.configFileName)) {
        return;
    }
    for (const std::string* target : {&files.documentationFileName, &files.locationFileName}) {
        std::string bytes;
        // Target names are lower-cased, so on a case-sensitive file system the examples must have
        // lower-case names too. An existing target is kept.
        if (!platform::entryExists(*target) &&
            platform::readWholeFile(placed.examplesDirectory + platform::fileNamePart(*target),
                                    bytes) == platform::ReadResult::Read) {
            platform::writeWholeFile(*target, bytes);
        }
    }
}
