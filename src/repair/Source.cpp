/*
 * Turns a path into an open source of build files and supplies the name rules and default
 * behaviour that sources share. openSource tells a folder from an archive and raises SourceError
 * for anything else; programRoot then scans the opened source's names for the prefix before its
 * "program" tree. Names pass through two forms: refusedNameReason judges the raw "/"-separated
 * one, toolNameOf produces the "\"-separated one. The order matters, since a nested name already
 * converted would be refused for its backslashes.
 */
#include "repair/Source.h"

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/SourceKinds.h"

#include <set>
#include <string>

namespace repair {

namespace {

std::string_view firstComponent(std::string_view name) {
    const std::size_t at = name.find('\\');
    return at == std::string_view::npos ? name : name.substr(0, at);
}

// The code points of UTF-8 text, or nothing when it is none.
// The code points of a name that is valid UTF-8; false for any other. Overlong forms are
// not valid: read leniently, "\xC0\xAF" would be a "/" that no check of the raw name saw.
bool decodeUtf8(std::string_view text, std::u32string& out) {
    // Cleared first so that a reused buffer holds only this text; after a false return it still
    // holds the code points decoded before the bad sequence.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = platform::utf8Sequence(text.substr(i), cp);
        if (length == 0) {
            return false;
        }
        out.push_back(cp);
        i += length;
    }
    return true;
}

} // namespace

// Collects what readChunks hands on. When that returns false, the chunks that came before the
// refusal stay in bytes, so the result counts only on true.
bool FileBytes::read(std::string& bytes, std::string& refusal) {
    bytes.clear();
    return readChunks(
        [&bytes](const unsigned char* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
        },
        refusal);
}

std::string toolNameOf(std::string_view utf8Name) {
    std::u32string points;
    std::string tool;
    if (!decodeUtf8(utf8Name, points)) {
        // Bytes that are not valid UTF-8 are kept as they stand, without any code page conversion.
        tool.assign(utf8Name);
    } else {
        tool.reserve(points.size());
        for (const char32_t cp : points) {
            // Each code point becomes one byte. Those above 0xffff are caught before the cast to
            // char16_t, which would cut U+1F600 down to 0xF600 and look up an unrelated character.
            tool += cp < 0x80     ? static_cast<char>(cp)
                    : cp > 0xffff ? '?'
                                  : platform::byteOf(static_cast<char16_t>(cp));
        }
    }
    std::replace(tool.begin(), tool.end(), '/', '\\');
    return tool;
}

std::string refusedNameReason(std::string_view name) {
    if (name.empty()) {
        return "an empty name";
    }
    // Tested before the single "/" and the backslash, so that "//host" and "\\host" both get this
    // more exact reason.
    if (name.size() >= 2 && (name[0] == '\\' || name[0] == '/') &&
        (name[1] == '\\' || name[1] == '/')) {
        return "a network (UNC) name";
    }
    if (name[0] == '/') {
        return "an absolute path";
    }
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return "a drive letter";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "its name holds a backslash, which the tool's paths take for a separator";
    }
    if (name.find(':') != std::string_view::npos) {
        return "its name holds a colon, which names a drive or a stream";
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return "its name holds a line break";
    }
    // Compares whole components, so "a/../b" is refused while "a..b" and "..." pass. For "a/b"
    // begin goes 0, 2, 4 and ends the loop past the size of 3.
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find('/', begin);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(begin, end - begin) == "..") {
            return "it leads out of its folder (..)";
        }
        begin = end + 1;
    }
    return {};
}

std::unique_ptr<Source> openSource(std::string_view path) {
    const std::string folder(platform::withoutTrailingSeparators(path));
    // A path made of separators alone may strip to nothing; the path as given is tested then.
    if (platform::directoryExists(folder.empty() ? std::string_view(path) : folder)) {
        return detail::openFolderSource(folder);
    }
    if (!platform::entryExists(path)) {
        throw SourceError("the source is missing: " + std::string(path));
    }
    if (!isArchive(path)) {
        throw SourceError("the source is not a readable archive: " + std::string(path));
    }
    return detail::openArchiveSource(platform::toNative(path));
}

std::string programRoot(Source& source) {
    constexpr std::string_view program = "program";
    bool atTop = false;
    // Top folders, by their lower case, with the spelling of the first name that has each.
    std::set<std::string> tops;
    std::string onlyTop;
    bool programBelowTop = false;
    source.listNames([&](std::string_view name) {
        const std::string_view top = firstComponent(name);
        const bool isFolder = top.size() < name.size();
        if (platform::compareText(top, program) == 0) {
            atTop = true;
            return;
        }
        // Such names do not count as top folders, so a "readme.txt" beside "Build\program" does
        // not make the source ambiguous.
        if (!isFolder && name.find('\\') == std::string_view::npos) {
            return; // a file at the top, or a folder entry of its own
        }
        // Only the first insertion leaves the set at size 1, so onlyTop keeps that spelling;
        // "BUILD\x" after "Build\y" adds nothing.
        if (tops.insert(platform::lowerCase(top)).second && tops.size() == 1) {
            onlyTop.assign(top);
        }
        const std::string_view rest = name.substr(top.size() + 1);
        if (platform::compareText(firstComponent(rest), program) == 0) {
            programBelowTop = true;
        }
    });
    // A "program" at the top wins however many other top folders there are.
    if (atTop) {
        return {};
    }
    if (tops.size() > 1) {
        throw SourceError("the source holds more than one top folder and no program folder at "
                          "its top");
    }
    if (tops.size() == 1 && programBelowTop) {
        return onlyTop + "\\";
    }
    throw SourceError("the source holds no program folder");
}

} // namespace repair
