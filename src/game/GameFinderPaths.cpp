/*
 * Takes paths apart and compares them as text; only realPath() follows them on disk. Root, parent
 * and absoluteness rest on the length of a path's root, which is measured by backslashes, so a
 * path goes through normal() first. realPath() returns the system's own form, and isInside()
 * accepts either separator.
 */
#include "game/GameFinderPaths.h"

#include "platform/Paths.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace game::detail {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// How much of a path (in normal form) is its root: "\", "C:\" or "\\server\share"; 0 for a
// path that has none.
std::size_t rootLength(std::string_view path) {
    // In "\\server\share\x" the separators after the two names are at 8 and 14, so the root is 14
    // long; a lone "\\server" is root to its end.
    if (path.starts_with("\\\\")) {
        const std::size_t server = path.find('\\', 2);
        if (server == std::string_view::npos) {
            return path.size();
        }
        const std::size_t share = path.find('\\', server + 1);
        return share == std::string_view::npos ? path.size() : share;
    }
    if (path.starts_with('\\')) {
        return 1;
    }
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
        return 3;
    }
    return 0;
}

} // namespace

std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    path += name;
    return path;
}

std::string withoutFinalSeparator(std::string path) {
    // "C:\" has size 3 and keeps its separator, since "C:" alone has no root; "\" is kept by the
    // size test.
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

bool isAbsolutePath(std::string_view path) {
    const std::string text = normal(path);
    const std::size_t root = rootLength(text);
    if (platform::filesFormOneTree()) {
        return root > 0;
    }
    // "\name" is on the current drive, and "\\server" names no share yet.
    return root == 3 || (root > 2 && text.find('\\', 2) < root);
}

std::string normal(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    return withoutFinalSeparator(std::move(text));
}

bool isRoot(std::string_view path) {
    return !path.empty() && rootLength(path) == path.size();
}

std::string parentOf(std::string_view path) {
    const std::size_t last = path.find_last_of('\\');
    if (last == std::string_view::npos) {
        return {};
    }
    const std::size_t root = rootLength(path);
    // "C:\Games" has its last separator at 2 but a root of 3, so its parent is "C:\" and not "C:".
    return std::string(path.substr(0, std::max(last, root)));
}

std::string nameOf(std::string_view path) {
    // Without a separator, npos + 1 wraps to 0 and the whole text is the name.
    return std::string(path.substr(path.find_last_of('\\') + 1));
}

std::optional<std::string> realPath(const std::string& path) {
    // canonical() reports through the error code, but the conversions around it may still throw.
    try {
        std::error_code error;
        const auto real =
            std::filesystem::canonical(std::filesystem::path(platform::toNative(path)), error);
        if (error) {
            return std::nullopt;
        }
        return real.string();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool isInside(std::string_view path, std::string_view folder) {
    if (!path.starts_with(folder)) {
        return false;
    }
    // The folder must not be empty, as back() needs a character. "\games2" begins with "\games"
    // but is not inside it, because the next character is no separator.
    return path.size() == folder.size() || isSeparator(folder.back()) ||
           isSeparator(path[folder.size()]);
}

} // namespace game::detail
