/*
 * Tests the layer between the tool's paths, with backslashes and windows-1252 letters, and the
 * names the system uses. Most tests create files under native names and reach them again through
 * tool paths, often in other letter case, for reading, writing, dates and existence. Others work
 * on the text of a path alone: its parts, its extension, how it is shown to a person, and whether
 * two spellings mean the same. Expectations depend on the platform, so whole bodies are skipped or
 * replaced on Windows.
 */
#include "platform/Paths.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::fromNative;
using platform::toNative;

// Gives the names in the order of the listing, which is not sorted; callers that compare a whole
// list of several names sort it first. The entries for the folder itself and its parent are
// dropped.
std::vector<std::string> listed(const std::string& directory) {
    std::vector<std::string> names;
    platform::listDirectory(directory, [&](const platform::DirectoryEntry& e) {
        if (e.name != "." && e.name != "..") {
            names.push_back(e.name);
        }
    });
    return names;
}

TEST(Paths, NamesConvertBetweenUtf8AndTheToolsText) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows' ANSI functions give and take names in the tool's own code page, with no "
           "UTF-8 in between";
#else
    // Valid UTF-8 is converted letter by letter: C3 84 is U+00C4 and becomes byte C4. A name that
    // is not valid UTF-8 keeps its bytes, so it can still be handed back to the system. The choice
    // is made for each name of a path, which is why both halves of the caf\xE9 row end in the same
    // byte although their input differs.
    const struct {
        std::string native;
        std::string tool;
    } cases[] = {
        {"/a/b.c", "\\a\\b.c"},
        {"\xC3\x84rger.c", "\xC4rger.c"},        // valid UTF-8: windows-1252
        {"\xE2\x82\xAC/\xC5\x93", "\x80\\\x9C"}, // euro sign, oe: 1252's upper half
        {"\xE6\x97\xA5.c", "?.c"},               // outside windows-1252
        {"\xF0\x9F\x98\x80", "?"},               // outside the basic plane
        {"caf\xE9/\xC3\xA9", "caf\xE9\\\xE9"},   // each name on its own
        {"\xC0\xAF", "\xC0\xAF"},                // overlong: not UTF-8, bytes
        {"\xED\xA0\x80", "\xED\xA0\x80"},        // a surrogate: bytes
        {"\xC3", "\xC3"},                        // cut short: bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromNative(c.native), c.tool) << c.native;
    }
    // A tool path that names nothing is spelt in UTF-8.
    EXPECT_EQ(toNative("\\nowhere-quorrel\\\xC4rger\\\x80.c"),
              "/nowhere-quorrel/\xC3\x84rger/\xE2\x82\xAC.c");
#endif
}

TEST(Paths, FileNamesFromTheSystemReachTheirFilesAgain) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows' ANSI functions give and take names in the tool's own code page, with no "
           "UTF-8 in between";
#else
    TempDir dir;
    // Three kinds of name on disk: UTF-8 that fits windows-1252, a bare byte that is not UTF-8,
    // and UTF-8 with a character the code page lacks.
    dir.write("t/\xC3\x84rger.c", "utf8");
    dir.write("t/caf\xE9.c", "bytes");
    dir.write("t/\xE6\x97\xA5.c", "wide");
    std::vector<std::string> names = listed(dir.tool("t"));
    std::sort(names.begin(), names.end());
    // Strings compare their bytes as unsigned, so '?' (3F) comes before 'c' (63), and C4 comes
    // last.
    EXPECT_EQ(names, (std::vector<std::string>{"?.c", "caf\xE9.c", "\xC4rger.c"}));
    // A '?' cannot be turned back into the lost character, so t\?.c can be found only by comparing
    // it with the converted names in the folder. Case folding covers accented letters as well: E4
    // finds the name that has C4.
    const struct {
        std::string tool;
        std::string content;
    } cases[] = {
        // The lower case of a converted name finds it too.
        {"t\\\xC4rger.c", "utf8"}, {"T\\\xE4RGER.C", "utf8"}, {"t\\caf\xE9.c", "bytes"},
        {"t\\CAF\xC9.C", "bytes"}, {"t\\?.c", "wide"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(platform::fileExists(dir.tool(c.tool))) << c.tool;
        std::string bytes;
        EXPECT_EQ(platform::readWholeFile(dir.tool(c.tool), bytes), platform::ReadResult::Read)
            << c.tool;
        EXPECT_EQ(bytes, c.content) << c.tool;
    }
    // A new name written by the tool is UTF-8 on disk.
    platform::writeFile(dir.tool("t\\\xD6l.c"), "new");
    // D6 is U+00D6, which UTF-8 spells C3 96.
    EXPECT_EQ(readBytes(dir.native("t/\xC3\x96l.c")), "new");
#endif
}

TEST(Paths, LetterCaseIsIgnoredWhereTheExactNameIsMissing) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows names that differ in letter case only are one file; "
                    "PathsOnWindows tests the lookup in other case";
#else
    TempDir dir;
    // ships.c has one spelling, while both.h has three that differ only in case, so exact and
    // inexact matches can be told apart by content.
    dir.write("g/Program/Ships/ships.c", "ships");
    dir.write("g/Program/Ships/Both.h", "upper");
    dir.write("g/Program/Ships/both.h", "lower");
    dir.write("g/Program/Ships/BOTH.H", "capitals");
    // A fixed date, so that the lookup through another spelling can be shown to return this file's
    // own entry.
    setLocalMtime(dir.native("g/Program/Ships/ships.c"), 2004, 12, 13, 14, 5, 8);
    // Among variants of equal standing, the first the listing gives.
    std::string firstBoth;
    for (const auto& name : listed(dir.tool("g\\Program\\Ships"))) {
        // Compares without regard to letter case, so any of the three spellings can come first;
        // which one does is up to the file system.
        if (firstBoth.empty() && platform::compareText(name, "both.h") == 0) {
            firstBoth = name;
        }
    }
    // Turns the spelling found first into the content written to it above, which is what a request
    // for bOTH.h must return.
    const std::string firstContent =
        firstBoth == "Both.h" ? "upper" : (firstBoth == "both.h" ? "lower" : "capitals");
    const struct {
        std::string tool;
        std::string content; // "" for no file
    } cases[] = {
        {"g\\Program\\Ships\\ships.c", "ships"},
        {"g\\program\\ships\\Ships.C", "ships"},
        {"G/PROGRAM/SHIPS/SHIPS.C", "ships"},
        {"g\\Program\\Ships\\Both.h", "upper"}, // an exact match wins
        {"g\\Program\\Ships\\both.h", "lower"},
        {"g\\Program\\Ships\\BOTH.H", "capitals"},
        {"g\\program\\ships\\bOTH.h", firstContent},
        {"g\\program\\ships\\ship.c", ""},
        {"g\\program\\nowhere\\ships.c", ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.tool(c.tool);
        EXPECT_EQ(platform::fileExists(path), !c.content.empty()) << c.tool;
        std::string bytes;
        const bool read = platform::readWholeFile(path, bytes) == platform::ReadResult::Read;
        // A missing name has to fail in both calls, fileExists and readWholeFile, so the two
        // cannot disagree about which files there are.
        EXPECT_EQ(read, !c.content.empty()) << c.tool;
        EXPECT_EQ(read ? bytes : "", c.content) << c.tool;
    }
    EXPECT_TRUE(platform::directoryExists(dir.tool("G\\PROGRAM\\ships")));
    // A date query finds the file as spelt on disk.
    const auto entry = platform::findEntry(dir.tool("g\\PROGRAM\\SHIPS\\SHIPS.C"));
    ASSERT_TRUE(entry.has_value());
    // The entry carries the name from the disk and not the one asked for.
    EXPECT_EQ(entry->name, "ships.c");
    EXPECT_EQ(entry->modified, localSeconds(2004, 12, 13, 14, 5, 8));
    EXPECT_TRUE(platform::sameFile(dir.tool("g\\PROGRAM\\SHIPS\\SHIPS.C"),
                                   dir.tool("g\\Program\\Ships\\ships.c")));
#endif
}

// Without the lookup, a system that respects case would create a second PROGRAM folder beside
// Program and a second SHIPS.C beside ships.c. The lists at the end would show either.
TEST(Paths, WritesGoToTheFileOrFolderOfOtherCase) {
    TempDir dir;
    dir.write("g/Program/Ships/ships.c", "old");
    platform::writeFile(dir.tool("g\\PROGRAM\\SHIPS\\SHIPS.C"), "replaced");
    platform::writeFile(dir.tool("g\\program\\ships\\new.c"), "new");
    platform::appendFile(dir.tool("G\\Program\\SHIPS\\log.txt"), "line");
    EXPECT_EQ(readBytes(dir.native("g/Program/Ships/ships.c")), "replaced");
    EXPECT_EQ(readBytes(dir.native("g/Program/Ships/new.c")), "new");
    EXPECT_EQ(readBytes(dir.native("g/Program/Ships/log.txt")), "line");
    std::vector<std::string> names = listed(dir.tool("g\\Program\\Ships"));
    std::sort(names.begin(), names.end());
    // Three names after three writes: one replaced the old file, the other two are new.
    EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "new.c", "ships.c"}));
    EXPECT_EQ(listed(dir.tool("g")), (std::vector<std::string>{"Program"}));
    // Missing folders are made as spelt, inside the ones that exist in other case.
    EXPECT_TRUE(platform::createDirectories(dir.tool("G\\PROGRAM\\Sails\\Big")));
    // G and PROGRAM were matched to the existing g and Program; only Sails and Big had to be made.
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("g/Program/Sails/Big")));
}

TEST(Paths, TheProgramsOwnPathComesAsBytesFromTheSystem) {
    const std::string self = platform::executablePath(nullptr);
#ifdef _WIN32
    // The full path of the test program, whatever the folder it was started from.
    EXPECT_EQ(platform::fileNamePart(self), "quorrel_platform_tests.exe");
    // A colon at index 1 means that the path starts with a drive letter, so it is a full path.
    EXPECT_EQ(self.find(':'), 1u) << self;
#else
    EXPECT_EQ(self, fromNative(std::filesystem::read_symlink("/proc/self/exe").string()));
#endif
    // The converted path must still lead to the file, whatever letters the folders above it
    // contain.
    EXPECT_TRUE(platform::fileExists(self));
}

TEST(Paths, AFolderWhoseNameIsNotUtf8HoldsTheToolsFiles) {
    TempDir dir;
    // A lone E9 byte is not valid UTF-8, so on POSIX this folder can be reached only if its byte
    // survives the conversion in both directions.
    dir.mkdir("caf\xE9");
    const std::string program = fromNative(dir.native("caf\xE9/quorrel"));
    EXPECT_EQ(program, dir.tool("caf\xE9\\quorrel"));
    // The program's name has no extension, so the new one is appended: quorrel becomes
    // quorrel.ini.
    const std::string ini = platform::changeExtension(program, ".ini");
    platform::writeFile(ini, "[Main]\r\n");
    platform::appendFile(platform::changeExtension(program, ".log"), "started\r\n");
    // Read back through the native name, which shows that the file landed in the existing folder
    // and not in a new one spelt in UTF-8.
    EXPECT_EQ(readBytes(dir.native("caf\xE9/quorrel.ini")), "[Main]\r\n");
    EXPECT_EQ(readBytes(dir.native("caf\xE9/quorrel.log")), "started\r\n");
    EXPECT_TRUE(platform::fileExists(ini));
    EXPECT_EQ(platform::readFile(ini), "[Main]\r\n");
}

TEST(Paths, APathIsShownToAPersonWithTheSystemsSeparator) {
#ifdef _WIN32
    // Backslash is the system's own separator here, so the text comes back unchanged, even with a
    // slash mixed in.
    EXPECT_EQ(platform::shownPath("C:\\Games\\Zorv\\engine.exe"), "C:\\Games\\Zorv\\engine.exe");
    EXPECT_EQ(platform::shownPath("C:/Games\\Zorv"), "C:/Games\\Zorv");
#else
    EXPECT_EQ(platform::shownPath("\\home\\jan\\Games\\Zorv\\engine.exe"),
              "/home/jan/Games/Zorv/engine.exe");
    EXPECT_EQ(platform::shownPath("program\\BuildSettings.h"), "program/BuildSettings.h");
    // A text that names paths is shown whole; the tool's 8-bit letters stay as they are,
    // for the window's one conversion to Unicode.
    EXPECT_EQ(platform::shownPath("Cannot create file \\tmp\\Z\xF6rv\\quorrel.crc"),
              "Cannot create file /tmp/Z\xF6rv/quorrel.crc");
#endif
    EXPECT_EQ(platform::shownPath(""), "");
    EXPECT_EQ(platform::shownPath("engine.ini"), "engine.ini");
}

// The folder part keeps its final separator or colon, so folder and name joined give the path
// again: C: and engine.exe make C:engine.exe. A dot counts as the start of an extension only
// within the last name, so share.d\quorrel gains .ini and the folder keeps its .d. An empty name
// becomes .ini alone.
TEST(PathParts, DrivesFoldersAndNetworkPaths) {
    const struct {
        const char* path;
        const char* directory;
        const char* name;
        const char* withIni;
    } cases[] = {
        {R"(C:\Games\Zorv\engine.exe)", R"(C:\Games\Zorv\)", "engine.exe",
         R"(C:\Games\Zorv\engine.ini)"},
        {R"(C:engine.exe)", "C:", "engine.exe", "C:engine.ini"},
        {R"(C:\)", R"(C:\)", "", R"(C:\.ini)"},
        {R"(\\server\share\quorrel.exe)", R"(\\server\share\)", "quorrel.exe",
         R"(\\server\share\quorrel.ini)"},
        {R"(\\server\share.d\quorrel)", R"(\\server\share.d\)", "quorrel",
         R"(\\server\share.d\quorrel.ini)"},
        {"C:/Games/Zorv/engine", "C:/Games/Zorv/", "engine", "C:/Games/Zorv/engine.ini"},
        {"quorrel", "", "quorrel", "quorrel.ini"},
        {"", "", "", ".ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::directoryPart(c.path), c.directory);
        EXPECT_EQ(platform::fileNamePart(c.path), c.name);
        EXPECT_EQ(platform::changeExtension(c.path, ".ini"), c.withIni);
    }
}

// fileExists and directoryExists exclude each other, while entryExists accepts a folder too, so a
// caller has to choose by what it means to do with the path.
TEST(Paths, ExistenceByKind) {
    TempDir dir;
    dir.write("a.c", "x");
    dir.mkdir("sub");
    EXPECT_TRUE(platform::fileExists(dir.tool("a.c")));
    EXPECT_FALSE(platform::directoryExists(dir.tool("a.c")));
    EXPECT_TRUE(platform::directoryExists(dir.tool("sub")));
    EXPECT_FALSE(platform::fileExists(dir.tool("sub")));
    EXPECT_TRUE(platform::entryExists(dir.tool("sub")));
    // Both separators, as players write them in an ini file.
    EXPECT_TRUE(platform::fileExists(platform::fromNative(dir.native()) + "/a.c"));
    EXPECT_FALSE(platform::entryExists(dir.tool("missing")));
    // An empty path names nothing; it does not stand for the current directory.
    EXPECT_FALSE(platform::entryExists(""));
}

TEST(Paths, TheCurrentDirectoryAsSetAndCreatedFolders) {
    TempDir dir;
    const std::string deep = dir.tool("a\\b\\c");
    EXPECT_TRUE(platform::createDirectories(deep));
    EXPECT_TRUE(platform::directoryExists(deep));
    // A second call succeeds as well, so callers need not check first whether the folder is there.
    EXPECT_TRUE(platform::createDirectories(deep)); // already there

    // The current directory belongs to the whole process. It has to be restored, both for later
    // tests and so that the temporary folder is not in use when it is removed.
    const auto saved = std::filesystem::current_path();
    const unsigned generation = platform::currentDirectoryGeneration();
    ASSERT_TRUE(platform::setCurrentDirectory(deep));
    const std::string current = platform::currentDirectory();
    // Fails on purpose after the path was noted: a failed change must not raise the generation.
    EXPECT_FALSE(platform::setCurrentDirectory(dir.tool("missing")));
    std::filesystem::current_path(saved);
    EXPECT_EQ(current, deep);
    // Exactly one step: the successful change counts, the failed one does not, and the return
    // through the standard library bypasses the counter.
    EXPECT_EQ(platform::currentDirectoryGeneration(), generation + 1);
}

TEST(Paths, SameFileWhateverNameLeadsToIt) {
    TempDir dir;
    dir.write("sub/a.c", "x");
    dir.write("sub/b.c", "x");
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\a.c")));
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\..\\sub\\.\\a.c")));
    // One path in the tool's spelling and one in the system's, with a slash before the name.
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.native("sub") + "/a.c"));
    // Both files hold the same single byte, so it is the identity of the file that counts and not
    // its content.
    EXPECT_FALSE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\b.c")));
    EXPECT_FALSE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\missing.c")));
    // Equal text is not enough: with no file behind the name there is nothing to be the same.
    EXPECT_FALSE(platform::sameFile(dir.tool("missing.c"), dir.tool("missing.c")));
#ifdef _WIN32
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("SUB\\A.C")));
#endif
}

#ifdef _WIN32

TEST(PathsOnWindows, NamesMatchWhateverTheirCaseAndDriveRootsExist) {
    TempDir dir;
    dir.write("Program/Engine.C", "x");
    setLocalMtime(dir.native("Program/Engine.C"), 2004, 12, 13, 14, 5, 8);
    EXPECT_TRUE(platform::fileExists(dir.tool("PROGRAM\\engine.c")));
    EXPECT_TRUE(platform::directoryExists(dir.tool("program")));
    EXPECT_EQ(platform::readFile(dir.tool("program\\ENGINE.c")), "x");
    // A date query finds the file as spelt on disk.
    const auto entry = platform::findEntry(dir.tool("PROGRAM\\ENGINE.C"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "Engine.C");
    EXPECT_EQ(entry->modified, localSeconds(2004, 12, 13, 14, 5, 8));
    // The first three characters are the drive root, such as C:\, which has no name after the
    // separator and so no entry in a parent folder to look up.
    const std::string root = dir.tool().substr(0, 3);
    EXPECT_TRUE(platform::directoryExists(root));
    // The same root with a slash, as in C:/.
    EXPECT_TRUE(platform::directoryExists(root.substr(0, 2) + "/"));
}

#endif

TEST(SamePathText, SeparatorsAndTheEndsSeparatorNeverMatterLetterCaseWhereTheSystemSays) {
    struct Case {
        const char* a;
        const char* b;
        // Equal on every system, whatever it does about letter case.
        bool same;
        /// Equal only where the file system ignores letter case.
        bool onlyIgnoringCase;
    };
    // Separators at the end are ignored, yet an empty path stays different from a root, although
    // removing the separator from "\" would leave nothing. Zorv2 and the shorter C:\Games make
    // sure that a common beginning is not taken for equality.
    const Case cases[] = {
        {"C:\\Games\\Zorv", "C:\\Games\\Zorv\\", true, false},
        {"C:\\Games\\Zorv", "C:/Games/Zorv", true, false},
        {"\\home\\jan\\zorv\\", "/home/jan/zorv", true, false},
        {"\\", "/", true, false},
        {"C:\\Games\\Zorv", "c:\\games\\ZORV\\", false, true},
        {"C:\\Games\\Zorv", "C:\\Games\\Zorv2", false, false},
        {"C:\\Games\\Zorv", "C:\\Games", false, false},
        {"", "", true, false},
        {"", "\\", false, false},
        {"", "C:\\", false, false},
    };
    // Asked at run time, so one table serves both kinds of system.
    const bool ignoring = platform::namesIgnoreLetterCase();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        // For the row that differs only in case the result is whatever the system says; for the
        // others the first flag decides alone.
        const bool expected = c.same || (c.onlyIgnoringCase && ignoring);
        EXPECT_EQ(platform::samePathText(c.a, c.b), expected);
        // Swapped arguments must give the same answer, which matters for the rows where only one
        // side is empty or ends in a separator.
        EXPECT_EQ(platform::samePathText(c.b, c.a), expected);
    }
}

} // namespace
