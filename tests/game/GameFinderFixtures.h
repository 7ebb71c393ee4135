#pragma once

// What the game search's tests share: games made in a temporary folder, a made-up registry,
// the places of a home folder, and such a home as a Linux player has it.

#include "game/GameFinder.h"
#include "support/TempDir.h"

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace finder {

using platform::RegistryRoot;
using platform::RegistryView;

// A game as the check accepts it, with engine.exe dated in the given year.
inline void makeGame(const TempDir& dir, const std::string& folder, int year) {
    dir.write(folder + "/engine.exe", "MZ");
    dir.write(folder + "/engine.ini", "[engine]\r\n");
    dir.write(folder + "/program/BuildSettings.h", "#define X 1\r\n");
    setLocalMtime(dir.native(folder + "/engine.exe"), year, 6, 1, 12, 0, 0);
}

// A registry of keys and values set by the test; names match with letter case ignored, as
// Windows matches them.
class FakeRegistry final : public platform::RegistryReader {
public:
    void set(RegistryRoot root, RegistryView view, const std::string& key, const std::string& name,
             const std::string& value) {
        values_[{root, view, lower(key), lower(name)}] = value;
    }

    std::vector<std::string> subKeys(RegistryRoot root, std::string_view key,
                                     RegistryView view) const override {
        std::vector<std::string> names;
        const std::string prefix = lower(std::string(key)) + "\\";
        for (const auto& [where, value] : values_) {
            const auto& [r, v, k, n] = where;
            if (r == root && v == view && k.starts_with(prefix)) {
                const auto end = k.find('\\', prefix.size());
                const std::string sub =
                    k.substr(prefix.size(), end == std::string::npos ? end : end - prefix.size());
                if (names.empty() || names.back() != sub) {
                    names.push_back(sub);
                }
            }
        }
        return names;
    }

    std::optional<std::string> text(RegistryRoot root, std::string_view key, std::string_view name,
                                    RegistryView view) const override {
        const auto it =
            values_.find({root, view, lower(std::string(key)), lower(std::string(name))});
        return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

private:
    static std::string lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
    std::map<std::tuple<RegistryRoot, RegistryView, std::string, std::string>, std::string> values_;
};

inline game::SearchPlaces linuxPlaces(const TempDir& dir,
                                      std::map<std::string, std::string> env = {}) {
    game::SearchPlaces places;
    places.home = dir.tool("home");
    places.variable = [env](std::string_view name) -> std::optional<std::string> {
        const auto it = env.find(std::string(name));
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    return places;
}

// A path as Steam writes it into libraryfolders.vdf: in quotes, where a backslash escapes the
// next character, so that each backslash of a Windows path is doubled. Written as it stands,
// "C:\users\..." would read as "C:users...".
inline std::string vdfString(const std::string& path) {
    std::string text = "\"";
    for (const char c : path) {
        if (c == '\\' || c == '"') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

inline std::vector<std::string> directories(const std::vector<game::FoundGame>& games) {
    std::vector<std::string> folders;
    for (const auto& g : games) {
        folders.push_back(g.directory);
    }
    return folders;
}

// A home folder as a Linux player has it: a Wine prefix, a Steam with two libraries (and a
// Proton prefix in one of them), a Flatpak Steam and a prefix named by WINEPREFIX.
struct LinuxHome {
    TempDir dir;
    LinuxHome() {
        makeGame(dir, "home/.wine/drive_c/Program Files/Maker/Zorv", 2010);
        const std::string steam = "home/.local/share/Steam";
        makeGame(dir, steam + "/steamapps/common/Zorv Steam", 2015);
        makeGame(dir, "mnt/Library2/steamapps/common/Zorv Second", 2020);
        makeGame(dir, "mnt/Library2/steamapps/compatdata/4711/pfx/drive_c/Games/Zorv Proton", 2012);
        dir.write(steam + "/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n"
                  "\t\"0\"\n\t{\n\t\t\"path\"\t\t" +
                      vdfString(dir.native(steam)) +
                      "\n\t\t\"apps\"\n\t\t{\n\t\t\t\"4711\"\t\t\"123\"\n\t\t}\n\t}\n"
                      "\t\"1\"\n\t{\n\t\t\"path\"\t\t" +
                      vdfString(dir.native("mnt/Library2")) + "\n\t}\n}\n");
        makeGame(dir,
                 "home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/"
                 "Zorv Flatpak",
                 2018);
        makeGame(dir, "prefix/drive_c/GOG Games/Zorv GOG", 2005);
        // Not a game: engine.exe alone.
        dir.write("home/.wine/drive_c/Games/Other/engine.exe", "MZ");
    }
};

} // namespace finder
