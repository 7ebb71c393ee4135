/*
 * Checks the listing of a folder and the lookup of a single path, on files made for each test.
 * listDirectory passes entries to a callback and returns whether it could start; listed() gathers
 * them by name. findEntry returns an optional that is empty when nothing is there. The tests
 * behind _WIN32 cover wildcards, case and drive roots.
 */
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using platform::DirectoryEntry;

// A map, because tests look entries up by name and do not depend on the order in which the file
// system lists them.
std::map<std::string, DirectoryEntry> listed(const std::string& directory) {
    std::map<std::string, DirectoryEntry> entries;
    const bool started = platform::listDirectory(
        directory, [&](const DirectoryEntry& e) { entries.emplace(e.name, e); });
    // Does not stop the caller: after a failed start the test goes on with an empty map.
    EXPECT_TRUE(started) << directory;
    return entries;
}

TEST(ListDirectory, EveryEntryWithItsKindAndTime) {
    TempDir dir;
    setLocalMtime(dir.write("d/a.c", "x"), 2004, 6, 15, 10, 15, 8);
    dir.write("d/.hidden", "");
    // Nothing is put into the folder afterwards, since a new entry would change its modification
    // time.
    setLocalMtime(dir.mkdir("d/sub"), 2010, 1, 2, 3, 4, 6);
    const auto entries = listed(dir.tool("d"));
    // Stops on a wrong count before the calls of at(), which throw for a missing name.
    ASSERT_EQ(entries.size(), 5u); // "." and ".." as well
    EXPECT_TRUE(entries.at(".").isDirectory);
    EXPECT_TRUE(entries.at("..").isDirectory);
    EXPECT_FALSE(entries.at("a.c").isDirectory);
    EXPECT_EQ(entries.at("a.c").modified, localSeconds(2004, 6, 15, 10, 15, 8));
    EXPECT_FALSE(entries.at(".hidden").isDirectory);
    EXPECT_TRUE(entries.at("sub").isDirectory);
    EXPECT_EQ(entries.at("sub").modified, localSeconds(2010, 1, 2, 3, 4, 6));
}

TEST(ListDirectory, ATrailingSeparatorAndTheCurrentDirectory) {
    TempDir dir;
    dir.write("d/a.c", "x");
    // Both kinds of separator at the end are tried: a backslash on the tool's path and a slash on
    // the native one.
    EXPECT_EQ(listed(dir.tool("d") + "\\").count("a.c"), 1u);
    EXPECT_EQ(listed(dir.native("d") + "/").count("a.c"), 1u);

    const auto saved = std::filesystem::current_path();
    ASSERT_TRUE(platform::setCurrentDirectory(dir.tool("d")));
    // An empty path lists the current directory. The result is kept and the old directory restored
    // before anything is checked, so `dir` is not the current directory when it is destroyed.
    const auto current = listed("");
    std::filesystem::current_path(saved);
    EXPECT_EQ(current.count("a.c"), 1u);
}

TEST(ListDirectory, MissingDirectoriesAndFilesDoNotStart) {
    TempDir dir;
    dir.write("a.c", "x");
    // An existing file is refused just like a missing path. The callback is empty because only the
    // return value matters.
    for (const std::string& path : {dir.tool("missing"), dir.tool("a.c")}) {
        EXPECT_FALSE(platform::listDirectory(path, [](const DirectoryEntry&) {})) << path;
    }
}

TEST(FindEntry, FilesDirectoriesAndNothing) {
    TempDir dir;
    setLocalMtime(dir.write("a.c", "x"), 2004, 6, 15, 10, 15, 8);
    dir.write(".hidden", "");
    dir.mkdir("sub");

    const auto file = platform::findEntry(dir.tool("a.c"));
    ASSERT_TRUE(file);
    // The name is the last part of the path alone, without the folder.
    EXPECT_EQ(file->name, "a.c");
    EXPECT_FALSE(file->isDirectory);
    EXPECT_EQ(file->modified, localSeconds(2004, 6, 15, 10, 15, 8));

    ASSERT_TRUE(platform::findEntry(dir.tool(".hidden")));
    const auto sub = platform::findEntry(dir.tool("sub"));
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isDirectory);
    const auto subWithSeparator = platform::findEntry(dir.tool("sub") + "\\");
    ASSERT_TRUE(subWithSeparator);
    EXPECT_TRUE(subWithSeparator->isDirectory);

    EXPECT_FALSE(platform::findEntry(dir.tool("missing")));
    // A missing folder on the way also gives an empty result, not an exception.
    EXPECT_FALSE(platform::findEntry(dir.tool("missing\\a.c")));
    // Unlike in listDirectory, an empty path does not mean the current directory here.
    EXPECT_FALSE(platform::findEntry(""));
}

#ifdef _WIN32

TEST(FindEntryOnWindows, AWildcardFindsItsFirstMatch) {
    TempDir dir;
    dir.write("only.c", "x");
    dir.write("other.h", "x");
    // Only one of the two files fits the pattern, so the first match does not depend on the
    // listing order.
    const auto entry = platform::findEntry(dir.tool("*.c"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "only.c");
    EXPECT_FALSE(platform::findEntry(dir.tool("*.txt")));
}

TEST(FindEntryOnWindows, NamesMatchWhateverTheirCase) {
    TempDir dir;
    dir.write("Program/Engine.C", "x");
    // Folder and file are both spelled in another case than on disk.
    const auto entry = platform::findEntry(dir.tool("PROGRAM\\engine.c"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Engine.C"); // as the file system spells it
}

TEST(FindEntryOnWindows, DriveRootsAreDirectories) {
    TempDir dir;
    for (const std::string& root :
         {dir.tool().substr(0, 3), platform::currentDirectory().substr(0, 3)}) {
        ASSERT_EQ(root.substr(1), ":\\");
        // A root is not an entry of any parent folder, so it cannot be found by searching one for
        // its name.
        const auto entry = platform::findEntry(root);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->isDirectory);
        EXPECT_TRUE(platform::listDirectory(root, [](const DirectoryEntry&) {}));
    }
}

#endif

} // namespace
