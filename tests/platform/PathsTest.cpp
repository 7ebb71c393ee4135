#include "platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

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
    EXPECT_FALSE(platform::entryExists(""));
}

TEST(Paths, TheCurrentDirectoryAsSetAndCreatedFolders) {
    TempDir dir;
    const std::string deep = dir.tool("a\\b\\c");
    EXPECT_TRUE(platform::createDirectories(deep));
    EXPECT_TRUE(platform::directoryExists(deep));
    EXPECT_TRUE(platform::createDirectories(deep)); // already there

    const auto saved = std::filesystem::current_path();
    const unsigned generation = platform::currentDirectoryGeneration();
    ASSERT_TRUE(platform::setCurrentDirectory(deep));
    const std::string current = platform::currentDirectory();
    EXPECT_FALSE(platform::setCurrentDirectory(dir.tool("missing")));
    std::filesystem::current_path(saved);
    EXPECT_EQ(current, deep);
    EXPECT_EQ(platform::currentDirectoryGeneration(), generation + 1);
}

TEST(Paths, SameFileWhateverNameLeadsToIt) {
    TempDir dir;
    dir.write("sub/a.c", "x");
    dir.write("sub/b.c", "x");
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\a.c")));
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\..\\sub\\.\\a.c")));
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.native("sub") + "/a.c"));
    EXPECT_FALSE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\b.c")));
    EXPECT_FALSE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("sub\\missing.c")));
    EXPECT_FALSE(platform::sameFile(dir.tool("missing.c"), dir.tool("missing.c")));
#ifdef _WIN32
    EXPECT_TRUE(platform::sameFile(dir.tool("sub\\a.c"), dir.tool("SUB\\A.C")));
#endif
}

#ifdef _WIN32

TEST(PathsOnWindows, NamesMatchWhateverTheirCaseAndDriveRootsExist) {
    TempDir dir;
    dir.write("Program/Engine.C", "x");
    EXPECT_TRUE(platform::fileExists(dir.tool("PROGRAM\\engine.c")));
    EXPECT_TRUE(platform::directoryExists(dir.tool("program")));
    const std::string root = dir.tool().substr(0, 3);
    EXPECT_TRUE(platform::directoryExists(root));
    EXPECT_TRUE(platform::directoryExists(root.substr(0, 2) + "/"));
}

#endif

} // namespace
