/*
 * Runs the repair command on a small game folder and a zip of the build, and checks the printed
 * lines, the exit codes and the bytes on disk through a dry run, a repair, a repeat and an undo.
 * Further tests cover --keep, the settings file and calls that must fail. The last test turns to
 * hash-table: a build packed as an archive must give the same lines as the folder it was packed
 * from.
 */
#include "cli/RepairCommand.h"
#include "cli/Commands.h"
#include "repair/Archives.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// A printed line's paths as this system names them: with "/" where the system's separator is.
std::string shown(std::string text) {
#ifndef _WIN32
    // Changes every backslash, which is fine as long as the expected texts use them only in paths.
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}

struct CommandResult {
    int code;
    std::string out;
    std::string err;
};

CommandResult repairWith(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = runRepairCommand(args, out, err);
    return {code, out.str(), err.str()};
}

CommandResult hashTable(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = runHashTableCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// Of the archive's files below demo/program, BuildSettings.h and ships.c differ from the player's,
// quests.c is the same and lost.c is absent from the game. That makes one file each for kept,
// restored, unchanged and added. engine.exe lies outside program and is in none of the counts. The
// player's folder is "Ships" and the archive's "ships", so the two must be matched without regard
// to case.
struct Game {
    TempDir dir;
    // Needs dir to be built already, so it has to stay declared after it.
    std::string zip = dir.native("demo.zip");

    Game() {
        dir.write("game/program/BuildSettings.h", "player's settings");
        dir.write("game/program/Ships/ships.c", "changed by the player");
        dir.write("game/program/quests/quests.c", "quests");
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed write
        // is only recorded here.
        EXPECT_TRUE(writeArchive(zip, ArchiveFormat::Zip,
                                 {file("demo/engine.exe", "MZ"),
                                  file("demo/program/BuildSettings.h", "build's settings"),
                                  file("demo/program/ships/ships.c", "build's ships"),
                                  file("demo/program/quests/quests.c", "quests"),
                                  file("demo/program/quests/lost.c", "deleted by the player")}));
    }
};

TEST(RepairCommand, PrintsOneLinePerFileThenTheSummaryAndUndoes) {
    Game g;
    const CommandResult dry =
        repairWith({"--game", g.dir.native("game"), "--from", g.zip, "--dry-run"});
    // One text serves both the dry run and the real one: a dry run must announce exactly what the
    // repair then does.
    const std::string expected = "kept\tprogram\\buildsettings.h\n"
                                 "added\tprogram\\quests\\lost.c\n"
                                 "restored\tprogram\\ships\\ships.c\n"
                                 "1 restored, 1 added, 1 kept, 1 unchanged, 0 bad in source, 0 "
                                 "not repaired\n";
    EXPECT_EQ(dry.code, 0);
    EXPECT_EQ(dry.out, shown(expected));
    EXPECT_EQ(dry.err, "");
    // Still the player's text, so the dry run changed nothing on disk.
    EXPECT_EQ(readBytes(g.dir.native("game/program/Ships/ships.c")), "changed by the player");

    const CommandResult done = repairWith({"--game", g.dir.native("game"), "--from", g.zip});
    EXPECT_EQ(done.code, 0);
    EXPECT_EQ(done.out, shown(expected));
    // The hint on how to undo goes to stderr, which leaves stdout with only the file lines and the
    // summary.
    EXPECT_NE(done.err.find("--undo"), std::string::npos) << done.err;
    EXPECT_EQ(readBytes(g.dir.native("game/program/Ships/ships.c")), "build's ships");

    // Nothing left to do: only the settings are kept.
    const CommandResult again = repairWith({"--game", g.dir.native("game"), "--from", g.zip});
    EXPECT_EQ(again.code, 0);
    // The restored ships.c and the added lost.c now match the archive and join quests.c, which
    // makes 3 unchanged.
    EXPECT_EQ(again.out, shown("kept\tprogram\\buildsettings.h\n0 restored, 0 added, 1 kept, 3 "
                               "unchanged, 0 bad in source, 0 not repaired\n"));

    std::string backup;
    // Expects one backup in the folder, that of the repair which changed files. If the dry run or
    // the repeat left one too, the loop would end on whichever comes last.
    for (const auto& e : std::filesystem::directory_iterator(g.dir.path() / "game/backups")) {
        backup = e.path().string();
    }
    const CommandResult undo = repairWith({"--game", g.dir.native("game"), "--undo", backup});
    EXPECT_EQ(undo.code, 0) << undo.err;
    // Undo mirrors the repair: the added file is removed and the restored one gets the player's
    // bytes back. Files that were kept or unchanged are not listed.
    EXPECT_EQ(undo.out,
              shown("removed\tprogram\\quests\\lost.c\nput-back\tprogram\\ships\\ships.c\n"
                    "1 put back, 1 removed, 0 left as they are\n"));
    EXPECT_EQ(readBytes(g.dir.native("game/program/Ships/ships.c")), "changed by the player");
}

TEST(RepairCommand, KeepTakesEitherSeparatorAndSettingsTakePartWhenAsked) {
    Game g;
    // The first --keep names a file with "/", the second a folder with a backslash and a capital
    // letter. quests.c lies in the kept folder but equals the archive's file, so it counts as
    // unchanged and the sum is 1 restored, 2 kept, 1 unchanged.
    const CommandResult kept =
        repairWith({"--game", g.dir.native("game"), "--from", g.zip, "--dry-run", "--keep",
                    "program/ships/ships.c", "--keep", "program\\Quests", "--include-settings"});
    EXPECT_EQ(kept.code, 0);
    // A kept folder's missing file is not added either.
    EXPECT_EQ(kept.out, shown("restored\tprogram\\buildsettings.h\n"
                              "kept\tprogram\\quests\\lost.c\n"
                              "kept\tprogram\\ships\\ships.c\n"
                              "1 restored, 0 added, 2 kept, 1 unchanged, 0 bad in source, 0 not "
                              "repaired\n"));
}

TEST(RepairCommand, ExitCodes) {
    Game g;
    // The row gives lost.c a checksum that the archive's file does not have, so the file cannot be
    // repaired from that source.
    g.dir.write("table.crc", "program\\quests\\lost.c\t00000000\t1\t1980.01.01 00:00:00\r\n");
    // Code 2 means that the call could not be carried out as given, 1 that the repair ran but left
    // a file unrepaired. The row with an empty text checks the code only, since an empty string is
    // found in any text. The last row names a backup that does not exist and still gets the
    // message about the options, so these are checked first.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"--game", g.dir.native("game")}, 2, "either --from SOURCE or --undo BACKUP"},
        {{"--from", g.zip}, 2, "--game is required"},
        {{"--game", g.dir.native("game"), "--from"}, 2, "--from: 1 required SOURCE missing"},
        {{"--game", g.dir.native("game"), "--from", g.zip, "--force"}, 2, "unknown argument"},
        {{"--game", g.dir.native("nowhere"), "--from", g.zip}, 2, "game directory not found"},
        {{"--game", g.dir.native("game"), "--from", g.dir.native("none.zip")}, 2, "missing"},
        {{"--game", g.dir.native("game"), "--from", g.dir.native("table.crc")},
         2,
         "not a readable archive"},
        {{"--game", g.dir.native("game"), "--from", g.zip, "--table", g.dir.native("table.crc")},
         1,
         ""},
        {{"--game", g.dir.native("game"), "--undo", g.dir.native("game")}, 2, "no repair's backup"},
        {{"--game", g.dir.native("game"), "--undo", g.dir.native("x"), "--dry-run"},
         2,
         "--undo excludes --dry-run"},
    };
    for (const auto& c : cases) {
        const CommandResult result = repairWith(c.args);
        EXPECT_EQ(result.code, c.code) << c.args.back() << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        if (c.code == 2) {
            EXPECT_NE(result.err.find("quorrel-cli repair: "), std::string::npos) << result.err;
        }
    }
    // The table's file is in the source with another checksum.
    const CommandResult bad = repairWith(
        {"--game", g.dir.native("game"), "--from", g.zip, "--table", g.dir.native("table.crc")});
    // With a table given, only its files take part: ships.c differs from the archive as well but
    // is not counted. lost.c appears in both of the last two counts.
    EXPECT_EQ(bad.out,
              shown("bad-in-source\tprogram\\quests\\lost.c\n0 restored, 0 added, 0 kept, 0 "
                    "unchanged, 1 bad in source, 1 not repaired\n"));
}

TEST(RepairCommand, HashTableOfAnArchiveEqualsThatOfTheFolderItHolds) {
    TempDir dir;
    dir.write("build/program/a.c", "abc");
    dir.write("build/program/Ships/Ships.c", "123456789");
    dir.write("build/engine.ini", "[x]");
    // The seconds of all three times are even, because a zip's basic time field counts in steps of
    // two seconds and an odd one could come back changed.
    setLocalMtime(dir.native("build/program/a.c"), 2004, 6, 15, 13, 45, 30);
    setLocalMtime(dir.native("build/program/Ships/Ships.c"), 2044, 3, 4, 5, 6, 8);
    setLocalMtime(dir.native("build/engine.ini"), 2020, 1, 2, 3, 4, 6);
    std::vector<ArchiveEntry> entries;
    for (const char* name : {"program/a.c", "program/Ships/Ships.c", "engine.ini"}) {
        const auto p = dir.path() / "build" / name;
        // The time is read back from the disk and moved from the file clock to the system clock,
        // so the archive's entry and the folder's file carry the same moment in seconds since
        // 1970.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(std::filesystem::last_write_time(p))
                .time_since_epoch());
        entries.push_back({name, readBytes(p.string()), EntryType::File, "", seconds.count()});
    }
    // Archive and folder may list their files in different orders, so the tables are compared as
    // sorted lines.
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const CommandResult folder = hashTable({"--build", dir.native("build")});
    ASSERT_EQ(folder.code, 0);
    for (const ArchiveFormat format :
         {ArchiveFormat::Zip, ArchiveFormat::SevenZip, ArchiveFormat::TarGz}) {
        // All three formats are written under the same name, so the name gives no hint and the
        // format has to be told from the content.
        ASSERT_TRUE(writeArchive(dir.native("build.archive"), format, entries));
        const CommandResult archive = hashTable({"--build", dir.native("build.archive")});
        EXPECT_EQ(archive.code, 0) << archive.err;
        EXPECT_EQ(sortedLines(archive.out), sortedLines(folder.out));
    }
    dir.write("notes.txt", "no archive");
    // A file that is neither a folder nor an archive is refused like any other unusable argument.
    EXPECT_EQ(hashTable({"--build", dir.native("notes.txt")}).code, 2);
}

} // namespace
