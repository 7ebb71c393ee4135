/*
 * Runs the repair of a game's program folder on real files and checks what it reports and leaves
 * on disk. Most tests set up a small game with Fixture, write a build archive next to it, pass
 * both to repair::runRepair and compare outcome lines, messages, exit code and files. Others give
 * it damaged, encrypted or misleading sources, undo a repair with repair::undoRepair, or stop one
 * midway by a kill or a full disk. The fixture's fixed clock makes the backup folder's name known
 * in advance. The last test leaves repairing aside and compares the table lines computed from an
 * archive with those of the same build unpacked.
 */
#include "repair/Archives.h"

#include "hashes/FileChecksum.h"
#include "platform/Paths.h"
#include "repair/Repair.h"
#include "repair/Source.h"
#include "support/FixedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#ifndef _WIN32
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The player's BuildSettings.h. The build's copy holds another name, so a test can tell which of
// the two is on disk.
constexpr const char* Settings = "#define PLAYER_NAME \"Jack\"\n";

// Every file below the folder: its path relative to it ("/"-separated) and its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error_code forms a missing or unreadable folder ends the walk instead of throwing,
    // so a missing folder gives an empty map.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so a link to a file passes both checks; the second
        // is_symlink then picks the marker, and the target's bytes are not read.
        if (it->is_regular_file() || it->is_symlink()) {
            files[fs::relative(it->path(), folder).generic_string()] =
                it->is_symlink() ? std::string("-> link") : readBytes(it->path().string());
        }
    }
    return files;
}

// A game and the build it came from.
struct Fixture {
    TempDir dir;
    // Gives the backup folder 2026-05-04-03-02-01 that the tests expect. The options hold its
    // address, so the fixture has to outlive them.
    FixedClock clock{platform::DateTime{2026, 5, 4, 3, 2, 1}};

    // The starting game: "Ships" is spelled with a capital that the build lacks, quests.c already
    // equals the build's, mine.c is in no build, and engine.exe lies outside program. Tests break
    // or remove files from here.
    Fixture() {
        dir.write("game/engine.exe", "MZ");
        dir.write("game/program/BuildSettings.h", Settings);
        dir.write("game/program/Ships/ships.c", "ships of the build");
        dir.write("game/program/quests/quests.c", "quests of the build");
        dir.write("game/program/mine.c", "the player's own file");
    }

    // The build's files, at the top of the archive or inside one top folder.
    std::vector<ArchiveEntry> build(const std::string& top = "Build-1.2/") const {
        // Compared with the untouched game, only new.c is missing and only the settings differ
        // inside program; engine.exe differs outside it. Passing "" puts program at the top. The
        // kill test replaces the entry at index 2, so the order matters.
        return {file(top + "engine.exe", "MZ build"),
                file(top + "program/BuildSettings.h", "#define PLAYER_NAME \"Build\"\n"),
                file(top + "program/ships/ships.c", "ships of the build"),
                file(top + "program/quests/quests.c", "quests of the build"),
                file(top + "program/quests/new.c", "a file the game lacks")};
    }

    // The archive lies beside the game folder, not in it. The default name is the same each time,
    // so a second call in one test overwrites the first archive unless it passes its own name.
    std::string archive(ArchiveFormat format, const std::vector<ArchiveEntry>& entries,
                        const std::string& name = "build.archive") const {
        const std::string path = dir.native(name);
        EXPECT_TRUE(writeArchive(path, format, entries));
        return path;
    }

    // Leaves dryRun, keep, table and includeSettings at their defaults; tests set these on the
    // returned copy.
    repair::RepairOptions options(const std::string& source) const {
        repair::RepairOptions o;
        o.game = dir.tool("game");
        o.source = platform::fromNative(source);
        o.clock = &clock;
        return o;
    }

    // Needs the spelling used on disk, "program/Ships/ships.c", because a case-sensitive file
    // system finds no other.
    std::string game(const std::string& relative) const {
        return readBytes(dir.native("game/" + relative));
    }
};

std::vector<std::string> linesOf(const repair::RepairResult& result) {
    return repair::repairLines(result);
}

// Looks for a part of a message, so that tests pin the words that matter and not the full text.
bool mentions(const std::vector<std::string>& messages, std::string_view text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

// One run shows four outcomes: ships.c was broken and is restored, new.c is added, the settings
// are kept and quests.c is unchanged.
TEST(Repair, EveryArchiveFormatRepairsChangedAndMissingFilesAndKeepsTheRest) {
    for (const ArchiveFormat format :
         {ArchiveFormat::Zip, ArchiveFormat::SevenZip, ArchiveFormat::Tar, ArchiveFormat::TarGz,
          ArchiveFormat::TarXz}) {
        // A new fixture for each format, so that every repair starts from a broken game without
        // backups.
        Fixture f;
        f.dir.write("game/program/Ships/ships.c", "ships the player broke");
        const std::string source = f.archive(format, f.build());
        const repair::RepairResult result = repair::runRepair(f.options(source));
        SCOPED_TRACE(static_cast<int>(format));
        // Lines are ordered by path and written in lower case, whatever the spelling on disk. An
        // unchanged file gets no line and shows only in the summary.
        EXPECT_EQ(linesOf(result), (std::vector<std::string>{"kept\tprogram\\buildsettings.h",
                                                             "added\tprogram\\quests\\new.c",
                                                             "restored\tprogram\\ships\\ships.c"}));
        // The unchanged file is quests.c. mine.c is not in the source, so it is in none of these
        // numbers.
        EXPECT_EQ(repair::repairSummary(result.counts),
                  "1 restored, 1 added, 1 kept, 1 unchanged, 0 bad in source, 0 not repaired");
        EXPECT_EQ(result.exitCode(), 0);
        EXPECT_EQ(f.game("program/Ships/ships.c"), "ships of the build");
        EXPECT_EQ(f.game("program/quests/new.c"), "a file the game lacks");
        // The player's settings, the player's own file and everything outside program stay.
        EXPECT_EQ(f.game("program/BuildSettings.h"), Settings);
        EXPECT_EQ(f.game("program/mine.c"), "the player's own file");
        EXPECT_EQ(f.game("engine.exe"), "MZ");
        // Exactly the replaced file is backed up, with the list of both.
        const fs::path backup = f.dir.path() / "game/backups/2026-05-04-03-02-01";
        // Size and checksum in the list belong to the new bytes, not the replaced ones: "ships of
        // the build" is 18 bytes and "a file the game lacks" 21. The paths keep the disk's
        // spelling. The added file has a row but no copy, as there was nothing to save.
        EXPECT_EQ(
            filesBelow(backup),
            (std::map<std::string, std::string>{
                {"program/Ships/ships.c", "ships the player broke"},
                {"repair-list.txt", "replaced\t18\t" + hashes::checksumText("ships of the build") +
                                        "\tprogram\\Ships\\ships.c\r\n" + "added\t21\t" +
                                        hashes::checksumText("a file the game lacks") +
                                        "\tprogram\\quests\\new.c\r\n"}}));
        EXPECT_EQ(result.backupFolder, f.dir.tool("game\\backups\\2026-05-04-03-02-01"));
    }
}

// build("") gives names without a top folder, so program lies directly in the copy, where the
// archive tests have it one level down.
TEST(Repair, AFolderCopyWithProgramAtItsTopRepairsAsAnArchiveDoes) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    for (const ArchiveEntry& e : f.build("")) {
        f.dir.write("copy/" + e.name, e.bytes);
    }
    const repair::RepairResult result = repair::runRepair(f.options(f.dir.native("copy")));
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"kept\tprogram\\buildsettings.h",
                                                         "added\tprogram\\quests\\new.c",
                                                         "restored\tprogram\\ships\\ships.c"}));
    EXPECT_EQ(f.game("program/Ships/ships.c"), "ships of the build");
    EXPECT_EQ(result.exitCode(), 0);
}

TEST(Repair, DryRunChangesNothingAtAll) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    // Adds a second missing file, so the dry run has two files to report as added and one as
    // restored.
    fs::remove(f.dir.path() / "game/program/quests/quests.c");
    const auto before = filesBelow(f.dir.path() / "game");
    // The content snapshot would miss a temporary file made and removed again; the folder's time
    // would show it.
    const auto timeBefore = fs::last_write_time(f.dir.path() / "game/program/Ships");
    repair::RepairOptions options = f.options(f.archive(ArchiveFormat::Zip, f.build()));
    options.dryRun = true;
    const repair::RepairResult result = repair::runRepair(options);
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"kept\tprogram\\buildsettings.h",
                                                         "added\tprogram\\quests\\new.c",
                                                         "added\tprogram\\quests\\quests.c",
                                                         "restored\tprogram\\ships\\ships.c"}));
    EXPECT_EQ(filesBelow(f.dir.path() / "game"), before);
    // Checked on its own because an empty backups folder would not appear in the snapshot.
    EXPECT_FALSE(fs::exists(f.dir.path() / "game/backups"));
    EXPECT_EQ(fs::last_write_time(f.dir.path() / "game/program/Ships"), timeBefore);
    EXPECT_TRUE(result.backupFolder.empty());
}

// Covers the two options that change which files take part: keep shields paths from the repair,
// includeSettings gives up the shield the settings have by default.
TEST(Repair, SettingsTakePartOnlyWhenAskedAndKeepProtectsFilesAndFolders) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    f.dir.write("game/program/quests/quests.c", "broken too");
    const std::string source = f.archive(ArchiveFormat::Zip, f.build());
    // Either separator, any letter case, a folder or a file.
    for (const std::string& keep :
         {std::string("program/ships"), std::string("PROGRAM\\Ships\\"),
          std::string("program\\ships\\SHIPS.C"), std::string("./ships/ships.c")}) {
        repair::RepairOptions options = f.options(source);
        // The dry run leaves both files broken, so all four spellings meet the same game.
        options.dryRun = true;
        options.keep = {keep};
        const repair::RepairResult result = repair::runRepair(options);
        // quests.c is still restored, which shows that keep covers the named path and no more.
        EXPECT_EQ(linesOf(result), (std::vector<std::string>{"kept\tprogram\\buildsettings.h",
                                                             "added\tprogram\\quests\\new.c",
                                                             "restored\tprogram\\quests\\quests.c",
                                                             "kept\tprogram\\ships\\ships.c"}))
            << keep;
    }
    // Now a real run without keep, since it has to change the settings on disk and back them up.
    repair::RepairOptions options = f.options(source);
    options.includeSettings = true;
    const repair::RepairResult result = repair::runRepair(options);
    EXPECT_EQ(result.counts.kept, 0u);
    EXPECT_EQ(f.game("program/BuildSettings.h"), "#define PLAYER_NAME \"Build\"\n");
    // The player's settings are not lost when they take part: their old bytes lie in the backup.
    EXPECT_EQ(readBytes(f.dir.native("game/backups/2026-05-04-03-02-01/program/BuildSettings.h")),
              Settings);
}

// The source spells each folder and file differently from the game. Files that exist are matched
// and overwritten under the game's name, and a new file goes into the existing folder.
TEST(Repair, LetterCaseIsIgnoredAndTheGamesSpellingKeptWithoutTwins) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    const std::string source =
        f.archive(ArchiveFormat::Zip, {file("PROGRAM/SHIPS/Ships.C", "ships of the build"),
                                       file("program/ships/Cannons.c", "cannons"),
                                       file("program/Quests/QUESTS.c", "quests of the build")});
    const repair::RepairResult result = repair::runRepair(f.options(source));
    // QUESTS.c has the bytes the game already holds, so it counts as unchanged and gets no line.
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"added\tprogram\\ships\\cannons.c",
                                                         "restored\tprogram\\ships\\ships.c"}));
    EXPECT_EQ(result.exitCode(), 0);
    // On a case-sensitive file system a twin such as "ships" or "Quests" would show up in this
    // list.
    EXPECT_EQ(entriesOf(f.dir.path() / "game/program"),
              (std::vector<std::string>{"BuildSettings.h", "Ships", "mine.c", "quests"}));
    // Cannons.c keeps the source's capital because the game had no spelling for it, while the
    // outcome line above has it in lower case.
    EXPECT_EQ(entriesOf(f.dir.path() / "game/program/Ships"),
              (std::vector<std::string>{"Cannons.c", "ships.c"}));
    EXPECT_EQ(f.game("program/Ships/ships.c"), "ships of the build");
}

// Checks that names are converted between UTF-8 in the archive and the form used on disk, and that
// case is ignored for letters beyond ASCII too.
TEST(Repair, NamesBeyondAsciiMatchTheGamesFiles) {
    Fixture f;
#ifdef _WIN32
    const std::string onDisk = "game/program/\xC4rger.c"; // the ANSI code page's
#else
    const std::string onDisk = "game/program/\xC3\x84rger.c"; // UTF-8
#endif
    f.dir.write(onDisk, "broken");
    const std::string source =
        f.archive(ArchiveFormat::Zip, {file("program/\xC3\x84rger.c", "the build's"),
                                       file("program/\xC3\xA4ltere/neu.c", "new")});
    const repair::RepairResult result = repair::runRepair(f.options(source));
    // Outcome lines use one byte per letter on both systems: E4 is "ä". The source's capital "Ä"
    // appears as E4 as well, so lowering the case reaches this letter.
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"added\tprogram\\\xE4ltere\\neu.c",
                                                         "restored\tprogram\\\xE4rger.c"}));
    EXPECT_EQ(result.exitCode(), 0);
    EXPECT_EQ(readBytes(f.dir.native(onDisk)), "the build's");
}

// The archive's order decides: the later name is not used even though its bytes differ, and a
// message names it in its own spelling so the user can find it.
TEST(Repair, TheFirstOfTwoSourceNamesThatDifferInCaseCounts) {
    Fixture f;
    const std::string source = f.archive(
        ArchiveFormat::Tar, {file("program/new.c", "first"), file("program/NEW.c", "second")});
    const repair::RepairResult result = repair::runRepair(f.options(source));
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"added\tprogram\\new.c"}));
    EXPECT_EQ(f.game("program/new.c"), "first");
    EXPECT_TRUE(mentions(result.messages, "program\\NEW.c")) << result.messages.size();
}

// With a table the source alone no longer decides: a file has to be listed, and its bytes in the
// source have to match the listed checksum, before it may replace the game's.
TEST(Repair, WithATableOnlyItsFilesTakePartAndABadSourceFileIsNotUsed) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    f.dir.write("game/program/quests/quests.c", "broken too");
    // Leaves mine.c listed in the table but found neither in the game nor in the source.
    fs::remove(f.dir.path() / "game/program/mine.c");
    // The last two fields are the same in each row, whatever the bytes, so the expected outcomes
    // rest on the path and the checksum.
    const auto line = [](const std::string& path, const std::string& bytes) {
        return path + "\t" + hashes::checksumText(bytes) + "\t1\t1980.01.01 00:00:00\r\n";
    };
    // One row for each case: a good file, one whose checksum differs from the source's, one the
    // source lacks, the settings, and one outside program, which gets no line.
    const std::string table = line("program\\ships\\ships.c", "ships of the build") +
                              line("program\\quests\\quests.c", "quests as the table has them") +
                              line("program\\mine.c", "in the table, not in the source") +
                              line("program\\buildsettings.h", "settings") +
                              line("engine.exe", "MZ build");
    repair::RepairOptions options = f.options(f.archive(ArchiveFormat::SevenZip, f.build()));
    options.table = table;
    const repair::RepairResult result = repair::runRepair(options);
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"kept\tprogram\\buildsettings.h",
                                                         "not-in-source\tprogram\\mine.c",
                                                         "bad-in-source\tprogram\\quests\\quests.c",
                                                         "restored\tprogram\\ships\\ships.c"}));
    // The last number covers mine.c and quests.c, so the bad source file is counted in two places.
    EXPECT_EQ(repair::repairSummary(result.counts),
              "1 restored, 0 added, 1 kept, 0 unchanged, 1 bad in source, 2 not repaired");
    EXPECT_EQ(result.exitCode(), 1);
    // The broken file stays as it was: a source file that fails its checksum is not used as a
    // second best.
    EXPECT_EQ(f.game("program/quests/quests.c"), "broken too");
    EXPECT_FALSE(fs::exists(f.dir.path() / "game/program/quests/new.c")); // not the table's
    EXPECT_EQ(f.game("engine.exe"), "MZ");
}

// Each source here is unusable as a whole, which has to be noticed before the game is touched.
TEST(Repair, SourceErrors) {
    Fixture f;
    f.dir.write("notes.txt", "no archive at all");
    f.dir.write("two/A/program/x.c", "x");
    f.dir.write("two/B/readme.txt", "y");
    f.dir.write("none/Build/docs/x.c", "x");
    // A second top folder is an error even when only one of them holds program, as in "two", since
    // the repair does not choose between them. "none" has a single top folder but no program in
    // it. The archive case repeats the rule for a zip.
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {f.dir.native("missing.zip"), "the source is missing"},
        {f.dir.native("notes.txt"), "not a readable archive"},
        {f.dir.native("two"), "more than one top folder"},
        {f.dir.native("none"), "no program folder"},
        {f.archive(ArchiveFormat::Zip, {file("A/program/x.c", "x"), file("B/y.c", "y")}, "two.zip"),
         "more than one top folder"},
    };
    const auto before = filesBelow(f.dir.path() / "game");
    for (const auto& c : cases) {
        const repair::RepairResult result = repair::runRepair(f.options(c.source));
        // Exit code 2 stands for a source or backup that cannot be used at all, 1 for a run that
        // left something undone, 0 for a complete one.
        EXPECT_EQ(result.exitCode(), 2) << c.source;
        EXPECT_TRUE(mentions(result.messages, c.message)) << c.source;
        EXPECT_TRUE(result.files.empty());
    }
    // One comparison after the loop covers all cases, as none of them may change the game.
    EXPECT_EQ(filesBelow(f.dir.path() / "game"), before);
}

TEST(Repair, HostileEntriesAreRefusedAndNamedAndNothingLeavesTheGamesTree) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    // The first entries climb out with "..", start at a root, name a drive or a share, or name a
    // stream with a colon; the next ones are links, a device and a pipe. The last is an ordinary
    // file, which shows that refusals do not stop the rest. Tar can hold all these types.
    std::vector<ArchiveEntry> entries = {
        file("../evil.c", "out"),
        file("program/../../evil2.c", "out"),
        file("/tmp/quorrel-evil-absolute.c", "out"),
        file("C:/evil3.c", "out"),
        file("//server/share/evil4.c", "out"),
        file("program/back\\slash.c", "out"),
        file("program/stream.c:hidden", "out"),
        {"program/link.c", "", EntryType::Symlink, "../../outside.c"},
        {"program/hard.c", "", EntryType::Hardlink, "program/ships/ships.c"},
        {"program/device", "", EntryType::Device, ""},
        {"program/pipe", "", EntryType::Fifo, ""},
        file("program/ships/ships.c", "ships of the build"),
    };
    const std::string source = f.archive(ArchiveFormat::Tar, entries);
    // Taken after the archive is written, or the archive itself would count as a new file.
    const auto outsideBefore = entriesOf(f.dir.path());
    const repair::RepairResult result = repair::runRepair(f.options(source));
    std::vector<std::string> refused = {
        "../evil.c",      "program/../../evil2.c",  "/tmp/quorrel-evil-absolute.c",
        "C:/evil3.c",     "//server/share/evil4.c", "program/stream.c:hidden",
        "program/link.c", "program/hard.c",         "program/device",
        "program/pipe"};
#ifndef _WIN32
    // Where "\\" separates nothing on disk, the tool could not name the file; on Windows it
    // separates folders, as libarchive reads it there.
    refused.emplace_back("program/back\\slash.c");
#endif
    for (const std::string& name : refused) {
        // The message has to carry the name as the archive spells it. The colon ends the name, so
        // a longer name cannot match by its beginning.
        EXPECT_TRUE(mentions(result.messages, "refused " + name + ":")) << name;
    }
    // Refused entries make the exit code 1 even though ships.c was restored.
    EXPECT_EQ(result.exitCode(), 1);
#ifdef _WIN32
    const std::vector<std::string> lines = {"added\tprogram\\back\\slash.c",
                                            "restored\tprogram\\ships\\ships.c"};
    const std::vector<std::string> program = {"BuildSettings.h", "Ships", "back", "mine.c",
                                              "quests"};
#else
    const std::vector<std::string> lines = {"restored\tprogram\\ships\\ships.c"};
    const std::vector<std::string> program = {"BuildSettings.h", "Ships", "mine.c", "quests"};
#endif
    EXPECT_EQ(linesOf(result), lines);
    EXPECT_EQ(entriesOf(f.dir.path()), outsideBefore);
    EXPECT_FALSE(fs::exists("/tmp/quorrel-evil-absolute.c"));
    // backups is expected here: replacing ships.c made a backup of it.
    EXPECT_EQ(entriesOf(f.dir.path() / "game"),
              (std::vector<std::string>{"backups", "engine.exe", "program"}));
    EXPECT_EQ(entriesOf(f.dir.path() / "game/program"), program);
}

TEST(Repair, ANameInOverlongUtf8NeverGainsASeparator) {
    // "\xC0\xAF" and "\xC1\x9C" would read as "/" and "\" if overlong forms were taken:
    // "..\xC0\xAF.." would then be "..\.." after every check of the raw name had passed.
    const struct {
        // The literals are split before "evil.c" because "e" is a hexadecimal digit and would be
        // read as part of the escape before it.
        std::string name;
        std::string tool;
    } cases[] = {
        {"program/..\xC0\xAF..\xC0\xAF"
         "evil.c",
         "program\\..\xC0\xAF..\xC0\xAF"
         "evil.c"},
        {"program/a\xC1\x9C", "program\\a\xC1\x9C"},
        {"program/\xC3\xA9t\xC3\xA9.c", "program\\\xE9t\xE9.c"},
    };
    for (const auto& c : cases) {
        // Only a real "/" becomes a separator; the bytes of an overlong form come through
        // unchanged. The last case is the counterpart: valid UTF-8 is converted, so C3 A9 becomes
        // the single byte E9.
        EXPECT_EQ(repair::toolNameOf(c.name), c.tool);
    }
}

// big.c holds 100000 bytes but is listed with 10, so the repair must not rely on the listed size
// while it reads.
TEST(Repair, AnEntryLargerThanItsListedSizeIsRefused) {
    Fixture f;
    const std::string path =
        f.archive(ArchiveFormat::Zip, {file("program/big.c", std::string(100000, 'b')),
                                       file("program/ships/ships.c", "ships of the build")});
    // Patches both entries: ships.c is also listed with 10 bytes although it holds 18.
    understateZipSizes(path, 10);
    const repair::RepairResult result = repair::runRepair(f.options(path));
    // Refused by the repair's own count or by libarchive's check of the sizes.
    EXPECT_TRUE(mentions(result.messages, "more than its listed size") ||
                mentions(result.messages, "wrong size"))
        << (result.messages.empty() ? "" : result.messages[0]);
    // No part of the file may stay behind, not even the 10 bytes that were listed.
    EXPECT_FALSE(fs::exists(f.dir.path() / "game/program/big.c"));
    EXPECT_EQ(result.exitCode(), 1);
}

// The options carry no passphrase, so the entry's data cannot be read; the names in such a zip
// stay readable.
TEST(Repair, EncryptedEntriesGiveAClearMessage) {
    Fixture f;
    const std::string path = f.dir.native("secret.zip");
    // writeArchive returns false when libarchive lacks the encryption, which says nothing about
    // the repair, so the test is skipped and not failed.
    if (!writeArchive(path, ArchiveFormat::Zip, {file("program/ships/ships.c", "secret ships")},
                      true)) {
        GTEST_SKIP() << "this libarchive writes no encrypted zip";
    }
    f.dir.write("game/program/Ships/ships.c", "broken");
    const repair::RepairResult result = repair::runRepair(f.options(path));
    EXPECT_TRUE(mentions(result.messages, "encrypted"))
        << (result.messages.empty() ? "" : result.messages[0]);
    // The broken file is left alone and not overwritten with undecrypted bytes.
    EXPECT_EQ(f.game("program/Ships/ships.c"), "broken");
    EXPECT_EQ(result.exitCode(), 1);
}

TEST(Repair, ATruncatedArchiveIsASourceErrorAndChangesNothing) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    // Plain tar is not compressed, so the 200000 bytes of quests.c make up nearly the whole
    // archive and half of it ends inside that entry.
    const std::string path =
        f.archive(ArchiveFormat::Tar, {file("program/ships/ships.c", "ships of the build"),
                                       file("program/quests/quests.c", std::string(200000, 'q'))});
    std::string bytes = fileBytes(path);
    bytes.resize(bytes.size() / 2);
    putBytes(path, bytes);
    const auto before = filesBelow(f.dir.path() / "game");
    const repair::RepairResult result = repair::runRepair(f.options(path));
    EXPECT_TRUE(mentions(result.messages, "breaks off"))
        << (result.messages.empty() ? "" : result.messages[0]);
    EXPECT_EQ(result.exitCode(), 2);
    // ships.c lies whole before the cut and still is not repaired: the break is found before the
    // first write, which is why the exit code is 2 and not 1.
    EXPECT_EQ(filesBelow(f.dir.path() / "game"), before);
}

// Unlike a cut archive, damage inside an entry comes to light only while the repair is under way,
// so files before it are already written.
TEST(Repair, DamagedDataStopsTheRepairAndKeepsWhatWasRepaired) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    f.dir.write("game/program/quests/quests.c", "broken too");
    std::string noise;
    for (unsigned i = 0; noise.size() < 5000; ++i) {
        // The product wraps around, which unsigned arithmetic allows, and gives the same varied
        // digits on each run. A repeated character would deflate to a few bytes.
        noise += std::to_string(i * 2654435761u);
    }
    const std::string zip =
        f.archive(ArchiveFormat::Zip, {file("program/ships/ships.c", "ships of the build"),
                                       file("program/quests/quests.c", noise)});
    // A byte in the middle of the second entry's data.
    std::string z = fileBytes(zip);
    // Starting at 4 skips the signature at offset 0, which belongs to the first entry.
    const std::size_t second = z.find("PK\x03\x04", 4);
    ASSERT_NE(second, std::string::npos);
    // 30 is the fixed part of a zip local header and 23 the length of "program/quests/quests.c",
    // so another name needs another number. XOR with a value other than zero is sure to change the
    // byte.
    z[second + 30 + 23 + 2500] ^= 0x55;
    putBytes(zip, z);
    const repair::RepairResult result = repair::runRepair(f.options(zip));
    // Exit code 1 and not 2, because ships.c had been repaired before the damage was met.
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_TRUE(mentions(result.messages, "breaks off"))
        << (result.messages.empty() ? "" : result.messages[0]);
    EXPECT_TRUE(mentions(result.messages, "stay repaired"));
    EXPECT_EQ(f.game("program/Ships/ships.c"), "ships of the build");
    // The damaged entry must not reach the game's file, neither whole nor in part.
    EXPECT_EQ(f.game("program/quests/quests.c"), "broken too");
}

// Undo goes by what the repair wrote: a file that has changed since then is the player's work and
// stays. Here one replaced and one added file change, and one of each does not.
TEST(Repair, UndoPutsBackWhatWasReplacedAndRemovesWhatWasAddedWhereStillAsWritten) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    f.dir.write("game/program/quests/quests.c", "broken too");
    const auto before = filesBelow(f.dir.path() / "game/program");
    std::vector<ArchiveEntry> entries = f.build();
    // A second added file, so that one can be changed and the other left as the repair wrote it.
    entries.push_back(file("Build-1.2/program/quests/other.c", "another new file"));
    const repair::RepairResult result =
        repair::runRepair(f.options(f.archive(ArchiveFormat::Zip, entries)));
    // An assertion, because the rest of the test needs a complete repair and its backup.
    ASSERT_EQ(result.exitCode(), 0);
    EXPECT_EQ(repair::lastBackupFolder(f.dir.tool("game")), result.backupFolder);
    // The player changes one replaced file and one added file afterwards.
    f.dir.write("game/program/quests/quests.c", "the player's later change");
    f.dir.write("game/program/quests/other.c", "changed after the repair");
    const repair::UndoResult undo = repair::undoRepair(f.dir.tool("game"), result.backupFolder);
    // new.c and ships.c still hold the repair's bytes, so the first is deleted and the second gets
    // its old content. The two changed files are left.
    EXPECT_EQ(undo.lines, (std::vector<std::string>{"removed\tprogram\\quests\\new.c",
                                                    "left\tprogram\\quests\\other.c",
                                                    "left\tprogram\\quests\\quests.c",
                                                    "put-back\tprogram\\ships\\ships.c"}));
    EXPECT_EQ(repair::undoSummary(undo), "1 put back, 1 removed, 2 left as they are");
    // Files left as they are make the exit code 1, though nothing failed.
    EXPECT_EQ(undo.exitCode(), 1);
    EXPECT_EQ(f.game("program/Ships/ships.c"), "broken");
    EXPECT_EQ(f.game("program/quests/quests.c"), "the player's later change");
    EXPECT_FALSE(fs::exists(f.dir.path() / "game/program/quests/new.c"));
    // The backup stays, and undoing twice changes nothing more.
    EXPECT_TRUE(fs::exists(f.dir.path() / "game/backups/2026-05-04-03-02-01/repair-list.txt"));
    // The test itself takes the two changed files back to their state before the repair. The
    // second undo then finds every listed file as it was and has nothing left to do, so it returns
    // 0.
    f.dir.write("game/program/quests/quests.c", "broken too");
    fs::remove(f.dir.path() / "game/program/quests/other.c");
    const repair::UndoResult again = repair::undoRepair(f.dir.tool("game"), result.backupFolder);
    EXPECT_EQ(again.exitCode(), 0);
    auto after = filesBelow(f.dir.path() / "game/program");
    EXPECT_EQ(after, before);

    // A backup folder that does not exist gives 2, as an unusable source does for a repair.
    const repair::UndoResult missing =
        repair::undoRepair(f.dir.tool("game"), f.dir.tool("nowhere"));
    EXPECT_EQ(missing.exitCode(), 2);
}

TEST(Repair, AGameFileThatIsALinkOutOfTheTreeIsNotWrittenThrough) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need rights on Windows";
#else
    Fixture f;
    f.dir.write("outside/victim.c", "not the game's");
    fs::remove(f.dir.path() / "game/program/Ships/ships.c");
    // Two ways out of the tree: the file itself is a link, and further down a folder on the way to
    // the file is one. Both lead to victim.c.
    fs::create_symlink(f.dir.path() / "outside/victim.c",
                       f.dir.path() / "game/program/Ships/ships.c");
    fs::create_directory_symlink(f.dir.path() / "outside", f.dir.path() / "game/program/linked");
    const repair::RepairResult result = repair::runRepair(f.options(
        f.archive(ArchiveFormat::Zip, {file("program/ships/ships.c", "ships of the build"),
                                       file("program/linked/victim.c", "ships of the build")})));
    // Both entries end as failed; neither is written through the link, nor does the run stop at
    // the first.
    EXPECT_EQ(linesOf(result), (std::vector<std::string>{"failed\tprogram\\linked\\victim.c",
                                                         "failed\tprogram\\ships\\ships.c"}));
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_EQ(readBytes(f.dir.native("outside/victim.c")), "not the game's");
    // The dry run says as much.
    repair::RepairOptions dry = f.options(f.dir.native("build.archive"));
    dry.dryRun = true;
    EXPECT_EQ(linesOf(repair::runRepair(dry)), linesOf(result));
#endif
}

// One file that cannot be replaced must not keep the others from being repaired.
TEST(Repair, AFileThatCannotBeWrittenIsReportedAndTheOthersRepaired) {
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    f.dir.write("game/program/quests/quests.c", "broken too");
    // A folder where the file should be: it cannot be replaced.
    fs::remove(f.dir.path() / "game/program/quests/quests.c");
    // The folder is not empty, so a plain remove cannot clear it out of the way either.
    f.dir.mkdir("game/program/quests/quests.c/inside");
    const repair::RepairResult result =
        repair::runRepair(f.options(f.archive(ArchiveFormat::Zip, f.build())));
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_EQ(f.game("program/Ships/ships.c"), "ships of the build");
    // Looks for this one outcome only; the lines for the other files are checked by other tests.
    EXPECT_TRUE(std::find(result.files.begin(), result.files.end(),
                          repair::FileOutcome{repair::Outcome::Failed,
                                              "program\\quests\\quests.c"}) != result.files.end());
}

TEST(Repair, AFileTheGameHoldsOpenIsReportedNotHalfWritten) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows keeps another program from replacing a file it holds";
#else
    Fixture f;
    f.dir.write("game/program/Ships/ships.c", "broken");
    f.dir.write("game/program/quests/quests.c", "held by the game");
    const HeldFile held(f.dir.native("game/program/quests/quests.c"));
    // Without the file really held the repair would succeed, and the checks below would mean
    // nothing.
    ASSERT_TRUE(held.held());
    const repair::RepairResult result =
        repair::runRepair(f.options(f.archive(ArchiveFormat::Zip, f.build())));
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_TRUE(std::find(result.files.begin(), result.files.end(),
                          repair::FileOutcome{repair::Outcome::Failed,
                                              "program\\quests\\quests.c"}) != result.files.end());
    EXPECT_EQ(f.game("program/Ships/ships.c"), "ships of the build");
    // Exactly these two names: no temporary file stays beside the held one, and new.c was still
    // added.
    EXPECT_EQ(entriesOf(f.dir.path() / "game/program/quests"),
              (std::vector<std::string>{"new.c", "quests.c"}));
#endif
}

#ifndef _WIN32

// The game's files after a kill: every one old or new, and every backup whole.
void expectWholeAfterKill(const Fixture& f, const std::map<std::string, std::string>& old,
                          const std::map<std::string, std::string>& fresh) {
    // Checks only the files that are there; one that vanished is caught by the whole-tree
    // comparisons in the test below.
    for (const auto& [path, bytes] : filesBelow(f.dir.path() / "game/program")) {
        if (path.find(".~") != std::string::npos || path.find("quorrel") != std::string::npos) {
            continue; // a temporary file of the killed save, no part of the tree
        }
        const auto o = old.find(path);
        const auto n = fresh.find(path);
        EXPECT_TRUE((o != old.end() && o->second == bytes) ||
                    (n != fresh.end() && n->second == bytes))
            << path << ": " << bytes.substr(0, 40);
    }
    for (const auto& backup : fs::directory_iterator(f.dir.path() / "game/backups")) {
        for (const auto& [path, bytes] : filesBelow(backup.path())) {
            // The list is made by the repair, so there is no old file to compare it with.
            if (path == "repair-list.txt" || path.find(".~") != std::string::npos ||
                path.find("quorrel") != std::string::npos) {
                continue;
            }
            ASSERT_EQ(path.rfind("program/", 0), 0u) << path;
            // Drops the 8 characters of "program/", since the keys of the old files start below
            // that folder: "program/Ships/ships.c" is looked up as "Ships/ships.c".
            const auto o = old.find(path.substr(8));
            ASSERT_NE(o, old.end()) << path;
            // A backup has to equal the old file in full, because undo has no other source for it.
            EXPECT_EQ(bytes, o->second) << path;
        }
    }
}

TEST(Repair, AKillAtAnyStepLeavesFilesWholeAndALaterRepairOrUndoFinishes) {
    const std::string big(300000, 'n');
    // Runs 9 kill points with two ways to go on, 18 repairs in all, each with a new fixture.
    for (int killAt = 0; killAt < 9; ++killAt) {
        for (const bool undoAfter : {false, true}) {
            SCOPED_TRACE(std::to_string(killAt) + (undoAfter ? " undo" : " repair"));
            Fixture f;
            // The old file is 300006 bytes and the new one 300000, so a file cut off partway
            // equals neither and is noticed.
            f.dir.write("game/program/Ships/ships.c", big + "broken");
            f.dir.write("game/program/quests/quests.c", "broken too");
            const auto old = filesBelow(f.dir.path() / "game/program");
            std::vector<ArchiveEntry> entries = f.build();
            entries[2].bytes = big;
            const std::string source = f.archive(ArchiveFormat::Zip, entries);
            // The repair runs in a child process, because SIGKILL ends it without destructors or
            // cleanup while the parent has to live on to look at the files.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int steps = 0;
                repair::RepairOptions options = f.options(source);
                options.onStep = [&](repair::RepairStep, std::string_view) {
                    // Compares before counting up, so 0 kills at the first step reported and 7 at
                    // the eighth.
                    if (steps++ == killAt) {
                        ::kill(::getpid(), SIGKILL);
                    }
                };
                // Reached to the end only when no step was killed. Leaving by _exit then skips the
                // destructors, so the child neither runs the fixture's cleanup nor goes on with
                // further tests.
                repair::runRepair(options);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            const bool killed = WIFSIGNALED(status);
            // This build takes exactly 8 steps: 0 to 7 kill the child, and 8 lets it finish. A
            // change in the number of steps reported has to be followed here and in the loop's
            // limit.
            EXPECT_EQ(killed, killAt < 8) << killAt;
            // The finished state is the old tree with three files changed; the settings and mine.c
            // stay the player's.
            std::map<std::string, std::string> fresh = old;
            fresh["Ships/ships.c"] = big;
            fresh["quests/quests.c"] = "quests of the build";
            fresh["quests/new.c"] = "a file the game lacks";
            expectWholeAfterKill(f, old, fresh);
            if (undoAfter) {
                // Killed before its list named a file: nothing was touched.
                const std::string backup = repair::lastBackupFolder(f.dir.tool("game"));
                // Empty when the kill came before there was a backup to undo.
                if (!backup.empty()) {
                    EXPECT_EQ(repair::undoRepair(f.dir.tool("game"), backup).exitCode(), 0);
                }
                // Compares the whole tree, so a temporary file left by the killed run would fail
                // it as well.
                EXPECT_EQ(filesBelow(f.dir.path() / "game/program"), old);
            } else {
                // Eight seconds later than the first run, so the second repair has a different
                // time for its backup folder.
                FixedClock later{platform::DateTime{2026, 5, 4, 3, 2, 9}};
                repair::RepairOptions options = f.options(source);
                options.clock = &later;
                EXPECT_EQ(repair::runRepair(options).exitCode(), 0);
                // Starting from a half-repaired tree has to give the same files as one repair
                // without a break.
                EXPECT_EQ(filesBelow(f.dir.path() / "game/program"), fresh);
            }
        }
    }
}

// A small file system of its own, which the repair fills.
class SmallDisk {
public:
    // Mounting needs root. When it fails, the folder is still made but lies on the ordinary disk,
    // so callers have to ask mounted() first.
    explicit SmallDisk(const fs::path& where) : where_(where) {
        fs::create_directories(where);
        mounted_ = ::geteuid() == 0 &&
                   ::mount("quorrel-test", where.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        // Detaches the mount even if something in it is still in use, so the folder below can be
        // removed.
        if (mounted_) {
            ::umount2(where_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

private:
    fs::path where_;
    bool mounted_ = false;
};

TEST(Repair, AFullDiskStopsCleanlyAndSaysWhatWasAndWasNotRepaired) {
    TempDir dir;
    // Declared after dir, so it is destroyed first: the file system is unmounted before the
    // temporary folder goes.
    SmallDisk disk(dir.path() / "disk");
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
    }
    dir.write("disk/game/program/a.c", "broken a");
    dir.write("disk/game/program/z.c", "broken z");
    dir.write("disk/game/program/BuildSettings.h", Settings);
    // The archive lies outside the small disk, which its 400 KiB entry is meant to overfill.
    const std::string source = dir.native("build.zip");
    ASSERT_TRUE(writeArchive(source, ArchiveFormat::Zip,
                             {file("program/a.c", "the build's a"),
                              file("program/big.c", std::string(400 * 1024, 'b')),
                              file("program/z.c", "the build's z")}));
    // Set up by hand because the game lies on the small disk and not in a Fixture. No clock is
    // given, so the backup's name is taken from the result.
    repair::RepairOptions options;
    options.game = dir.tool("disk\\game");
    options.source = source;
    const repair::RepairResult result = repair::runRepair(options);
    EXPECT_EQ(result.exitCode(), 1);
    // big.c needs 400 KiB on a 256 KiB disk. z.c would be tiny but comes after it, so it is
    // reported as failed and not passed over in silence.
    EXPECT_EQ(linesOf(result),
              (std::vector<std::string>{"restored\tprogram\\a.c", "failed\tprogram\\big.c",
                                        "failed\tprogram\\z.c"}));
    EXPECT_TRUE(mentions(result.messages, "the repair stopped"));
    // No part of big.c and no temporary file may stay behind, as either would keep the disk full.
    EXPECT_EQ(filesBelow(dir.path() / "disk/game/program"),
              (std::map<std::string, std::string>{
                  {"BuildSettings.h", Settings}, {"a.c", "the build's a"}, {"z.c", "broken z"}}));
    // Undo still puts back what was repaired.
    EXPECT_EQ(repair::undoRepair(options.game, result.backupFolder).exitCode(), 0);
    EXPECT_EQ(readBytes(dir.native("disk/game/program/a.c")), "broken a");
}

#endif

// The same entries are scanned twice, once as files on disk and once inside archives, and the
// lines must be equal to the byte.
TEST(ArchiveTable, LinesEqualThoseOfTheUnpackedBuild) {
    TempDir dir;
    // Mixes upper and lower case, an empty file, a folder and a name beyond ASCII. The folder is
    // not created on disk below, so the archive scan must give no line for it.
    const std::vector<ArchiveEntry> entries = {
        {"Program/Ships/Ships.c", "abc", EntryType::File, "", 1087300000},
        {"Program/Test.txt", "123456789", EntryType::File, "", 2000000000},
        {"Program/empty.h", "", EntryType::File, "", 1500000000},
        {"Program/nothing/", "", EntryType::Directory, "", 1500000000},
        {"Program/\xC3\xA4rger.c", "umlaut", EntryType::File, "", 1500000001},
    };
    for (const ArchiveEntry& e : entries) {
        if (e.type == EntryType::File) {
            std::string onDisk = e.name;
#ifdef _WIN32
            // The tests' names on Windows are in the ANSI code page.
            if (const auto at = onDisk.find("\xC3\xA4"); at != std::string::npos) {
                onDisk.replace(at, 2, "\xE4");
            }
#endif
            dir.write("unpacked/" + onDisk, e.bytes);
            const fs::path p = dir.path() / "unpacked" / pathOf(onDisk);
            // A freshly written file would have the present time, so it gets the entry's own.
            // from_sys converts from the system clock to the file system's.
            fs::last_write_time(p, fs::file_time_type::clock::from_sys(
                                       std::chrono::system_clock::from_time_t(e.modified)));
        }
    }
    std::vector<std::string> expected;
    hashes::scanBuildTable(
        dir.tool("unpacked"), platform::LocaleFormat{},
        [&](const hashes::ScannedFile&, std::string_view line) { expected.emplace_back(line); });
    // A folder walk and an archive can deliver files in different orders, so both lists are sorted
    // before they are compared.
    std::sort(expected.begin(), expected.end());
    // Tar and TarGz are left out; they use the same pax writer as TarXz and differ only in the
    // compression around it.
    for (const ArchiveFormat format :
         {ArchiveFormat::Zip, ArchiveFormat::SevenZip, ArchiveFormat::TarXz}) {
        const std::string path = dir.native("build.archive");
        ASSERT_TRUE(writeArchive(path, format, entries));
        std::vector<std::string> lines;
        // The second callback receives refused entries. These names are all harmless, so a call to
        // it is a failure.
        repair::scanArchiveTable(
            platform::fromNative(path), platform::LocaleFormat{},
            [&](const hashes::ScannedFile&, std::string_view line) { lines.emplace_back(line); },
            [](std::string_view name, std::string_view reason) {
                ADD_FAILURE() << "refused " << name << ": " << reason;
            });
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, expected) << static_cast<int>(format);
    }
}

} // namespace
