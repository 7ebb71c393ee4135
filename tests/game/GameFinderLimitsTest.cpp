#include "GameFinderFixtures.h"
#include "game/GameFinder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The game search's bounds: its budget, its time, the links it follows and the paths it
// takes.
namespace {

using namespace finder;

// A Steam library list that names many libraries below one large folder, none of them there:
// the folder is read once to find out, and that read counts.
struct ManyLibraries {
    TempDir dir;
    explicit ManyLibraries(int libraries) {
        makeGame(dir, "home/.steam/steam/steamapps/common/Zorv", 2010);
        for (int i = 0; i < 400; ++i) {
            dir.mkdir("big/folder" + std::to_string(i));
        }
        std::string vdf = "\"libraryfolders\"\n{\n";
        for (int i = 0; i < libraries; ++i) {
            vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t" +
                   vdfString(dir.native("big/Library" + std::to_string(i))) + "\n\t}\n";
        }
        dir.write("home/.steam/steam/steamapps/libraryfolders.vdf", vdf + "}\n");
    }
};

TEST(GameFinder, EveryFolderReadCountsAlsoToMatchLetterCaseAndIsReadOnce) {
    // Each missing library is looked for with letter case ignored, which reads the folder
    // that would hold it: 2000 of them cost that folder's 400 entries once.
    ManyLibraries many(2000);
    game::SearchPlaces places = linuxPlaces(many.dir);
    places.entryBudget = 1000;
    const game::GameSearch whole = game::searchForGames(places);
    EXPECT_EQ(directories(whole.games),
              std::vector<std::string>{many.dir.tool("home/.steam/steam/steamapps/common/Zorv")});
    EXPECT_EQ(whole.stoppedEarly, "");
    // That one read does not fit a budget of 300 entries: the search says it stopped, and
    // keeps the game it found before, in Steam's own library.
    places.entryBudget = 300;
    const game::GameSearch cut = game::searchForGames(places);
    EXPECT_EQ(directories(cut.games), directories(whole.games));
    EXPECT_EQ(cut.stoppedEarly, "it looked at 300 folder entries, the most it looks at");
}

TEST(GameFinder, TheSearchEndsAfterItsTimeWithWhatItFoundUntilThen) {
    LinuxHome home;
    const TempDir& dir = home.dir;
    for (int i = 0; i < 300; ++i) {
        dir.mkdir("home/.wine/drive_c/Program Files/Program" + std::to_string(i));
    }
    const std::string configured = dir.tool("home/.wine/drive_c/Program Files/Maker/Zorv");
    game::SearchPlaces places = linuxPlaces(dir);
    // A clock that stands still: the search looks everywhere.
    const auto start = std::chrono::steady_clock::time_point{};
    places.now = [start] { return start; };
    const game::GameSearch whole = game::searchForGames(places, configured);
    EXPECT_EQ(whole.games.size(), 5U);
    EXPECT_EQ(whole.stoppedEarly, "");
    // A disk so slow that each question takes 5 ms: after a second the search ends, with
    // the configured game, which it checks first.
    auto ticks = std::make_shared<int>(0);
    places.now = [start, ticks] { return start + std::chrono::milliseconds(5 * (*ticks)++); };
    std::vector<std::string> notes;
    const game::GameSearch cut = game::searchForGames(
        places, configured, [&](std::string_view message) { notes.emplace_back(message); });
    ASSERT_FALSE(cut.games.empty());
    EXPECT_LT(cut.games.size(), whole.games.size());
    EXPECT_EQ(cut.games[0].directory, configured);
    EXPECT_EQ(cut.stoppedEarly, "it ran for 1 second, the longest it runs");
    EXPECT_EQ(notes, std::vector<std::string>{"the search stopped early: it ran for 1 second, "
                                              "the longest it runs; a game in a place not yet "
                                              "looked at is not listed"});
    places.timeLimit = std::chrono::milliseconds(250);
    *ticks = 0;
    EXPECT_EQ(game::searchForGames(places, configured).stoppedEarly,
              "it ran for 250 ms, the longest it runs");
}

TEST(GameFinder, LinksInsideAPrefixAreFollowedOnlyWhereTheyStayInside) {
    TempDir dir;
    // The prefix is reached by a link itself, as a prefix moved to another disk is.
    const std::string drive = "disk/prefix/drive_c";
    makeGame(dir, drive + "/Hidden/Zorv Inside", 2011);
    makeGame(dir, "outside/Maker/Zorv Outside", 2012);
    makeGame(dir, "elsewhere/Zorv Steam Link", 2013);
    dir.mkdir(drive + "/Program Files");
    dir.mkdir(drive + "/Games");
    dir.mkdir("home/.steam/steam/steamapps/common");
    const auto link = [&dir](const std::string& target, const std::string& at) {
        std::error_code ec;
        std::filesystem::create_directory_symlink(target, dir.path() / at, ec);
        return !ec;
    };
    if (!link(dir.native("disk/prefix"), "home/.wine")) {
        GTEST_SKIP() << "no symbolic links here";
    }
    const std::string games = "disk/prefix/drive_c/Games/";
    const std::string programs = "disk/prefix/drive_c/Program Files/";
    ASSERT_TRUE(link("../Hidden", games + "Linked"));
    ASSERT_TRUE(link(dir.native("outside/Maker"), games + "Out"));
    ASSERT_TRUE(link(dir.native("outside"), programs + "Outside"));
    ASSERT_TRUE(link("/", programs + "Root"));
    ASSERT_TRUE(link("/dev", programs + "Devices"));
    ASSERT_TRUE(
        link(dir.native("elsewhere/Zorv Steam Link"), "home/.steam/steam/steamapps/common/Linked"));

    std::vector<std::string> notes;
    const auto found = game::findGames(
        linuxPlaces(dir), {}, [&](std::string_view message) { notes.emplace_back(message); });
    // Outside a prefix, a library's link is followed as before.
    EXPECT_EQ(directories(found),
              (std::vector<std::string>{dir.tool("home/.steam/steam/steamapps/common/Linked"),
                                        dir.tool("home/.wine/drive_c/Games/Linked/Zorv Inside")}));
    std::vector<std::string> expected;
    for (const char* name : {"Games\\Out", "Program Files\\Devices", "Program Files\\Outside",
                             "Program Files\\Root"}) {
        expected.push_back(dir.tool("home/.wine/drive_c") + "\\" + name +
                           ": a link that leads out of its Wine prefix; not followed");
    }
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, expected);
}

// Restores the current directory when it ends.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    ~InFolder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }

private:
    std::filesystem::path saved_;
};

TEST(GameFinder, PlacesNamedByRelativePathsArePassedOverAndNamed) {
    TempDir dir;
    // Games where the relative names would lead from the current directory.
    makeGame(dir, "current/library/steamapps/common/Zorv", 2010);
    makeGame(dir, "current/prefix/drive_c/Games/Zorv", 2011);
    makeGame(dir, "home/.steam/steam/steamapps/common/Zorv", 2012);
    dir.write("home/.steam/steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"0\" { \"path\" \"library\" } \"1\" { \"path\" "
              "\"library/../library\" } }");
    const InFolder inside(dir.path() / "current");
    std::vector<std::string> notes;
    const auto found =
        game::findGames(linuxPlaces(dir, {{"WINEPREFIX", "prefix"}}), {},
                        [&](std::string_view message) { notes.emplace_back(message); });
    EXPECT_EQ(directories(found),
              std::vector<std::string>{dir.tool("home/.steam/steam/steamapps/common/Zorv")});
    const std::string vdf = dir.tool("home/.steam/steam/steamapps/libraryfolders.vdf");
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "WINEPREFIX=prefix: not an absolute path; passed over",
                         vdf + ": 2 libraries are named by relative paths (the first \"library\"); "
                               "skipped"}));
    // A home that is no absolute path is passed over too.
    game::SearchPlaces relativeHome = linuxPlaces(dir);
    relativeHome.home = "..\\home";
    notes.clear();
    EXPECT_TRUE(game::findGames(relativeHome, {}, [&](std::string_view message) {
                    notes.emplace_back(message);
                }).empty());
    EXPECT_EQ(notes, std::vector<std::string>{
                         "the home folder ..\\home: not an absolute path; passed over"});
}

#ifndef _WIN32
TEST(GameFinder, ANameThatHoldsABackslashIsNotTakenForAPath) {
    TempDir dir;
    // Read as a path, "Deep\Er" would lead one level further than the search looks.
    makeGame(dir, "home/.wine/drive_c/Games/Deep/Er/Zorv", 2010);
    dir.mkdir("home/.wine/drive_c/Games/Deep\\Er");
    EXPECT_TRUE(game::findGames(linuxPlaces(dir)).empty());
}
#endif

} // namespace
