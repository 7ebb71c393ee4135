#include "util/_4files.h"

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::string transferError(std::string_view source, std::string_view destination,
                          std::string_view cause) {
    const std::string gap = "\r\n\r\n";
    return "Fehler beim Kopieren der Datei" + gap + std::string(source) + gap + "nach " + gap +
           std::string(destination) + gap + "Systemfehlermeldung: " + gap + std::string(cause);
}

bool sameFile(std::string_view a, std::string_view b) {
#ifdef _WIN32
    return platform::lowerCase(a) == platform::lowerCase(b);
#else
    struct stat sa {};
    struct stat sb {};
    return ::stat(platform::toNative(a).c_str(), &sa) == 0 &&
           ::stat(platform::toNative(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
#endif
}

} // namespace

platform::DateTime GetFileDate(std::string_view path) {
    const auto entry = platform::findEntry(path);
    return entry ? platform::localFileTime(entry->modified) : platform::DateTime{};
}

void FileCopy(std::string_view source, std::string_view destination) {
    if (!platform::fileExists(source)) {
        return;
    }
    // The source is held open against writers while it is copied; a copy onto itself
    // therefore cannot create its destination.
    if (sameFile(source, destination) || platform::isReadOnly(destination) ||
        platform::directoryExists(destination)) {
        throw platform::Error("Cannot create file " + std::string(destination));
    }
    std::string bytes;
    try {
        bytes = platform::readFile(source);
    } catch (const platform::Error&) {
        if (!platform::fileExists(source)) {
            throw;
        }
        throw platform::Error(transferError(source, destination, "Stream read error"));
    }
    try {
        platform::writeFile(destination, bytes);
    } catch (const platform::Error& e) {
        const std::string message = e.what();
        if (message.starts_with("Cannot create file")) {
            throw platform::Error("Cannot create file " + std::string(destination));
        }
        throw platform::Error(transferError(source, destination, message));
    }
}
