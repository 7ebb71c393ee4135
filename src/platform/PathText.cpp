/*
 * Cuts and joins path text by looking for its last separator. Functions that return a view point
 * into the caller's text, which must outlive the result; the others return a string of their own.
 */
#include "platform/PathText.h"

namespace platform {

bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string_view withoutTrailingSeparators(std::string_view path) {
    while (!path.empty() && isPathSeparator(path.back())) {
        path.remove_suffix(1);
    }
    return path;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !isPathSeparator(path.back())) {
        path += '\\';
    }
    path += name;
    return path;
}

// A colon doesn't count here: "C:\x" gives "C:", but "C:x" comes back whole, where directoryPart
// gives "C:".
std::string_view folderOf(std::string_view path) {
    const auto separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(0, separator);
}

std::string directoryPart(std::string_view path) {
    const auto pos = path.find_last_of("\\/:");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string fileNamePart(std::string_view path) {
    const auto pos = path.find_last_of("\\/:");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string changeExtension(std::string_view path, std::string_view extension) {
    const auto nameStart = path.find_last_of("\\/:");
    const auto dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder: "a.b\c" with ".txt" becomes
    // "a.b\c.txt". The extension brings its own dot.
    const bool dotInName =
        dot != std::string_view::npos && (nameStart == std::string_view::npos || dot > nameStart);
    std::string result(dotInName ? path.substr(0, dot) : path);
    result += extension;
    return result;
}

} // namespace platform
