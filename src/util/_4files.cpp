/*
 * Looks up a file's date and copies files, with failed copies reported as exceptions. FileCopy
 * checks both paths, reads the whole source into memory and then saves it through the given
 * SafeSave, turning each failed result into a message. GetFileDate stands apart and shares no
 * state with it.
 */
#include "util/_4files.h"

#include "platform/DirectoryListing.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <string>

namespace {

// Puts the paths and the cause on lines of their own, so a line-wise lookup such as messageText
// can translate the fixed lines. The blanks after "nach" and "Systemfehlermeldung:" are part of
// the lines looked up.
std::string transferError(std::string_view source, std::string_view destination,
                          std::string_view cause) {
    const std::string gap = "\r\n\r\n";
    return "Fehler beim Kopieren der Datei" + gap + std::string(source) + gap + "nach " + gap +
           std::string(destination) + gap + "Systemfehlermeldung: " + gap + std::string(cause);
}

} // namespace

platform::DateTime GetFileDate(std::string_view path) {
    const auto entry = platform::findEntry(path);
    return entry ? platform::localFileTime(entry->modified) : platform::DateTime{};
}

void FileCopy(std::string_view source, std::string_view destination,
              const platform::SafeSave& saves) {
    if (!platform::fileExists(source)) {
        return;
    }
    // The source is held open against writers while it is copied; a copy onto itself
    // therefore cannot create its destination.
    if (platform::sameFile(source, destination) || platform::isReadOnly(destination) ||
        platform::directoryExists(destination)) {
        throw platform::Error(platform::cannotCreateText(destination));
    }
    std::string bytes;
    switch (platform::readWholeFile(source, bytes)) {
    case platform::ReadResult::Read:
        break;
    case platform::ReadResult::CannotOpen:
    case platform::ReadResult::NotRegular:
        // There, but not to be opened (no permission, gone in the meantime, no file).
        throw platform::Error("Cannot open file " + std::string(source));
    case platform::ReadResult::CannotRead:
        throw platform::Error(transferError(source, destination, "Stream read error"));
    }
    // Writing starts after the source has been read completely, so a read error leaves the
    // destination untouched.
    const platform::WriteResult result = saves.write(destination, bytes);
    switch (result) {
    case platform::WriteResult::Written:
        return;
    case platform::WriteResult::CannotCreate:
        throw platform::Error(platform::cannotCreateText(destination));
    case platform::WriteResult::Refused:
    case platform::WriteResult::Unreadable:
    case platform::WriteResult::NoBackup:
        throw platform::Error(platform::refusalText(result, destination));
    // Leaves the switch for the throw below, which names both files; the other cases have returned
    // or thrown by then.
    case platform::WriteResult::CannotWrite:
        break;
    }
    throw platform::Error(transferError(source, destination, "Stream write error"));
}
