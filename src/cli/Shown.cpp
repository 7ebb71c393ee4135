#include "cli/Shown.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>

namespace {

// Whether the system's names are UTF-8, and the tool's text converted at its boundary:
// asked of a name in the root folder, where nothing of that name is looked for long.
bool namesAreUtf8() {
    static const bool utf8 = platform::toNative("\\\xE4") == "/\xC3\xA4";
    return utf8;
}

// The length of the valid UTF-8 sequence at the start of the bytes; 0 when there is none.
std::size_t utf8Length(std::string_view bytes) {
    char32_t character = 0;
    return platform::utf8Sequence(bytes, character);
}

void appendHex(std::string& out, unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

} // namespace

std::string escapedText(std::string_view bytes) {
    const bool utf8 = namesAreUtf8();
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 || byte == 0x7F) {
            shown += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : byte == '\t' ? "\\t" : "";
            if (byte != '\n' && byte != '\r' && byte != '\t') {
                appendHex(shown, byte);
            }
            ++i;
            continue;
        }
        if (byte == '\\' && utf8) {
            // No separator here: shown doubled, so that it starts no escape.
            shown += "\\\\";
            ++i;
            continue;
        }
        const std::size_t length = utf8 ? utf8Length(bytes.substr(i)) : 1;
        if (length == 0) {
            appendHex(shown, byte);
            ++i;
            continue;
        }
        shown.append(bytes.substr(i, length));
        i += length;
    }
    return shown;
}

std::string shownText(std::string_view toolText) {
    if (!namesAreUtf8()) {
        return escapedText(toolText);
    }
    // "\" is ASCII, so it is "/" in UTF-8 as well.
    std::string native = platform::utf8Of(toolText);
    std::replace(native.begin(), native.end(), '\\', '/');
    return escapedText(native);
}

std::string unicodeText(std::string_view toolText) {
    return platform::utf8Of(toolText);
}

std::string jsonText(std::string_view shown) {
    return namesAreUtf8() ? std::string(shown) : unicodeText(shown);
}

std::string shownPath(std::string_view toolPath) {
    return escapedText(platform::toNative(toolPath));
}
