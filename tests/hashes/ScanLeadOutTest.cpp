/*
 * Checks what a folder scan leaves out or lists without reading. Three kinds of entry are covered:
 * temporary files of a save, links to a folder that contains the start, and names with a
 * backslash. Each tree is scanned with the portable option off and on, and both must give the same
 * result. Paths are sorted before comparing because the listing order is up to the file system.
 */
#include "hashes/HashScan.h"
#include "hashes/HashTable.h"
#include "support/ScannedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hashes::ScannedFile;

// Runs one scan, with the portable option as given and the other options at their defaults; the
// callers loop over both values.
std::vector<ScannedFile> scanBoth(const std::string& directory, bool portable) {
    hashes::ScanOptions options;
    options.portable = portable;
    return scan(directory, options);
}

// The ending alone does not decide: "notes.tmp" stays in the result. What is left out has a
// 16-digit hexadecimal part between the file's name and ".tmp" or ".bak.tmp".
TEST(ScanLeadOut, TheSavesTemporaryFilesAreNoPartOfTheTree) {
    TempDir dir;
    dir.write("program/a.c", "a");
    dir.write("program/a.c.0123456789abcdef.tmp", "half a save");
    dir.write("program/a.c.0123456789abcdef.bak.tmp", "a save's backup");
    dir.write("program/notes.tmp", "the player's");
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable);
        std::vector<std::string> paths = pathsOf(scanBoth(dir.tool("program"), portable));
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, (std::vector<std::string>{dir.tool("program") + "\\a.c",
                                                   dir.tool("program") + "\\notes.tmp"}));
    }
}

#ifndef _WIN32

// Following "root", "up" or "top" would lead back to the start and list its files again under
// longer paths. "up" also shows that the folder need not be the start itself: it points to the
// parent, whose "beside.txt" must not appear.
TEST(ScanLeadOut, ALinkToAFolderThatHoldsTheStartIsListedOnceAndNotEntered) {
    TempDir dir;
    dir.write("game/program/a.c", "a");
    dir.write("game/beside.txt", "not below the start");
    fs::create_directory_symlink("/", dir.path() / "game/program/root");
    fs::create_directory_symlink(dir.path() / "game", dir.path() / "game/program/up");
    fs::create_directory_symlink(dir.path(), dir.path() / "game/program/top");
    dir.write("elsewhere/b.c", "b");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "game/program/other");
    const std::string start = dir.tool("game/program");
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable);
        const std::vector<ScannedFile> files = scanBoth(start, portable);
        std::vector<std::string> paths = pathsOf(files);
        std::sort(paths.begin(), paths.end());
        // Links to other folders are still followed.
        EXPECT_EQ(paths,
                  (std::vector<std::string>{start + "\\a.c", start + "\\other\\b.c",
                                            start + "\\root", start + "\\top", start + "\\up"}));
        for (const ScannedFile& f : files) {
            if (f.path.ends_with("\\root") || f.path.ends_with("\\up") ||
                f.path.ends_with("\\top")) {
                // The link stands in the list like a file, and the empty checksum shows that
                // nothing was read through it.
                EXPECT_EQ(f.checksum, "") << f.path;
            }
        }
    }
}

// The tool's paths use the backslash as separator, so the file "a\\b.c" and the file "b.c" in
// folder "a" get the same path text. Only the second can be opened by that path.
TEST(ScanLeadOut, ANameWithABackslashCannotBeNamedAndIsNeitherReadNorEntered) {
    TempDir dir;
    dir.write("program/a\\b.c", "the file with a backslash");
    dir.write("program/a/b.c", "another file");
    dir.write("program/x\\y/inner.c", "below a folder with a backslash");
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable);
        std::vector<std::string> table;
        std::vector<std::string> skipped;
        for (const ScannedFile& f : scanBoth(dir.tool("program"), portable)) {
            // The flag is the one thing that tells the two entries apart, since their paths are
            // equal. Code that builds a table has to test it before it uses the path.
            if (!f.nameable) {
                EXPECT_EQ(f.checksum, "");
                skipped.push_back(hashes::skippedProtocolLine(f));
            } else {
                table.push_back(f.path);
            }
        }
        std::sort(skipped.begin(), skipped.end());
        EXPECT_EQ(table, std::vector<std::string>{dir.tool("program") + "\\a\\b.c"});
        const std::string line = "    left out of the table, Cannot be named (a name holds a "
                                 "backslash): ";
        // The folder "x\\y" is reported once under its own name, and "inner.c" below it is not
        // mentioned.
        EXPECT_EQ(skipped, (std::vector<std::string>{line + dir.tool("program") + "\\a\\b.c",
                                                     line + dir.tool("program") + "\\x\\y"}));
    }
}

#endif

} // namespace
