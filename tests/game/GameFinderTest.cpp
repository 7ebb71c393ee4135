/*
 * Runs the game search on folders, registries and Steam library lists made for each test, and
 * compares the folders and notes it gives back with exact expectations. The year given to makeGame
 * dates engine.exe, and the results come newest first, so those years fix the expected order.
 * Where only the folders matter a test calls findGames; where the reason for an early stop matters
 * it calls searchForGames. Messages arrive through an optional callback that the tests collect
 * into notes. The last tests go through runFindGamesCommand, which prints the folders to one
 * stream, the notes to another, and reports the outcome as its exit code.
 */
#include "game/GameFinder.h"
#include "GameFinderFixtures.h"
#include "cli/Commands.h"
#include "platform/Paths.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

using namespace finder;

TEST(GameFinder, FindsTheGameInEveryPlaceOfALinuxHomeNewestFirst) {
    LinuxHome home;
    const TempDir& dir = home.dir;
    // The prefix folder lies outside home, so only WINEPREFIX leads the search to the 2005 game.
    // The tests that leave the variable out expect five games from the same home.
    const auto found = game::findGames(linuxPlaces(dir, {{"WINEPREFIX", dir.tool("prefix")}}));
    const std::vector<std::string> expected = {
        dir.tool("mnt/Library2/steamapps/common/Zorv Second"),
        dir.tool("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/"
                 "Zorv Flatpak"),
        dir.tool("home/.local/share/Steam/steamapps/common/Zorv Steam"),
        dir.tool("mnt/Library2/steamapps/compatdata/4711/pfx/drive_c/Games/Zorv Proton"),
        dir.tool("home/.wine/drive_c/Program Files/Maker/Zorv"),
        dir.tool("prefix/drive_c/GOG Games/Zorv GOG"),
    };
    EXPECT_EQ(directories(found), expected);
}

// The configured folder outranks the dates: its game is from 2010, the oldest of the five found
// here, and would otherwise come last.
TEST(GameFinder, TheConfiguredGameComesFirst) {
    LinuxHome home;
    const TempDir& dir = home.dir;
    const std::string configured = dir.tool("home/.wine/drive_c/Program Files/Maker/Zorv");
    // The path is handed over with a trailing backslash and must come back without it. Both
    // spellings have to count as one folder, because the search also reaches this game through the
    // .wine prefix; taken as two, the list would hold six entries.
    const auto found = game::findGames(linuxPlaces(dir), configured + "\\");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].directory, configured);
    EXPECT_EQ(found.size(), 5U) << "each folder once";
    // A configured folder elsewhere that holds the game is offered as well.
    makeGame(dir, "elsewhere", 2000);
    // No searched place leads to this folder, so it is listed only because it is configured. It
    // joins the five others, and it stands first although its year, 2000, is the oldest.
    const auto withOther = game::findGames(linuxPlaces(dir), dir.tool("elsewhere"));
    ASSERT_EQ(withOther.size(), 6U);
    EXPECT_EQ(withOther[0].directory, dir.tool("elsewhere"));
}

// The three files that make a folder a game are written in other letter cases than makeGame uses.
// Two of them are empty, so the check can't depend on what engine.ini or BuildSettings.h contains.
// The folder itself must come back spelled as it is on disk.
TEST(GameFinder, LetterCaseOfTheGameFilesDoesNotMatter) {
    TempDir dir;
    dir.write("home/.wine/drive_c/Games/Zorv/ENGINE.EXE", "MZ");
    dir.write("home/.wine/drive_c/Games/Zorv/Engine.Ini", "");
    dir.write("home/.wine/drive_c/Games/Zorv/PROGRAM/buildsettings.h", "");
    EXPECT_EQ(directories(game::findGames(linuxPlaces(dir))),
              std::vector<std::string>{dir.tool("home/.wine/drive_c/Games/Zorv")});
}

// The home exists but holds neither a prefix nor a Steam folder; having nothing to search is an
// ordinary result, not an error.
TEST(GameFinder, NothingFoundIsAnEmptyList) {
    TempDir dir;
    dir.mkdir("home");
    EXPECT_TRUE(game::findGames(linuxPlaces(dir)).empty());
}

TEST(GameFinder, BadPlacesArePassedOverAndNamed) {
    TempDir dir;
    makeGame(dir, "home/.steam/steam/steamapps/common/Zorv", 2010);
    // The text breaks off inside a quoted string, so it can't be read as a list at all.
    dir.write("home/.steam/steam/steamapps/libraryfolders.vdf", "\"libraryfolders\" { \"path");
    std::vector<std::string> notes;
    std::error_code ec;
    // The target is never created, which leaves .wine as a dangling link. Some systems or accounts
    // may not make links; the error code then skips the test instead of failing it.
    std::filesystem::create_directory_symlink(dir.path() / "gone", dir.path() / "home/.wine", ec);
    if (ec) {
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    }
    const auto found = game::findGames(
        linuxPlaces(dir), {}, [&](std::string_view message) { notes.emplace_back(message); });
    // The library's own folder is still looked at; only its list of others is skipped.
    EXPECT_EQ(directories(found),
              std::vector<std::string>{dir.tool("home/.steam/steam/steamapps/common/Zorv")});
    // Looks for a part of a message, so the order of the notes doesn't matter and the expected
    // text may leave out the path in front.
    const auto noted = [&](const std::string& text) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const std::string& n) { return n.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(noted(dir.tool("home/.wine") + ": a link that leads nowhere"));
    EXPECT_TRUE(noted("libraryfolders.vdf: not a list of Steam libraries; skipped"));
}

#ifndef _WIN32
// The game lies below the folder that loses its permissions, so an empty result shows that the
// folder really was closed to the search. The temporary folder itself is opened to other users
// first, since the search may run as one and has to get as far as Games to name it. The
// permissions are given back at the end, whatever the search returned.
TEST(GameFinder, AFolderWithoutPermissionIsNamed) {
    TempDir dir;
    makeGame(dir, "home/.wine/drive_c/Games/Zorv", 2010);
    ::chmod(dir.native().c_str(), 0755);
    ::chmod(dir.native("home/.wine/drive_c/Games").c_str(), 0);
    // Root reads every folder: the search runs as another user there.
    EXPECT_TRUE(runWithoutRootsRights([&] {
        // The outcome leaves the callback as a bool, with details on stderr, and the EXPECT_TRUE
        // around the call turns it into a test result.
        std::vector<std::string> notes;
        const auto found = game::findGames(
            linuxPlaces(dir), {}, [&](std::string_view message) { notes.emplace_back(message); });
        const std::string expected = dir.tool("home/.wine/drive_c/Games") + ": cannot be read";
        if (!found.empty() || notes.size() != 1 || notes[0] != expected) {
            std::fprintf(stderr, "%zu found, %zu notes%s%s\n", found.size(), notes.size(),
                         notes.empty() ? "" : ": ", notes.empty() ? "" : notes[0].c_str());
            return false;
        }
        return true;
    }));
    ::chmod(dir.native("home/.wine/drive_c/Games").c_str(), 0755);
}
#endif

// Games holds 61 folders, the 60 made in the loop and Maker. The default budget covers them all
// and finds the game; a budget of 30 runs out while Games itself is being listed, so the folder
// inside Maker is never reached, in whatever order the system returns the entries.
TEST(GameFinder, TheSearchLooksAtABoundedNumberOfEntries) {
    TempDir dir;
    for (int i = 0; i < 60; ++i) {
        dir.mkdir("home/.wine/drive_c/Games/folder" + std::to_string(100 + i));
    }
    // Two levels deep: whichever entries the budget meets first, it is spent before the
    // second level is listed.
    makeGame(dir, "home/.wine/drive_c/Games/Maker/Zorv", 2010);
    game::SearchPlaces places = linuxPlaces(dir);
    const game::GameSearch whole = game::searchForGames(places);
    EXPECT_EQ(whole.games.size(), 1U);
    EXPECT_EQ(whole.stoppedEarly, "");
    places.entryBudget = 30;
    std::vector<std::string> notes;
    const game::GameSearch cut = game::searchForGames(
        places, {}, [&](std::string_view message) { notes.emplace_back(message); });
    EXPECT_TRUE(cut.games.empty());
    // That it stopped is said: a game may lie where it did not look.
    EXPECT_EQ(cut.stoppedEarly, "it looked at 30 folder entries, the most it looks at");
    EXPECT_EQ(notes, std::vector<std::string>{"the search stopped early: it looked at 30 folder "
                                              "entries, the most it looks at; a game in a place "
                                              "not yet looked at is not listed"});
}

// Each place the Windows search knows leads to a game of its own year, 2001 to 2007, so the
// expected list is those years counted down. The 2008 game would head the list if it were found,
// which makes a search that goes too deep below Program Files show up at once.
TEST(GameFinder, WindowsPlacesComeFromTheRegistryTheDrivesAndProgramFiles) {
    TempDir dir;
    makeGame(dir, "apps/Uninstalled", 2001);
    makeGame(dir, "apps/Machine32", 2002);
    makeGame(dir, "Steam/steamapps/common/Zorv", 2003);
    makeGame(dir, "D/SteamLibrary/steamapps/common/Zorv Two", 2004);
    makeGame(dir, "gog/Zorv", 2005);
    makeGame(dir, "ProgramFiles/Zorv", 2006);
    makeGame(dir, "D/Games/Zorv", 2007);
    // Deeper than one level below Program Files: not looked at.
    makeGame(dir, "ProgramFiles/Maker/Deep", 2008);
    // This is the flat form of the list, where a number is followed directly by the path.
    // TimeNextStatsReport is also a key with a plain value, but must not be taken for a library.
    dir.write("Steam/steamapps/libraryfolders.vdf",
              "\"LibraryFolders\"\r\n{\r\n\t\"TimeNextStatsReport\"\t\t\"1\"\r\n\t\"1\"\t\t" +
                  vdfString(dir.tool("D/SteamLibrary")) + "\r\n}\r\n");

    FakeRegistry registry;
    const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    registry.set(RegistryRoot::CurrentUser, RegistryView::Bits64, uninstall + "\\Zorv",
                 "InstallLocation", dir.tool("apps/Uninstalled") + "\\");
    registry.set(RegistryRoot::LocalMachine, RegistryView::Bits32, uninstall + "\\{ABC}",
                 "InstallLocation", dir.tool("apps/Machine32"));
    // An uninstall entry without InstallLocation must be passed over without adding a folder or
    // ending the walk through the other entries.
    registry.set(RegistryRoot::LocalMachine, RegistryView::Bits32, uninstall + "\\Empty",
                 "DisplayName", "no location");
    std::string steam = dir.tool("Steam");
    // SteamPath is given with forward slashes, yet the game below it is expected with the same
    // separators as the others, so the search has to convert them.
    std::replace(steam.begin(), steam.end(), '\\', '/');
    registry.set(RegistryRoot::CurrentUser, RegistryView::Bits64, "Software\\Valve\\Steam",
                 "SteamPath", steam);
    registry.set(RegistryRoot::LocalMachine, RegistryView::Bits32,
                 "SOFTWARE\\GOG.com\\Games\\1207658924", "PATH", dir.tool("gog/Zorv"));

    // No home is set, so every result comes from the registry, the drive list or the ProgramFiles
    // variable. An ordinary folder, D, stands in for a drive. The registry is handed over as a
    // pointer and has to outlive the search.
    game::SearchPlaces places;
    places.windows = true;
    places.registry = &registry;
    places.drives = {dir.tool("D")};
    places.variable = [&dir](std::string_view name) -> std::optional<std::string> {
        if (name == "ProgramFiles") {
            return dir.tool("ProgramFiles");
        }
        return std::nullopt;
    };
    const std::vector<std::string> expected = {
        dir.tool("D/Games/Zorv"),
        dir.tool("ProgramFiles/Zorv"),
        dir.tool("gog/Zorv"),
        dir.tool("D/SteamLibrary/steamapps/common/Zorv Two"),
        dir.tool("Steam/steamapps/common/Zorv"),
        dir.tool("apps/Machine32"),
        dir.tool("apps/Uninstalled"),
    };
    EXPECT_EQ(directories(game::findGames(places)), expected);
}

// An empty list and nullopt mean different things: the first is a sound file that names no
// libraries, the second a text that is no library list.
TEST(SteamLibraryFolders, ReadsBothFormsAndRefusesWhatIsNoList) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::string>> folders;
    };
    using List = std::vector<std::string>;
    // The backslashes are escaped twice, once for C++ and once for the file: the second case holds
    // D:\\Steam \"Lib\" in the file and reads as D:\Steam "Lib". The refused texts include an
    // unclosed block, an unclosed string, a closing brace too many, another root name, a key
    // without a value and a root without quotes.
    const std::vector<Case> cases = {
        {"\"libraryfolders\" { \"0\" { \"path\" \"/a\" \"apps\" { \"1\" \"2\" } } "
         "\"1\" { \"path\" \"/b c\" } }",
         List{"/a", "/b c"}},
        {"\"LibraryFolders\"\n{\n\t\"ContentStatsID\"\t\"-1\"\n\t\"1\"\t\"D:\\\\Steam "
         "\\\"Lib\\\"\"\n}\n",
         List{"D:\\Steam \"Lib\""}},
        {"// comment\n\"libraryfolders\" { }", List{}},
        {"", std::nullopt},
        {"\"libraryfolders\" { \"0\" { \"path\" \"/a\" }", std::nullopt},
        {"\"libraryfolders\" { \"path", std::nullopt},
        {"\"libraryfolders\" { } }", std::nullopt},
        {"\"other\" { \"1\" \"/a\" }", std::nullopt},
        {"\"libraryfolders\" { \"1\" }", std::nullopt},
        {"libraryfolders { }", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::steamLibraryFolders(c.text), c.folders) << c.text;
    }
}

// A path as the command line prints it: the system's own form ("/" where "\\" names no
// separator).
std::string shown(const TempDir& dir, const std::string& relative) {
    // The probe a\b tells which form to expect, so the tests need no platform switch of their own.
    return platform::nameableNative("a\\b") ? dir.tool(relative) : dir.native(relative);
}

// The exit codes are 0 when a game was found, 1 when none was and 2 for an unknown argument.
// Folders go to the first stream and messages to the second, so the output can be read one folder
// per line.
TEST(FindGamesCommand, PrintsTheFoldersBestFirstAndExitsByWhetherAnyWasFound) {
    LinuxHome home;
    const TempDir& dir = home.dir;
    std::ostringstream out;
    std::ostringstream err;
    const std::string configured = dir.tool("home/.wine/drive_c/Program Files/Maker/Zorv");
    EXPECT_EQ(runFindGamesCommand({}, out, err, linuxPlaces(dir), configured + "\\"), 0);
    const std::string text = out.str();
    // Printed as the system names the folder.
    EXPECT_TRUE(text.starts_with(shown(dir, "home/.wine/drive_c/Program Files/Maker/Zorv") + "\n"))
        << text;
    // One line for each of the five games; WINEPREFIX isn't set here, so the sixth is not among
    // them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(err.str(), "");

    // A home with no game and a Steam library list that makes no sense: nothing found, and
    // the list is named only when asked to.
    TempDir empty;
    empty.write("home/.steam/steam/steamapps/libraryfolders.vdf", "\"libraryfolders\" { \"path");
    // The text is compared as a whole, so it must match the notes in number and order: the Wine
    // prefix is reported ahead of the Steam list, hence the second message is put in front.
    std::string named = "quorrel-cli find-games: " +
                        shown(empty, "home/.steam/steam/steamapps/libraryfolders.vdf") +
                        ": not a list of Steam libraries; skipped\n";
    // Where links can be made, a prefix that leads nowhere is named as well, before it.
    std::error_code ec;
    std::filesystem::create_directory_symlink(empty.path() / "gone", empty.path() / "home/.wine",
                                              ec);
    if (!ec) {
        named = "quorrel-cli find-games: " + shown(empty, "home/.wine") +
                ": a link that leads nowhere\n" + named;
    }
    std::ostringstream none;
    std::ostringstream quietErr;
    EXPECT_EQ(runFindGamesCommand({}, none, quietErr, linuxPlaces(empty), {}), 1);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(quietErr.str(), "") << "without --verbose nothing is named";
    std::ostringstream verboseErr;
    // The same stream takes the standard output of all three runs on the empty home, so it has to
    // stay empty throughout; notes never belong there, even under --verbose.
    EXPECT_EQ(runFindGamesCommand({"--verbose"}, none, verboseErr, linuxPlaces(empty), {}), 1);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(verboseErr.str(), named);
    std::ostringstream usageErr;
    EXPECT_EQ(runFindGamesCommand({"--all"}, none, usageErr, linuxPlaces(empty), {}), 2);
    EXPECT_NE(usageErr.str().find("quorrel-cli find-games: unknown argument '--all'"),
              std::string::npos);
}

// An early stop is told only under --verbose. The exit code and the folders are left unchecked,
// because what ten entries reach isn't the point here, and the message is searched for within the
// output since other notes may stand beside it.
TEST(FindGamesCommand, SaysUnderVerboseThatTheSearchStoppedEarly) {
    LinuxHome home;
    game::SearchPlaces places = linuxPlaces(home.dir);
    places.entryBudget = 10;
    const std::string stopped = "quorrel-cli find-games: the search stopped early: it looked at "
                                "10 folder entries, the most it looks at; a game in a place not "
                                "yet looked at is not listed\n";
    std::ostringstream out;
    std::ostringstream quiet;
    runFindGamesCommand({}, out, quiet, places, {});
    EXPECT_EQ(quiet.str().find("stopped early"), std::string::npos);
    std::ostringstream verbose;
    runFindGamesCommand({"--verbose"}, out, verbose, places, {});
    EXPECT_NE(verbose.str().find(stopped), std::string::npos) << verbose.str();
}

} // namespace
