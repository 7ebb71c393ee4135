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
}

TEST(Paths, FileNamesFromTheSystemReachTheirFilesAgain) {
    TempDir dir;
    dir.write("t/\xC3\x84rger.c", "utf8");
    dir.write("t/caf\xE9.c", "bytes");
    dir.write("t/\xE6\x97\xA5.c", "wide");
    std::vector<std::string> names = listed(dir.tool("t"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"?.c", "caf\xE9.c", "\xC4rger.c"}));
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
    EXPECT_EQ(readBytes(dir.native("t/\xC3\x96l.c")), "new");
}

TEST(Paths, LetterCaseIsIgnoredWhereTheExactNameIsMissing) {
    TempDir dir;
    dir.write("g/Program/Ships/ships.c", "ships");
    dir.write("g/Program/Ships/Both.h", "upper");
    dir.write("g/Program/Ships/both.h", "lower");
    dir.write("g/Program/Ships/BOTH.H", "capitals");
    setLocalMtime(dir.native("g/Program/Ships/ships.c"), 2004, 12, 13, 14, 5, 8);
    // Among variants of equal standing, the first the listing gives.
    std::string firstBoth;
    for (const auto& name : listed(dir.tool("g\\Program\\Ships"))) {
        if (firstBoth.empty() && platform::compareText(name, "both.h") == 0) {
            firstBoth = name;
        }
    }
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
        EXPECT_EQ(read, !c.content.empty()) << c.tool;
        EXPECT_EQ(read ? bytes : "", c.content) << c.tool;
    }
    EXPECT_TRUE(platform::directoryExists(dir.tool("G\\PROGRAM\\ships")));
    // A date query finds the file as spelt on disk.
    const auto entry = platform::findEntry(dir.tool("g\\PROGRAM\\SHIPS\\SHIPS.C"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "ships.c");
    EXPECT_EQ(entry->modified, localSeconds(2004, 12, 13, 14, 5, 8));
    EXPECT_TRUE(platform::sameFile(dir.tool("g\\PROGRAM\\SHIPS\\SHIPS.C"),
                                   dir.tool("g\\Program\\Ships\\ships.c")));
}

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
    EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "new.c", "ships.c"}));
    EXPECT_EQ(listed(dir.tool("g")), (std::vector<std::string>{"Program"}));
    // Missing folders are made as spelt, inside the ones that exist in other case.
    EXPECT_TRUE(platform::createDirectories(dir.tool("G\\PROGRAM\\Sails\\Big")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("g/Program/Sails/Big")));
}

TEST(Paths, TheProgramsOwnPathComesAsBytesFromTheSystem) {
    const std::string self = platform::executablePath(nullptr);
    EXPECT_EQ(self, fromNative(std::filesystem::read_symlink("/proc/self/exe").string()));
    EXPECT_TRUE(platform::fileExists(self));
}

TEST(Paths, AFolderWhoseNameIsNotUtf8HoldsTheToolsFiles) {
    TempDir dir;
    dir.mkdir("caf\xE9");
    const std::string program = fromNative(dir.native("caf\xE9/quorrel"));
    EXPECT_EQ(program, dir.tool("caf\xE9\\quorrel"));
    const std::string ini = platform::changeExtension(program, ".ini");
    platform::writeFile(ini, "[Main]\r\n");
    platform::appendFile(platform::changeExtension(program, ".log"), "started\r\n");
    EXPECT_EQ(readBytes(dir.native("caf\xE9/quorrel.ini")), "[Main]\r\n");
    EXPECT_EQ(readBytes(dir.native("caf\xE9/quorrel.log")), "started\r\n");
    EXPECT_TRUE(platform::fileExists(ini));
    EXPECT_EQ(platform::readFile(ini), "[Main]\r\n");
}

} // namespace
