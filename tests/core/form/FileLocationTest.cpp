/*
 * Checks where the program's files belong and what the first start does with them. locateFileSet()
 * chooses between the executable's folder and the user's XDG folders by looking at the disk and
 * the environment, and prepareFileSet() then creates the user's folders and copies the shipped
 * texts. Each test therefore arranges files in a temporary folder and redirects HOME before
 * anything is located. The last test runs the whole form twice on such an installation, the second
 * run reading what the first one wrote. Windows keeps the files beside the executable, so tests
 * that need user folders are skipped there.
 */
#include "util/FileSet.h"

#include "support/FormHarness.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Lines = std::vector<std::string>;

#ifdef _WIN32
// A constant instead of an #ifdef around the tests, so their bodies are compiled on both platforms
// and skipped at run time.
constexpr bool kUserFolders = false; // a Windows program keeps its files beside itself
#else
constexpr bool kUserFolders = true;
#endif

#ifndef _WIN32
/// Takes every write right away from a folder, as an administrator's install leaves it.
void closeFolder(const TempDir& dir, const std::string& name) {
    ::chmod(dir.native(name).c_str(), 0555);
}
#endif

/// A home of the test's own, with the XDG variables as the case wants them.
class FakeHome {
public:
    // Without a value an XDG variable counts as not set, and the files are then expected in
    // .config and .local/state below the home.
    FakeHome(const TempDir& dir, std::optional<std::string> configHome = std::nullopt,
             std::optional<std::string> stateHome = std::nullopt)
        : home_("HOME", dir.native("home")), config_("XDG_CONFIG_HOME", std::move(configHome)),
          state_("XDG_STATE_HOME", std::move(stateHome)) {}

private:
    // The replaced variables last as long as these members, so a FakeHome has to stay alive during
    // every call that depends on the user's folders.
    ScopedEnv home_;
    ScopedEnv config_;
    ScopedEnv state_;
};

struct LocationCase {
    const char* name;
    const char* executable;
    // Runs after the executable has been written and before the files are located.
    std::function<void(const TempDir&)> arrange;
    /// The folders the files are expected in, relative to the test's folder: the
    /// configuration's and the log's; and where the examples come from ("" for none).
    const char* configFolder;
    const char* logFolder;
    const char* examples;
    bool xdgVariables = false;
};

// The rule behind the table: a configuration beside the executable keeps everything there. Without
// one, the user's folders are taken if the program sits in a bin folder with share/quorrel next to
// it, or if its own folder cannot be written. In every other case the files stay beside the
// executable.
TEST(FileLocation, BesideTheExecutableUnlessItIsInstalledOrItsFolderIsNotTheUsers) {
    const auto share = [](const TempDir& dir) { dir.mkdir("usr/share/quorrel"); };
    const LocationCase cases[] = {
        {"installed, a configuration beside it", "usr/bin/quorrel",
         [&](const TempDir& dir) {
             // The share folder alone would lead to the user's folders; the configuration beside
             // the program outweighs it, and no examples are offered.
             share(dir);
             dir.write("usr/bin/quorrel.ini", "");
         },
         "usr/bin", "usr/bin", ""},
        {"installed without a configuration", "usr/bin/quorrel", share, "home/.config/quorrel",
         "home/.local/state/quorrel", "usr/share/quorrel"},
        {"installed, the XDG variables set", "usr/bin/quorrel", share, "xdg/config/quorrel",
         "xdg/state/quorrel", "usr/share/quorrel", true},
        {"a bin folder of the user's own, no share beside it", "usr/bin/quorrel",
         [](const TempDir&) {}, "usr/bin", "usr/bin", ""},
        {"a share folder, but not beside a bin folder", "opt/q/quorrel",
         [](const TempDir& dir) { dir.mkdir("opt/share/quorrel"); }, "opt/q", "opt/q", ""},
        {"a copy in a folder of the user's own", "mine/Quorrel", [](const TempDir&) {}, "mine",
         "mine", ""},
#ifndef _WIN32 // Windows ignores a folder's read-only attribute
        {"a copy in a folder the user cannot write", "opt/ro/quorrel",
         [](const TempDir& dir) { closeFolder(dir, "opt/ro"); }, "home/.config/quorrel",
         "home/.local/state/quorrel", "opt/ro"},
        {"the same with a configuration beside it", "opt/ro/quorrel",
         [](const TempDir& dir) {
             // Written before the folder is closed, as no file could be created in it afterwards.
             dir.write("opt/ro/quorrel.ini", "");
             closeFolder(dir, "opt/ro");
         },
         "opt/ro", "opt/ro", ""},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no files or permissions carry over to the next.
        TempDir dir;
        dir.write(c.executable, "");
        c.arrange(dir);
        // Has to exist before locateFileSet() is called. Both branches are temporaries, so since
        // C++17 the chosen one is built directly in home and no variable guard is copied or moved.
        const FakeHome home = c.xdgVariables
                                  ? FakeHome(dir, dir.native("xdg/config"), dir.native("xdg/state"))
                                  : FakeHome(dir);
        const PlacedFileSet placed = locateFileSet(dir.tool(c.executable), true);
        const FileSet& files = placed.files;
        // Windows keeps every file set beside the executable.
        const std::string beside = platform::directoryPart(dir.tool(c.executable));
        // Ends in a backslash because the file names are appended to it directly.
        const std::string config = kUserFolders ? dir.tool(c.configFolder) + "\\" : beside;
        const std::string log = kUserFolders ? dir.tool(c.logFolder) + "\\" : beside;
        // The configuration's files take the name in lower case, while the log keeps the
        // executable's spelling: mine/Quorrel gives quorrel.ini but Quorrel.log.
        const std::string name = platform::lowerCase(platform::fileNamePart(c.executable));
        EXPECT_EQ(files.configDirectory, config);
        EXPECT_EQ(files.configFileName, config + name + ".ini");
        EXPECT_EQ(files.documentationFileName, config + name + ".txt");
        EXPECT_EQ(files.hashFileName, config + name + ".crc");
        EXPECT_EQ(files.locationFileName, config + name + ".loc");
        EXPECT_EQ(files.logFileName, log + platform::fileNamePart(c.executable) + ".log");
        // Without the test for an empty string, a case that expects no examples would compare
        // against a folder path ending in a backslash.
        EXPECT_EQ(placed.examplesDirectory,
                  kUserFolders && *c.examples != '\0' ? dir.tool(c.examples) + "\\" : "");
    }
}

// An installation as a package leaves it: the program in usr/bin, its texts in usr/share/quorrel
// and no configuration yet.
class FirstStart : public ::testing::Test {
protected:
    FirstStart() {
        dir.write("usr/bin/quorrel", "");
        dir.write("usr/share/quorrel/quorrel.txt", "Help\r\n");
        dir.write("usr/share/quorrel/quorrel.loc", "Harbour\r\n loc a\r\n");
        // Present only to show that it is not copied; the tests expect just the .loc and .txt
        // files to arrive.
        dir.write("usr/share/quorrel/quorrel.crc", "a table no one asked for\r\n");
    }
    // Locates anew on each call, because a configuration that a test has added meanwhile can
    // change the answer.
    PlacedFileSet files() const { return locateFileSet(dir.tool("usr/bin/quorrel"), true); }
    std::vector<std::string> configEntries() const {
        return entriesOf(dir.path() / "home" / ".config" / "quorrel");
    }

    TempDir dir;
    // Must be declared after dir, from which it is initialised.
    FakeHome home{dir};
};

TEST_F(FirstStart, CopiesTheDocumentationAndTheLocationsIntoTheUsersFolder) {
    if (!kUserFolders) {
        GTEST_SKIP() << "a Windows program keeps its files beside itself";
    }
    prepareFileSet(files());
    EXPECT_EQ(configEntries(), (Lines{"quorrel.loc", "quorrel.txt"}));
    EXPECT_EQ(readBytes(dir.native("home/.config/quorrel/quorrel.txt")), "Help\r\n");
    EXPECT_EQ(readBytes(dir.native("home/.config/quorrel/quorrel.loc")), "Harbour\r\n loc a\r\n");
    // The log's folder is created as well, although nothing has been logged yet.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "home/.local/state/quorrel"));
}

TEST_F(FirstStart, KeepsWhatTheUserHasAndCopiesNothingOnceConfigured) {
    if (!kUserFolders) {
        GTEST_SKIP() << "a Windows program keeps its files beside itself";
    }
    // An edited location list stays; the missing documentation comes.
    dir.write("home/.config/quorrel/quorrel.loc", "Mine\r\n");
    // While there is no configuration, each file is decided on its own: the .loc exists and is
    // kept, the .txt is missing and is copied.
    prepareFileSet(files());
    EXPECT_EQ(readBytes(dir.native("home/.config/quorrel/quorrel.loc")), "Mine\r\n");
    EXPECT_EQ(readBytes(dir.native("home/.config/quorrel/quorrel.txt")), "Help\r\n");

    // Once a configuration exists, a file the user deleted stays deleted.
    std::filesystem::remove(dir.path() / "home/.config/quorrel/quorrel.txt");
    dir.write("home/.config/quorrel/quorrel.ini", "[Zorv]\r\n");
    prepareFileSet(files());
    // The .txt does not come back: the presence of quorrel.ini is what ends the copying.
    EXPECT_EQ(configEntries(), (Lines{"quorrel.ini", "quorrel.loc"}));
}

TEST_F(FirstStart, AFileSetBesideTheExecutableIsLeftAlone) {
    // An empty file is enough, since its presence counts and not its content.
    dir.write("usr/bin/quorrel.ini", "");
    prepareFileSet(files());
    // Not even empty folders may appear in the user's home.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "home"));
    EXPECT_EQ(entriesOf(dir.path() / "usr/bin"), (Lines{"quorrel", "quorrel.ini"}));
}

TEST(InstalledStartup, TheFilesLiveInTheUsersFoldersAndNothingIsWrittenBesideTheProgram) {
    if (!kUserFolders) {
        GTEST_SKIP() << "a Windows program keeps its files beside itself";
    }
    FormHarness h({}, "usr/bin/quorrel");
    h.dir.write("usr/bin/quorrel", "");
    h.dir.write("usr/share/quorrel/quorrel.txt", "Help\r\n");
    h.dir.write("usr/share/quorrel/quorrel.loc", "Harbour\r\n loc a\r\n");
    // Needs the harness's folder, so it comes after the harness, but it must come before
    // FormCreate(), which has to find the redirected home.
    const FakeHome home(h.dir);
    const std::string config = h.dir.tool("home/.config/quorrel") + "\\";
    const std::string log = h.dir.tool("home/.local/state/quorrel") + "\\quorrel.log";

    h.form->FormCreate();
    EXPECT_EQ(h.log(), (Lines{h.stamp() + " Quorrel started",
                              " Error: Configuration file " + config + "quorrel.ini not found!"}));
    // The file holds the same two lines as the form's log, each ended by \r\n.
    EXPECT_EQ(readBytes(h.dir.native("home/.local/state/quorrel/quorrel.log")),
              h.stamp() + " Quorrel started\r\n Error: Configuration file " + config +
                  "quorrel.ini not found!\r\n");

    // Selecting the game writes the configuration into the user's folder.
    const std::string game = h.makeGame("game");
    h.form->a4SearchZorvDirectory.execute();
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_EQ(readBytes(h.dir.native("home/.config/quorrel/quorrel.ini")),
              "[Zorv]\r\nZorvDirectory=" + game + "\\\r\n");
    EXPECT_EQ(entriesOf(h.dir.path() / "usr/bin"), Lines{"quorrel"});

    // The next start reads it there, with the copied examples, and finds the game.
    FormHarness again({}, h.dir.native("usr/bin/quorrel"));
    // Runs on the files the first form left behind, with the home still redirected.
    again.form->FormCreate();
    const Lines lines = again.log();
    // An ASSERT, because with fewer than 12 lines the range below would reach past the end of the
    // log.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 12),
              (Lines{" Read primary configuration file: ", "    " + config + "quorrel.ini",
                     " Log file is : ", "    " + log,
                     " Read documentation file :", "    " + config + "quorrel.txt",
                     " Read hash file :", "    " + config + "quorrel.crc",
                     "       Warning: hash file not found",
                     " Read location file :", "    " + config + "quorrel.loc"}));
    EXPECT_EQ(again.form->m4Doku.text(), "Help\r\n");
    // The copied location list has two lines, and each becomes an item.
    EXPECT_EQ(again.form->cb4StartLocation.items().size(), 2u);
    EXPECT_TRUE(again.form->GameFound());
    EXPECT_EQ(entriesOf(h.dir.path() / "usr/bin"), Lines{"quorrel"});
}

} // namespace
