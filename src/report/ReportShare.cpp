/*
 * Prepares a report for passing on. renderShared parses the text and hands it to the writer of the
 * chosen format, or to a plain writer when it is no error report. The helpers in share count,
 * shorten and label log lines. Separately, homeFoldersOf builds the spellings of a home folder
 * that hideHomeFolders replaces in a text.
 */
#include "report/ReportShare.h"

#include "platform/CodePage.h"
#include "report/ShareWriters.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace report {

namespace share {

// The parts point into the document, which has to outlive them.
std::array<LogPart, 3> logsOf(const ReportDocument& document) {
    return {LogPart{"Error.log", &document.errorLog}, LogPart{"Compile.log", &document.compileLog},
            LogPart{"System.log", &document.systemLog}};
}

// Both "a\r\nb" and "a\r\nb\r\n" have 2 lines: the count starts at 1 for the first line and grows
// with each line end.
std::size_t lineCount(std::string_view log) {
    if (log.empty()) {
        return 0;
    }
    std::size_t count = 1;
    for (std::size_t at = log.find("\r\n"); at != std::string_view::npos;
         at = log.find("\r\n", at + 2)) {
        ++count;
    }
    // A line end at the very end opens no further line.
    return log.ends_with("\r\n") ? count - 1 : count;
}

// The last `keep` lines of a log, and how many lines came before them.
std::pair<std::string_view, std::size_t> tailOf(std::string_view log, std::size_t keep) {
    const std::size_t total = lineCount(log);
    if (total <= keep) {
        return {log, 0};
    }
    // With 5 lines and keep 2, skip is 3: the loop moves past three line ends and the view starts
    // at the fourth line.
    std::size_t skip = total - keep;
    std::size_t at = 0;
    while (skip > 0) {
        at = log.find("\r\n", at) + 2;
        --skip;
    }
    return {log.substr(at), total - keep};
}

// For total 500 and cut 300: "last 200 of 500 lines; the first 300 are left out". Nothing cut
// gives an empty note.
std::string cutNote(std::size_t total, std::size_t cut) {
    if (cut == 0) {
        return {};
    }
    return "last " + std::to_string(total - cut) + " of " + std::to_string(total) +
           " lines; the first " + std::to_string(cut) + " are left out";
}

// Changes ASCII letters alone, whatever the locale; bytes of other characters stay as they are.
std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}
} // namespace share

namespace {

using namespace share;

// Home folders -----------------------------------------------------------------------

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A character that can belong to a file name: letters and digits of any script, and the
// punctuation names commonly hold.
bool isNameCharacter(char c) {
    // Where char is signed, bytes from 0x80 up are negative; the cast makes the comparison below
    // work for them.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || std::string_view("_-.~$").find(c) != std::string_view::npos;
}

bool sameText(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? platform::compareText(a, b) == 0 : a == b;
}

} // namespace

// The names are matched exactly, in lower case; for an unknown one format keeps its value.
bool shareFormatNamed(std::string_view name, ShareFormat& format) {
    if (name == "text") {
        format = ShareFormat::Text;
    } else if (name == "markdown") {
        format = ShareFormat::Markdown;
    } else if (name == "bbcode") {
        format = ShareFormat::BBCode;
    } else if (name == "html") {
        format = ShareFormat::Html;
    } else {
        return false;
    }
    return true;
}

std::string renderShared(std::string_view reportText, const ShareHeading& heading,
                         ShareFormat format, std::size_t logLines) {
    // Text goes out unchanged, before any parsing, so heading and logLines have no effect on it.
    if (format == ShareFormat::Text) {
        return std::string(reportText);
    }
    const ReportDocument document = parseReport(reportText);
    if (!document.isErrorReport) {
        switch (format) {
        case ShareFormat::Markdown:
            return markdownPlain(reportText, heading);
        case ShareFormat::BBCode:
            return bbcodePlain(reportText, heading);
        case ShareFormat::Html:
        case ShareFormat::Text:
            break;
        }
        return htmlPlain(reportText, heading);
    }
    switch (format) {
    case ShareFormat::Markdown:
        return markdown(document, heading, logLines);
    case ShareFormat::BBCode:
        return bbcode(document, heading, logLines);
    case ShareFormat::Html:
    case ShareFormat::Text:
        break;
    }
    // The HTML page is not given logLines; that limit reaches the Markdown and BBCode writers.
    return htmlPage(document, heading);
}

std::string hideHomeFolders(std::string_view text, std::span<const HomeFolder> homes) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const bool pathMayStart = at == 0 || (!isNameCharacter(text[at - 1]) &&
                                              !isSeparator(text[at - 1]) && text[at - 1] != ':');
        const HomeFolder* match = nullptr;
        if (pathMayStart) {
            for (const HomeFolder& home : homes) {
                const std::string_view path = home.path;
                // An empty path would match everywhere and advance by 0, so the outer loop would
                // not end.
                if (path.empty() || text.size() - at < path.size() ||
                    !sameText(text.substr(at, path.size()), path, home.ignoreCase)) {
                    continue;
                }
                const std::size_t end = at + path.size();
                // The folder name has to end here: "/home/user" matches in "/home/user/x" but not
                // in "/home/username".
                if (end == text.size() || isSeparator(text[end]) || !isNameCharacter(text[end])) {
                    // The longest form wins: "Z:\home\bob" before "\home\bob".
                    if (match == nullptr || path.size() > match->path.size()) {
                        match = &home;
                    }
                }
            }
        }
        if (match != nullptr) {
            out += match->replacement;
            at += match->path.size();
        } else {
            out += text[at];
            ++at;
        }
    }
    return out;
}

std::vector<HomeFolder> homeFoldersOf(std::string_view nativeHome) {
    // A drive letter or a leading double backslash (a network path) marks a Windows home.
    const bool windows =
        (nativeHome.size() >= 2 && nativeHome[1] == ':') || nativeHome.starts_with("\\\\");
    std::string home(nativeHome);
    // Trailing separators go, because hideHomeFolders expects the path to end at the folder's
    // name; at least one character is kept.
    while (home.size() > 1 && isSeparator(home.back())) {
        home.pop_back();
    }
    // A bare root would match the start of unrelated paths, so it yields no folders.
    if (home.empty() || home == "/" || home == "\\") {
        return {};
    }
    std::string backslashed = home;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    std::string slashed = home;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (windows) {
        return {{backslashed, "%USERPROFILE%", true}, {slashed, "%USERPROFILE%", true}};
    }
    // Outside Windows the case counts, except in the Z: form, the drive under which Wine usually
    // shows the root folder.
    return {{slashed, "~", false}, {backslashed, "~", false}, {"Z:" + backslashed, "~", true}};
}

} // namespace report
