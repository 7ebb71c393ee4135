#include "game/GameFinder.h"
#include "game/GameFinderSearch.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <exception>

// Steam's libraries: the installation's own folder and those its libraryfolders.vdf lists,
// each with its installed games (steamapps\common) and, on Linux, Proton's prefixes.
namespace game {

namespace {

// --- libraryfolders.vdf: quoted keys and values, blocks in braces, "//" comments ---------

struct VdfToken {
    enum Kind { Text, Open, Close } kind;
    std::string text;
};

std::optional<std::vector<VdfToken>> vdfTokens(std::string_view text) {
    std::vector<VdfToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            i = i == std::string_view::npos ? text.size() : i;
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? VdfToken::Open : VdfToken::Close, {}});
            ++i;
        } else if (c == '"') {
            std::string value;
            for (++i;; ++i) {
                if (i >= text.size()) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    ++i;
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                    value += text[i] == 'n' ? '\n' : text[i] == 't' ? '\t' : text[i];
                } else {
                    value += text[i];
                }
            }
            tokens.push_back({VdfToken::Text, std::move(value)});
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<std::vector<std::string>> steamLibraryFolders(std::string_view vdfText) {
    const auto tokens = vdfTokens(vdfText);
    if (!tokens || tokens->size() < 3 || (*tokens)[0].kind != VdfToken::Text ||
        platform::lowerCase((*tokens)[0].text) != "libraryfolders" ||
        (*tokens)[1].kind != VdfToken::Open) {
        return std::nullopt;
    }
    std::vector<std::string> folders;
    int depth = 0;
    for (std::size_t i = 1; i < tokens->size(); ++i) {
        const VdfToken& token = (*tokens)[i];
        if (token.kind == VdfToken::Open) {
            ++depth;
            continue;
        }
        if (token.kind == VdfToken::Close) {
            if (--depth < 0) {
                return std::nullopt;
            }
            if (depth == 0 && i + 1 != tokens->size()) {
                return std::nullopt;
            }
            continue;
        }
        // A key: its value follows, a text or a block.
        if (depth == 0 || i + 1 >= tokens->size() || (*tokens)[i + 1].kind == VdfToken::Close) {
            return std::nullopt;
        }
        const VdfToken& value = (*tokens)[i + 1];
        if (value.kind == VdfToken::Open) {
            continue;
        }
        const std::string key = platform::lowerCase(token.text);
        // The old form lists the libraries by number right in the top block; the current one
        // gives each library a block with its "path".
        if ((key == "path" && depth >= 2) || (depth == 1 && allDigits(key))) {
            if (!value.text.empty()) {
                folders.push_back(value.text);
            }
        }
        ++i;
    }
    if (depth != 0) {
        return std::nullopt;
    }
    return folders;
}

namespace detail {

namespace {

// The libraries a libraryfolders.vdf lists, in the tool's form; none when it cannot be read or
// makes no sense. A library named by a relative path is left out: it would be taken against
// whatever the current directory happens to be.
std::vector<std::string> listedLibraries(Search& search, const std::string& vdf) {
    std::string text;
    try {
        text = platform::readFile(vdf);
    } catch (const std::exception& e) {
        search.tell(vdf + ": cannot be read: " + e.what());
        return {};
    }
    const auto folders = steamLibraryFolders(text);
    if (!folders) {
        search.tell(vdf + ": not a list of Steam libraries; skipped");
        return {};
    }
    std::vector<std::string> libraries;
    std::vector<std::string> relative;
    for (const std::string& folder : *folders) {
        std::string library = search.places().windows ? folder : platform::fromNative(folder);
        if (isAbsolutePath(library)) {
            libraries.push_back(std::move(library));
        } else {
            relative.push_back(std::move(library));
        }
    }
    if (relative.size() == 1) {
        search.tell(vdf + ": the library \"" + relative[0] +
                    "\" is named by a relative path; skipped");
    } else if (!relative.empty()) {
        search.tell(vdf + ": " + std::to_string(relative.size()) +
                    " libraries are named by relative paths (the first \"" + relative[0] +
                    "\"); skipped");
    }
    return libraries;
}

} // namespace

void searchSteam(Search& search, const std::string& root) {
    const auto there = search.folder(root);
    if (!there) {
        return;
    }
    std::vector<std::string> libraries{*there};
    for (const char* list : {"steamapps\\libraryfolders.vdf", "config\\libraryfolders.vdf"}) {
        const auto vdf = search.lookUp(joined(*there, list));
        if (vdf && !vdf->directory && search.spend(1)) {
            for (std::string& library : listedLibraries(search, vdf->path)) {
                libraries.push_back(std::move(library));
            }
        }
    }
    for (const std::string& library : libraries) {
        if (!search.firstVisit(library)) {
            continue;
        }
        const std::string apps = joined(library, "steamapps");
        search.below(joined(apps, "common"), 1);
        // Proton's prefixes, one per game.
        if (!search.places().windows) {
            for (const std::string& game : search.subfolders(joined(apps, "compatdata"))) {
                searchWinePrefix(search, joined(game, "pfx"));
            }
        }
    }
}

} // namespace detail

} // namespace game
