/*
 * Checks how files are saved, recovered, appended to and stamped, using real files in a fresh
 * temporary directory for each test. A file with a second hard link, or in a folder that takes no
 * new file, is rewritten in place behind a backup. A hook called at each save step lets the tests
 * kill a save midway or record the order of its steps, after which recovery reads the leftover
 * backup and settles which bytes stand. Saves that are to be killed or run as another user go
 * through helpers, so that the test itself survives to inspect the directory. On Windows only the
 * tests for new files, temporary names and stamps are built.
 */
#include "platform/SafeSave.h"
#include "platform/AppendingFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/SaveSteps.h"
#include "support/ErrorMessage.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "support/TimeLimit.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using platform::RecoveredSave;
using platform::SaveStep;
using platform::WriteResult;

// Old and new differ in length both ways, and every line is numbered, so that a mix of the
// two or a file cut short can never pass for either.
[[maybe_unused]] std::string numberedLines(const std::string& tag, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += tag + " line " + std::to_string(i) + "\r\n";
    }
    return text;
}

#ifndef _WIN32

// Saves that kill the process in the middle, at the step given, as kill -9 would.
platform::SafeSave killingAt(SaveStep step, std::string backupFolder = {}) {
    return platform::SafeSave({std::move(backupFolder), [step](SaveStep reached) {
                                   // The step is captured by value because the hook outlives this
                                   // function inside the returned SafeSave. SIGKILL cannot be
                                   // caught, so no destructor or cleanup code of the save gets to
                                   // run after it.
                                   if (reached == step) {
                                       ::raise(SIGKILL);
                                   }
                               }});
}

// Each case kills a save at one step, runs recovery as the next start would, and then checks the
// bytes, the folder's entries and the reported outcome. The new file counts from TargetSynced on.
// A kill at TargetWritten still brings back the old bytes, although the whole new content has been
// written by then.
TEST(InPlaceSave, AKillAtAnyStepLeavesTheOldFileOrTheNewOne) {
    const std::string oldBytes = numberedLines("old", 4000);
    const struct {
        SaveStep step;
        std::string newBytes;
        bool newExpected; // what the file must be once the next start-up has recovered
    } cases[] = {
        {SaveStep::BackupHalfWritten, numberedLines("new", 1000), false},
        {SaveStep::BackupSynced, numberedLines("new", 1000), false},
        {SaveStep::TargetHalfWritten, numberedLines("new", 1000), false},
        {SaveStep::TargetHalfWritten, numberedLines("new", 9000), false},
        {SaveStep::TargetWritten, numberedLines("new", 1000), false},
        {SaveStep::TargetSynced, numberedLines("new", 1000), true},
        {SaveStep::BackupRemoved, numberedLines("new", 1000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        SCOPED_TRACE(c.newBytes.size());
        TempDir dir;
        dir.write("game/engine.ini", oldBytes);
        // A second name makes the save rewrite the file where it is.
        fs::create_hard_link(dir.path() / "game/engine.ini", dir.path() / "game/linked.ini");
        // The kill must hit a child process, or it would end the test run itself. The 0 is
        // returned only if the save runs to its end. A child that dies by the signal shows up as
        // exit code -1.
        const ChildOutcome outcome = runWithTimeLimit([&] {
            killingAt(c.step).write(dir.tool("game/engine.ini"), c.newBytes);
            return 0;
        });
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.exitCode, -1) << "the save was not stopped";

        // Recovery runs in the surviving parent and finds the interrupted save only through what
        // the child left on disk.
        const std::vector<RecoveredSave> recovered =
            platform::recoverInterruptedSaves(dir.tool("game"));
        const std::string expected = c.newExpected ? c.newBytes : oldBytes;
        // Compared, not printed: the files are long.
        EXPECT_TRUE(readBytes(dir.native("game/engine.ini")) == expected);
        // The second name must show the same bytes, which proves that both the save and the
        // recovery kept the one file behind the two names instead of replacing it.
        EXPECT_TRUE(readBytes(dir.native("game/linked.ini")) == expected);
        EXPECT_EQ(entriesOf(dir.path() / "game"),
                  (std::vector<std::string>{"engine.ini", "linked.ini"}));
        // Once the backup is gone the save is complete, so recovery has nothing to find and
        // reports nothing.
        if (c.step == SaveStep::BackupRemoved) {
            EXPECT_TRUE(recovered.empty());
        } else {
            ASSERT_EQ(recovered.size(), 1u);
            EXPECT_EQ(recovered[0].path, dir.tool("game/engine.ini"));
            // Only these two steps leave a target that recovery has to overwrite with the old
            // bytes. At the two backup steps the target is still untouched, and at TargetSynced it
            // is wholly new, so there the backup is just deleted and reported as Removed.
            const bool mixed =
                c.step == SaveStep::TargetHalfWritten || c.step == SaveStep::TargetWritten;
            EXPECT_EQ(recovered[0].outcome,
                      mixed ? RecoveredSave::Outcome::Restored : RecoveredSave::Outcome::Removed);
        }
    }
}

TEST(InPlaceSave, WithoutAKillTheSaveLeavesOnlyTheNewFile) {
    TempDir dir;
    dir.write("engine.ini", numberedLines("old", 100));
    fs::create_hard_link(dir.path() / "engine.ini", dir.path() / "linked.ini");
    std::vector<SaveStep> steps;
    // The hook holds a reference to the vector, so the vector has to be declared first and outlive
    // the saver. The empty first option means that no separate backup folder is given.
    const platform::SafeSave saves({{}, [&steps](SaveStep step) { steps.push_back(step); }});
    const WriteResult result = saves.write(dir.tool("engine.ini"), numberedLines("new", 10));
    EXPECT_EQ(result, WriteResult::Written);
    // The backup is synced before the first byte of the target changes, and removed only after the
    // target is synced. In any other order a kill could leave no complete copy of either content.
    EXPECT_EQ(steps, (std::vector<SaveStep>{SaveStep::BackupHalfWritten, SaveStep::BackupSynced,
                                            SaveStep::TargetHalfWritten, SaveStep::TargetWritten,
                                            SaveStep::TargetSynced, SaveStep::BackupRemoved}));
    // Read through the other name: had the save put a new file in place of engine.ini, linked.ini
    // would still hold the old lines.
    EXPECT_EQ(readBytes(dir.native("linked.ini")), numberedLines("new", 10));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"engine.ini", "linked.ini"}));
}

TEST(InPlaceSave, AFolderThatTakesNoNewFileHasTheBackupInTheToolsFolder) {
    SKIP_UNLESS_ANOTHER_USER();
    TempDir dir;
    dir.write("game/program/BuildSettings.h", numberedLines("old", 50));
    dir.mkdir("tool");
    ::chmod(dir.native().c_str(), 0755);
    ::chmod(dir.native("game").c_str(), 0755);
    ::chmod(dir.native("game/program").c_str(), 0555);
    ::chown(dir.native("game/program/BuildSettings.h").c_str(), 65534, 65534);
    ::chown(dir.native("tool").c_str(), 65534, 65534);
    // Killed once the file is half new: the backup lies beside the tool, and the next start
    // there puts the old bytes back.
    EXPECT_FALSE(runAsNobody([&] {
        killingAt(SaveStep::TargetHalfWritten, dir.tool("tool"))
            .write(dir.tool("game/program/BuildSettings.h"), numberedLines("new", 20));
        // Reached only if the kill did not happen. The true would then fail the EXPECT_FALSE
        // around the call.
        return true;
    }));
    EXPECT_EQ(entriesOf(dir.path() / "tool").size(), 1u);
    // Recovery is asked about the tool's folder, not the game's, because that is where the backup
    // lies. The file it restores is in another folder.
    const platform::SafeSave saves(platform::SaveOptions{dir.tool("tool"), {}});
    const std::vector<RecoveredSave> recovered = saves.recover(dir.tool("tool"));
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].outcome, RecoveredSave::Outcome::Restored);
    EXPECT_EQ(readBytes(dir.native("game/program/BuildSettings.h")), numberedLines("old", 50));
    EXPECT_TRUE(fs::is_empty(dir.path() / "tool"));
    // Without a folder for the backup the save is refused and says why.
    ::chmod(dir.native("tool").c_str(), 0555);
    // Now neither folder accepts a new file, so no backup can be made. The save must give up
    // before it touches the target, as the unchanged old lines below confirm.
    EXPECT_TRUE(runAsNobody([&] {
        return saves.write(dir.tool("game/program/BuildSettings.h"), "new") ==
               WriteResult::NoBackup;
    }));
    EXPECT_EQ(readBytes(dir.native("game/program/BuildSettings.h")), numberedLines("old", 50));
}

// Mode 0200 lets the owner write the file but not read it, so opening it for writing would succeed
// while no backup can be taken. The hard link rules out replacing the file instead.
TEST(InPlaceSave, AFileThatCannotBeReadWholeIsNeverRewrittenInPlace) {
    SKIP_UNLESS_ANOTHER_USER();
    TempDir dir;
    dir.write("engine.ini", "old content");
    fs::create_hard_link(dir.path() / "engine.ini", dir.path() / "linked.ini");
    ::chmod(dir.native().c_str(), 0755);
    ::chown(dir.native("engine.ini").c_str(), 65534, 65534);
    ::chmod(dir.native("engine.ini").c_str(), 0200);
    EXPECT_TRUE(runAsNobody([&] {
        // The same refusal in both forms: writeWholeFile returns it as a result, while writeFile
        // throws it as a message.
        return platform::writeWholeFile(dir.tool("engine.ini"), "new") == WriteResult::Unreadable &&
               messageOf([&] { platform::writeFile(dir.tool("engine.ini"), "new"); }) ==
                   "Cannot save file " + dir.tool("engine.ini") +
                       ": it has to be rewritten where it is, and that is done only with a copy "
                       "of its old content, which could not be read";
    }));
    ::chmod(dir.native("engine.ini").c_str(), 0600);
    EXPECT_EQ(readBytes(dir.native("linked.ini")), "old content");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"engine.ini", "linked.ini"}));
}

TEST(InterruptedSaves, ABackupBesideAFileMayNameOnlyAFileOfItsFolder) {
    TempDir dir;
    dir.write("outside/secret", "untouched");
    dir.write("game/engine.ini", "current");
    // A planted backup that names a file elsewhere (its name prefix matching) is left alone.
    const std::string planted =
        "QUORREL BACKUP 1\n" + dir.native("outside/secret") + "\n8 3 1\nreplaced";
    // The part of the name before the hex digits matches the file name in the planted path, so
    // only the differing folder can give it away.
    dir.write("game/secret.0123456789abcdef.bak.tmp", planted);
    EXPECT_TRUE(platform::recoverInterruptedSaves(dir.tool("game")).empty());
    EXPECT_EQ(readBytes(dir.native("outside/secret")), "untouched");
    // Someone else's file of that name form without the tool's header stays too.
    dir.write("game/engine.ini.0123456789abcdef.bak.tmp", "not a backup");
    EXPECT_TRUE(platform::recoverInterruptedSaves(dir.tool("game")).empty());
    EXPECT_EQ(readBytes(dir.native("game/engine.ini")), "current");
}

// The aa file is old and unlocked, so the save removes it. The bb file has just been written, and
// the cc file is old but locked, so both stay.
TEST(StaleTemporaries, OnlyThoseAMinuteOldAndHeldByNoSaveAreRemoved) {
    TempDir dir;
    dir.write("engine.ini", "old");
    dir.write("engine.ini.00000000000000aa.tmp", "stale");
    dir.write("engine.ini.00000000000000bb.tmp", "being written");
    dir.write("engine.ini.00000000000000cc.tmp", "held");
    setLocalMtime(dir.native("engine.ini.00000000000000aa.tmp"), 2004, 12, 13, 14, 5, 8);
    setLocalMtime(dir.native("engine.ini.00000000000000cc.tmp"), 2004, 12, 13, 14, 5, 8);
    // The descriptor has to stay open until the save is done, since closing it drops the lock and
    // would make this file look abandoned.
    const int held = ::open(dir.native("engine.ini.00000000000000cc.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The lock stands for another tool's save: a lock of another open file is not this one's.
    EXPECT_EQ(platform::writeWholeFile(dir.tool("engine.ini"), "new"), WriteResult::Written);
    ::close(held);
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"engine.ini", "engine.ini.00000000000000bb.tmp",
                                        "engine.ini.00000000000000cc.tmp"}));
}

TEST(LogTarget, APipeWithAStalledReaderIsRefusedInsteadOfFreezing) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.native("log").c_str(), 0644), 0);
    // A reader that never reads: the pipe fills, and a blocking write would wait forever.
    const int reader = ::open(dir.native("log").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Run in a child under a time limit, so that a write that blocks fails the test after ten
    // seconds instead of hanging it. The reader is opened beforehand without blocking, because a
    // plain open would wait for a writer.
    const ChildOutcome outcome = runWithTimeLimit(
        [&] {
            platform::ignoreBrokenPipes();
            const std::string line(1 << 16, 'x');
            int refused = 0;
            platform::AppendingFile file;
            for (int i = 0; i < 8; ++i) {
                try {
                    file.append(dir.tool("log"), line);
                } catch (const platform::InOutError&) {
                    ++refused;
                }
            }
            // All eight appends must throw, including the first, when the pipe is still empty. The
            // count is turned into an exit code because the parent cannot see the child's
            // variables.
            return refused == 8 ? 0 : 1;
        },
        std::chrono::seconds(10));
    ::close(reader);
    EXPECT_TRUE(outcome.ended) << "the write to the pipe froze";
    EXPECT_EQ(outcome.exitCode, 0);
}

TEST(LogTarget, AFileOrADeviceTakesTheLines) {
    TempDir dir;
    for (const std::string& path : {dir.tool("log.txt"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        platform::AppendingFile file;
        EXPECT_NO_THROW(file.append(path, "line\r\n"));
    }
    EXPECT_EQ(readBytes(dir.native("log.txt")), "line\r\n");
}

#endif

TEST(NewFile, NeverThroughALinkNorOverAFileThatIsThere) {
    TempDir dir;
    dir.write("outside.txt", "not the report's");
    dir.write("reports/2004-12-13-14-05-09.txt", "an earlier report");
    dir.write("reports/2004-12-13-14-05-09 (2).txt", "another");
#ifndef _WIN32
    // The link occupies the name, so the report written below must move on to the next number and
    // leave both the link and its target as they were.
    fs::create_symlink(dir.path() / "outside.txt", dir.path() / "reports/2004-12-13-14-05-10.txt");
#endif
    // The plain name and number 2 are taken, so the report gets number 3, and the path actually
    // used is returned.
    EXPECT_EQ(platform::createNewFile(dir.tool("reports/2004-12-13-14-05-09.txt"), "report"),
              dir.tool("reports/2004-12-13-14-05-09 (3).txt"));
    EXPECT_EQ(readBytes(dir.native("reports/2004-12-13-14-05-09 (3).txt")), "report");
    EXPECT_EQ(readBytes(dir.native("reports/2004-12-13-14-05-09.txt")), "an earlier report");
#ifndef _WIN32
    EXPECT_EQ(platform::createNewFile(dir.tool("reports/2004-12-13-14-05-10.txt"), "linked"),
              dir.tool("reports/2004-12-13-14-05-10 (2).txt"));
    EXPECT_EQ(readBytes(dir.native("outside.txt")), "not the report's");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "reports/2004-12-13-14-05-10.txt"));
#endif
    // A missing folder is not created. The error names the path that was asked for, with no number
    // added.
    EXPECT_EQ(messageOf([&] { platform::createNewFile(dir.tool("missing/r.txt"), "x"); }),
              "Cannot create file " + dir.tool("missing/r.txt"));
}

// A match needs a non-empty file name, a dot, sixteen lower-case hex digits, an optional .bak and
// then .tmp. Upper-case digits, another word in their place or nothing before the dot all fail.
TEST(SaveTemporaryName, TheSavesOwnNamesOnly) {
    const struct {
        const char* name;
        bool expected;
    } cases[] = {
        {"engine.ini.0123456789abcdef.tmp", true},
        {"engine.ini.0123456789abcdef.bak.tmp", true},
        {"engine.ini.0123456789ABCDEF.tmp", false},
        {"engine.ini.backup.tmp", false},
        {"notes.tmp", false},
        {".0123456789abcdef.tmp", false},
        {"engine.ini", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::isSaveTemporaryName(c.name), c.expected) << c.name;
    }
}

TEST(FileStamp, ChangesWithTheContentEvenAtTheSameSizeAndTime) {
    TempDir dir;
    dir.write("engine.ini", "abc");
    const platform::FileStamp first = platform::currentStamp(dir.tool("engine.ini"));
    EXPECT_TRUE(first.exists);
    // A stamp computed from bytes in memory equals the one taken from the file, provided the
    // content is the same.
    EXPECT_EQ(first, platform::stampOf(dir.tool("engine.ini"), "abc"));
    setLocalMtime(dir.native("engine.ini"), 2004, 12, 13, 14, 5, 8);
    const platform::FileStamp timed = platform::currentStamp(dir.tool("engine.ini"));
    // The content is still abc and only the time has moved, which is enough to make the stamps
    // differ.
    EXPECT_NE(timed, first);
    dir.write("engine.ini", "xyz");
    // Writing the file gave it a new time, so the old one is set again. Size and time now match
    // the earlier stamp, and only the content can tell the two apart.
    setLocalMtime(dir.native("engine.ini"), 2004, 12, 13, 14, 5, 8);
    EXPECT_NE(platform::currentStamp(dir.tool("engine.ini")), timed);
    EXPECT_FALSE(platform::currentStamp(dir.tool("missing")).exists);
}

} // namespace
