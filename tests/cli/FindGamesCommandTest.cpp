/*
 * Lays out two game folders under a made-up Wine home, one with a UTF-8 name and one with a stray
 * byte, and checks the lines that find-games prints for them. The search is given that home and no
 * environment variables, so games on the real computer stay out of the result.
 */
#include "cli/Commands.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

#ifndef _WIN32
game::SearchPlaces homeOnly(const TempDir& dir) {
    game::SearchPlaces places;
    places.home = dir.tool("home");
    places.variable = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    return places;
}

void writeGame(const TempDir& dir, const std::string& folder) {
    dir.write(folder + "/engine.exe", "MZ");
    dir.write(folder + "/engine.ini", "");
    dir.write(folder + "/program/BuildSettings.h", "");
}

// What a shell's "cd" is given is the folder's own name: "/", its UTF-8 bytes, and a name
// that is not UTF-8 escaped rather than printed raw.
TEST(FindGamesCommand, PrintsEachFolderAsTheSystemNamesIt) {
    TempDir dir;
    const std::string games = "home/.wine/drive_c/Program Files/";
    // The literal is split before "dition" because a hex escape takes every hex digit that
    // follows, and "d" is one.
    writeGame(dir, games + "Z\xC3\xB6rv \xE2\x80\x93 \xC3\xA9"
                           "dition");
    writeGame(dir, games + "Bytes\xF6");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runFindGamesCommand({}, out, err, homeOnly(dir), {}), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> printed;
    while (std::getline(lines, line)) {
        printed.push_back(line);
    }
    ASSERT_EQ(printed.size(), 2U) << out.str();
    // The test sets no order for the folders, so it sorts them: "Bytes" comes before the name with
    // "Z".
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed[0], dir.native(games + "Bytes\\xF6"));
    EXPECT_EQ(printed[1], dir.native(games + "Z\xC3\xB6rv \xE2\x80\x93 \xC3\xA9"
                                             "dition"));
    EXPECT_TRUE(std::filesystem::is_directory(printed[1]));
    EXPECT_EQ(printed[1].find('\\'), std::string::npos);
}
#endif

} // namespace
