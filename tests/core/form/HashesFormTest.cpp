/*
 * Runs the hash table actions of the main form on a small game in a test folder and compares what
 * they leave behind: the hash pane, the table file, the protocol and its log file, the dialogs and
 * the status bar. The fixture starts the form on the demo game and adds files with known content;
 * a test then queues its dialog answers, runs an action and looks at the results. Generating a
 * local table writes quorrel.crc, while generating a build table also makes the copy
 * quorrel.crc_org, from which the restore action brings the table back. Answers must be queued
 * before the action that asks, and the log's length noted before the action whose lines are
 * compared. The last tests cover the folder tree beside the pane, the tool bar button and the
 * lookups by path.
 */
#include "hashes/FileChecksum.h"
#include "platform/DirectoryListing.h"
#include "platform/Error.h"
#include "support/DemoGame.h"
#include "support/FormHarness.h"
#include "support/ShownPath.h"
#include "util/_4files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Lines = std::vector<std::string>;

// The time 2004-06-15 13:45:30 in the packed form the table stores: years since 1980, month, day,
// hour, minute and half the seconds, from the high bits down. 2004 gives 24 and 30 seconds give
// 15, so the sum is 818900399. It is spelled out here so that the expectation does not depend on
// the packing code under test.
constexpr int packed20040615 = (24 << 25) + (6 << 21) + (15 << 16) + (13 << 11) + (45 << 5) + 15;

// Copies the lines out of the pane, so a test can still compare them after the pane has changed.
Lines paneLines(const Pane& pane) {
    Lines lines;
    for (const auto line : pane.lines()) {
        lines.emplace_back(line);
    }
    return lines;
}

// Gives the protocol lines added since a noted length. The start must not exceed the size of the
// list, which holds as long as the log has only grown since.
Lines linesAfter(const Lines& all, std::size_t start) {
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
}

std::string lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// GoogleTest builds a fresh fixture for each test, so queued answers, protocol and files do not
// carry over from one test to the next.
struct HashesForm : ::testing::Test {
    FormHarness h;
    std::string game;

    void SetUp() override {
        // The form is started before the files below are written, so start-up has not seen them.
        // The tests later open "program" as a relative path, which relies on the game folder being
        // the current one from here on.
        game = startOnDemoGame(h);
        h.dir.write("game/program/Test.txt", "123456789");
        // The date is set explicitly so that the date fields of the row can be predicted. The
        // seconds are even because the packed form counts in steps of two: 30 is kept as 15, while
        // 31 would come out the same.
        setLocalMtime(h.dir.native("game/program/Test.txt"), 2004, 6, 15, 13, 45, 30);
        h.dir.write("game/program/Ships/Ships.c", "abc");
        // A file without content still gets a row, but its checksum field stays empty.
        h.dir.write("game/program/Ships/empty.c", "");
        // A folder without files must add no row; the count of 4 files in the local table depends
        // on that.
        h.dir.mkdir("game/program/nothing");
    }

    // These three are paths for the test's own file access. Texts the form produces are compared
    // with h.toolFile, which gives the path in the tool's spelling.
    std::string hashFile() const { return h.dir.native("app/quorrel.crc"); }
    std::string referenceCopy() const { return h.dir.native("app/quorrel.crc_org"); }
    std::string logFile() const { return h.dir.native("app/Quorrel.log"); }

    // A build's folder holding Program\Ships\Ships.c.
    std::string makeBuild() const {
        // The capitals in Program\Ships\Ships.c matter: the table is expected in lower case, the
        // protocol in the spelling found on disk.
        h.dir.write("Build/Program/Ships/Ships.c", "abc");
        // A file outside Program, which shows that a build scan takes in the whole folder and not
        // just the scripts. With it a build table has two rows.
        h.dir.write("Build/Readme.txt", "a");
        return h.dir.tool("Build");
    }

    // Generates a build table with the question answered Yes and returns the bytes of the table
    // file. One answer is enough while the table file does not exist or was written by the form
    // itself; a file put there by the test after start-up raises a second question.
    std::string generateBuild(const std::string& folder) {
        h.form->stv4Codebase.pointAt(folder);
        h.dialogs.answer(true);
        h.form->a4GenerateBuildHashTableExecute();
        return readBytes(hashFile());
    }
};

TEST_F(HashesForm, LocalTableFillsPaneFileAndProtocolWithOneLinePerFile) {
    // Start-up has already filled the protocol and the log file, so both are noted here and just
    // the additions are compared.
    const std::size_t before = h.log().size();
    const std::string logBefore = readBytes(logFile());
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();

    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "Do you really want to create a new hash table?");
    EXPECT_TRUE(h.dialogs.shown()[0].warning);

    // The expected order comes from the same depth-first walk, so the test requires the rows to
    // follow the walk without fixing the order in which a file system lists its entries.
    Lines files;
    visitFilesDepthFirst("program",
                         [&](const std::string& path, const auto&) { files.push_back(path); });
    ASSERT_EQ(files.size(), 4u); // BuildSettings.h, Test.txt, Ships.c, empty.c
    const Lines hashes = paneLines(h.form->m4Hashes);
    ASSERT_EQ(hashes.size(), files.size());
    Lines protocol = {h.stamp() + "    generate hash values"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = lower(files[i]);
        // The comparison stops after the second tab, at path and checksum. The date fields depend
        // on when the files were written; the row of Test.txt, whose time is set, is checked in
        // full below.
        EXPECT_TRUE(hashes[i].starts_with(path + "\t" + hashes::HashFile(files[i]) + "\t"))
            << hashes[i];
        // The protocol keeps the spelling of the path, unlike the pane, where it is in lower case.
        protocol.push_back("    " + hashes::HashFile(files[i]) + " : " + files[i]);
    }
    // The hash pane takes the whole table once the scan has ended: its first change after
    // the game was found.
    protocol.push_back("    Configuration changed ...");
    protocol.push_back("    " + h.toolFile("quorrel.crc") + " written");
    protocol.push_back(h.stamp() + "    hash values generated");
    EXPECT_EQ(linesAfter(h.log(), before), protocol);

    const auto find = [&](const std::string& start) {
        for (const auto& line : hashes) {
            if (line.starts_with(start)) {
                return line;
            }
        }
        // A visible text instead of an empty one, so that a failed expectation shows that no row
        // matched.
        return std::string("(none)");
    };
    // A full row has four fields: path in lower case, checksum, packed date as a decimal number
    // and the same date as readable text.
    EXPECT_EQ(find("program\\test.txt\t"), "program\\test.txt\t181989fc\t" +
                                               std::to_string(packed20040615) +
                                               "\t2004.06.15 13:45:30");
    // Two tabs in a row are the empty checksum field.
    EXPECT_TRUE(find("program\\ships\\empty.c\t").starts_with("program\\ships\\empty.c\t\t"));
    // The same empty checksum in the protocol: four spaces of indent, nothing, then " : ", which
    // leaves five spaces before the colon.
    EXPECT_EQ(std::count(protocol.begin(), protocol.end(), "     : program\\Ships\\empty.c"), 1);

    EXPECT_EQ(readBytes(hashFile()), h.form->m4Hashes.savedBytes());
    EXPECT_TRUE(readBytes(hashFile()).ends_with("\r\n"));
    // The reference copy belongs to the build table, so generating a local table must not create
    // it.
    EXPECT_FALSE(std::filesystem::exists(referenceCopy()));
    // Every protocol line reached the log file, in order.
    std::string added;
    for (const auto& line : protocol) {
        added += line + "\r\n";
    }
    EXPECT_EQ(readBytes(logFile()), logBefore + added);
    EXPECT_TRUE(h.form->ConfigChanged());
}

// Goes through the actions' execute() and not through the handler methods as the test above does.
// The handler called directly leaves the configuration marked as changed and says so in the
// protocol; through the action, a table that is also on disk must leave neither trace.
TEST_F(HashesForm, TheActionsThatWriteOrRestoreTheTableLeaveNothingUnsaved) {
    h.dir.write("app/quorrel.crc_org", "program\\x\t00000000\t0\tt\r\n");
    const std::size_t before = h.log().size();
    // One answer serves both actions, since restoring asks no question.
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtable.execute();
    ASSERT_EQ(readBytes(hashFile()), h.form->m4Hashes.savedBytes());
    EXPECT_FALSE(h.form->ConfigChanged());
    h.form->a4RestoreBuildHashTable.execute();
    EXPECT_EQ(h.form->m4Hashes.text(), "program\\x\t00000000\t0\tt\r\n");
    EXPECT_FALSE(h.form->ConfigChanged());
    const Lines added = linesAfter(h.log(), before);
    EXPECT_EQ(std::count(added.begin(), added.end(), "    Configuration changed ..."), 0);
    // Leaving asks nothing.
    h.form->a4Exit.execute();
    // An empty list of choices means the question about unsaved changes was not raised on leaving.
    EXPECT_TRUE(h.dialogs.choices().empty());
    EXPECT_TRUE(h.form->quitRequested());
}

TEST_F(HashesForm, ATableThatCouldNotBeWrittenIsAnEditToSave) {
    // Written after start-up, so the form finds a file it does not know and asks before replacing
    // it.
    h.dir.write("app/quorrel.crc", "");
    h.dir.makeReadOnly("app/quorrel.crc");
    // Yes to the new table, and Yes to writing it over the file made since the start.
    h.dialogs.answer(true);
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtable.execute();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_NE(h.form->m4Hashes.text(), "");
    // The pane holds the new table while the file does not, so the change has to stay marked or it
    // would be lost on leaving without a question.
    EXPECT_TRUE(h.form->ConfigChanged());
    EXPECT_EQ(h.log().back(), "    Configuration changed ...");
}

TEST_F(HashesForm, AnEditBeforeStaysMarkedAfterTheTableIsWritten) {
    // A change in another pane. Writing the hash table may drop the mark for its own change, but
    // must not clear one that was there before.
    h.form->m4Locations.setText("Edited\r\n");
    ASSERT_TRUE(h.form->ConfigChanged());
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtable.execute();
    EXPECT_TRUE(h.form->ConfigChanged());
}

TEST_F(HashesForm, LookupsAnswerForAnUnchangedFileAsTheReportNeedsThem) {
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();
    // The report compares the table's date with the file's date through the same packing.
    EXPECT_EQ(h.form->LookupBuildFileDate("program\\Test.txt"),
              hashes::packDate(GetFileDate("program\\Test.txt")));
    EXPECT_EQ(h.form->LookupBuildFileDate("Program\\Test.TXT"), packed20040615);
    EXPECT_EQ(h.form->LookupBuildChecksum("program\\ships\\ships.c"), "73bb8c64");
    // An empty checksum means the file is listed but had no content, while "00000000" with date 0
    // stands for a path that is not in the table. Callers can tell the two apart.
    EXPECT_EQ(h.form->LookupBuildChecksum("program\\ships\\empty.c"), "");
    EXPECT_EQ(h.form->LookupBuildChecksum("program\\missing.c"), "00000000");
    EXPECT_EQ(h.form->LookupBuildFileDate("program\\missing.c"), 0);
}

TEST_F(HashesForm, AnsweringNoChangesNothing) {
    h.form->m4Hashes.setText("kept\r\n");
    const Lines log = h.log();
    const std::string logBytes = readBytes(logFile());
    const std::string folder = makeBuild();
    h.form->stv4Codebase.pointAt(folder);
    // One No for each of the two questions, in the order in which the actions run.
    h.dialogs.answer(false);
    h.dialogs.answer(false);
    h.form->a4GenerateLocalHashtableExecute();
    h.form->a4GenerateBuildHashTableExecute();
    EXPECT_EQ(h.dialogs.questions(),
              (Lines{"Do you really want to create a new hash table?",
                     "Do you really want to create a new build hash table?\r" + shown(folder)}));
    // A hasty Enter keeps the tables: No is the default of both.
    for (const auto& shown : h.dialogs.shown()) {
        EXPECT_EQ(shown.defaultButton, Dialogs::Button::No);
    }
    EXPECT_EQ(h.form->m4Hashes.text(), "kept\r\n");
    EXPECT_EQ(h.log(), log);
    EXPECT_EQ(readBytes(logFile()), logBytes);
    EXPECT_FALSE(std::filesystem::exists(hashFile()));
    EXPECT_FALSE(std::filesystem::exists(referenceCopy()));
}

TEST_F(HashesForm, NoProgramFolderWritesAnEmptyTable) {
    h.form->m4Hashes.setText("old\r\n");
    std::filesystem::remove_all(h.dir.native("game/program"));
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();
    // A missing folder counts as one without files: the old rows go, an empty table file is
    // written and the action still reports its normal end.
    EXPECT_EQ(h.form->m4Hashes.text(), "");
    ASSERT_TRUE(std::filesystem::exists(hashFile()));
    EXPECT_EQ(readBytes(hashFile()), "");
    EXPECT_EQ(h.log().back(), h.stamp() + "    hash values generated");
}

TEST_F(HashesForm, BuildTableIsRelativeToTheFolderAndMakesTheReferenceCopy) {
    const std::string folder = makeBuild();
    int changes = 0;
    int changesWhileDrawn = 0;
    int resumed = 0;
    QObject::connect(&h.form->m4Hashes, &Pane::changed, [&] {
        // Counts the changes of the pane and, separately, those that arrive while it is still
        // being redrawn. The second number has to stay 0, so that the pane is not painted again
        // and again while it is filled.
        ++changes;
        changesWhileDrawn += h.form->m4Hashes.updatesSuspended() ? 0 : 1;
    });
    QObject::connect(&h.form->m4Hashes, &Pane::updatesResumed, [&] { ++resumed; });
    const std::size_t before = h.log().size();

    const std::string table = generateBuild(folder);

    EXPECT_EQ(h.dialogs.questions(),
              Lines{"Do you really want to create a new build hash table?\r" + shown(folder)});
    Lines files;
    visitFilesDepthFirst(folder,
                         [&](const std::string& path, const auto&) { files.push_back(path); });
    const Lines lines = paneLines(h.form->m4Hashes);
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Cuts the folder and the separator after it: the Ships.c below the build folder becomes
        // program\ships\ships.c, the same key a local table has for that file. This is what makes
        // the two tables comparable.
        const std::string relative = lower(files[i].substr(folder.size() + 1));
        EXPECT_TRUE(lines[i].starts_with(relative + "\t")) << lines[i];
    }
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.starts_with("program\\ships\\ships.c\t73bb8c64\t");
                           }),
              lines.end());
    EXPECT_EQ(table, h.form->m4Hashes.savedBytes());
    // The copy is compared with the file byte for byte, because restoring later depends on it.
    EXPECT_EQ(readBytes(referenceCopy()), table);
    const Lines log = linesAfter(h.log(), before);
    EXPECT_EQ(log.front(), h.stamp() + "    generate build hash values");
    EXPECT_EQ(log.back(), h.stamp() + "    build hash values generated");
    // The protocol shows the paths as scanned, below the folder.
    EXPECT_NE(
        std::find(log.begin(), log.end(), "    73bb8c64 : " + folder + "\\Program\\Ships\\Ships.c"),
        log.end());
    // Without at least one change the check for 0 that follows would pass even if no signal had
    // arrived.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(changesWhileDrawn, 0);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(h.form->m4Hashes.updatesSuspended());

    // A trailing separator in the selection changes nothing.
    EXPECT_EQ(generateBuild(folder + "\\"), table);
}

TEST_F(HashesForm, BuildWithoutAFolderAsksForOneAndScansNothing) {
    h.form->m4Hashes.setText("kept\r\n");
    const Lines log = h.log();
    // Stays unused: the missing folder is reported before the question would be asked. The answer
    // is Yes so that a question asked by mistake would let the scan run and show up below.
    h.dialogs.answer(true);
    h.form->a4GenerateBuildHashTableExecute();
    EXPECT_EQ(h.dialogs.informations(), Lines{"Please select the folder of the build first."});
    EXPECT_TRUE(h.dialogs.questions().empty());
    EXPECT_EQ(h.form->m4Hashes.text(), "kept\r\n");
    EXPECT_EQ(h.log(), log);
    EXPECT_FALSE(std::filesystem::exists(hashFile()));
}

TEST_F(HashesForm, BuildWithAMissingFolderSavesAnEmptyTable) {
    // A folder that is selected but does not exist is treated differently from no selection: the
    // action runs to its end and saves an empty table with its reference copy.
    generateBuild(h.dir.tool("nowhere"));
    EXPECT_EQ(readBytes(hashFile()), "");
    EXPECT_TRUE(std::filesystem::exists(referenceCopy()));
    EXPECT_EQ(h.log().back(), h.stamp() + "    build hash values generated");
}

TEST_F(HashesForm, UnwritableHashFileEndsTheBuildActionButRedrawsThePane) {
    h.dir.write("app/quorrel.crc", "old\r\n");
    h.dir.makeReadOnly("app/quorrel.crc");
    const std::string folder = makeBuild();
    h.form->stv4Codebase.pointAt(folder);
    h.dialogs.answer(true);
    h.dialogs.answer(true); // the file appeared since start-up: replace it
    // Run through guard, because the failed write is expected to show up as an error box and not
    // to end the test.
    h.form->guard([&] { h.form->a4GenerateBuildHashTableExecute(); });
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot create file " + shown(h.toolFile("quorrel.crc"))});
    EXPECT_EQ(readBytes(hashFile()), "old\r\n");
    // The copy comes after the table file, so a failed write must not leave a reference copy of a
    // table that was never saved.
    EXPECT_FALSE(std::filesystem::exists(referenceCopy()));
    EXPECT_NE(h.log().back(), h.stamp() + "    build hash values generated");
    // Drawing has to resume on the failing path too, or the pane would stay frozen.
    EXPECT_FALSE(h.form->m4Hashes.updatesSuspended());
    EXPECT_EQ(h.form->m4Hashes.lineCount(), 2u); // the pane keeps the new table
}

TEST_F(HashesForm, RestoreBringsBackTheBuildTableByteForByte) {
    const std::string buildTable = generateBuild(makeBuild());
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();
    // Makes sure the local table has really replaced the build table; otherwise the restore would
    // have nothing to prove.
    ASSERT_NE(readBytes(hashFile()), buildTable);
    const std::size_t questions = h.dialogs.questions().size();
    const Lines log = h.log();

    h.form->a4RestoreBuildHashTableExecute();
    EXPECT_EQ(readBytes(hashFile()), buildTable);
    // Restoring copies and does not move the reference, so it can be repeated.
    EXPECT_EQ(readBytes(referenceCopy()), buildTable);
    EXPECT_EQ(h.form->m4Hashes.savedBytes(), buildTable);
    EXPECT_EQ(h.dialogs.questions().size(), questions);
    // Reloading the pane is a change of the configuration, already marked; the protocol
    // names the file written.
    Lines expected = log;
    expected.push_back("    " + h.toolFile("quorrel.crc") + " written, restored from " +
                       h.toolFile("quorrel.crc_org"));
    EXPECT_EQ(h.log(), expected);
    EXPECT_EQ(h.form->StatusBar.text(),
              "Hash table restored from " + shown(h.toolFile("quorrel.crc_org")));
}
// The path of a file of the test as the system names it: with "/" on POSIX.
TEST_F(HashesForm, TheStatusBarAndTheBoxNameTheTablesAsTheSystemDoesAndTheProtocolAsTheTool) {
    generateBuild(makeBuild());
    h.form->a4RestoreBuildHashTableExecute();
    EXPECT_EQ(h.form->StatusBar.text(),
              "Hash table restored from " + shown(h.toolFile("quorrel.crc_org")));
#ifndef _WIN32
    // On POSIX the path shown to the user must not contain the tool's backslashes, while the
    // protocol line below keeps them.
    EXPECT_EQ(h.form->StatusBar.text().find('\\'), std::string::npos) << h.form->StatusBar.text();
#endif
    const std::string written = "    " + h.toolFile("quorrel.crc") + " written, restored from " +
                                h.toolFile("quorrel.crc_org");
    EXPECT_EQ(h.log().back(), written);
    const std::string logBytes = readBytes(logFile());
    EXPECT_NE(logBytes.find(written + "\r\n"), std::string::npos);

    // Without the reference copy the second restore falls back to the table file, which has its
    // own wording in the box and the protocol.
    std::filesystem::remove(referenceCopy());
    h.form->a4RestoreBuildHashTableExecute();
    ASSERT_EQ(h.dialogs.informations().size(), 1u);
    const std::string box = h.dialogs.informations()[0];
    // rfind with position 0 can match just at the beginning, so a result of 0 means that the box
    // starts with this text.
    EXPECT_EQ(box.rfind("There is no saved build hash table to restore:\r" +
                            shown(h.toolFile("quorrel.crc_org")) +
                            "\r\rThe hash table was reloaded from\r" +
                            shown(h.toolFile("quorrel.crc")) + "\r\r",
                        0),
              0u)
        << box;
    EXPECT_EQ(h.log().back(), "    Hash table reloaded from " + h.toolFile("quorrel.crc"));
}

TEST_F(HashesForm, TheStatusBarSaysWhatTheLocalTableHolds) {
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();
    // The count is of files listed, so empty.c is included although it has no checksum.
    EXPECT_EQ(h.form->StatusBar.text(),
              "Local hashes generated: 4 files in " + shown(h.toolFile("quorrel.crc")));
}

TEST_F(HashesForm, TheStatusBarCountsTheFoldersThatCouldNotBeRead) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders are locked by access lists, which Wine does not enforce";
#else
    // Root can read a folder whatever its mode, so there would be no unreadable folder to count.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    // The file in the locked folder cannot be found by the scan. The count therefore stays at 4
    // files, and the folder itself is reported instead.
    h.dir.write("game/program/locked/x.c", "x");
    ::chmod(h.dir.native("game/program/locked").c_str(), 0);
    h.dialogs.answer(true);
    h.form->a4GenerateLocalHashtableExecute();
    ::chmod(h.dir.native("game/program/locked").c_str(), 0755);
    EXPECT_EQ(h.form->StatusBar.text(), "Local hashes generated: 4 files in " +
                                            h.toolFile("quorrel.crc") +
                                            "; 1 folder could not be read (see the Protocol page)");
#endif
}

TEST_F(HashesForm, RestoreWithoutReferenceCopyReloadsTheTableFileAndSaysWhy) {
    // Ends in a bare line feed on purpose: the pane shows the row with "\r\n", so loading brings
    // the line ends into one form.
    h.dir.write("app/quorrel.crc", "a\tb\t1\td\n");
    // An edit that the reload is expected to replace with the content of the table file.
    h.form->m4Hashes.setText("edited\r\n");
    std::size_t before = h.log().size();
    h.form->a4RestoreBuildHashTableExecute();
    EXPECT_EQ(h.form->m4Hashes.text(), "a\tb\t1\td\r\n");
    EXPECT_EQ(linesAfter(h.log(), before),
              (Lines{"    Warning: No saved build hash table : " + h.toolFile("quorrel.crc_org"),
                     "    Hash table reloaded from " + h.toolFile("quorrel.crc")}));
    ASSERT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_EQ(h.dialogs.informations()[0].rfind("There is no saved build hash table to restore:\r" +
                                                    shown(h.toolFile("quorrel.crc_org")) +
                                                    "\r\rThe hash table was reloaded from\r" +
                                                    shown(h.toolFile("quorrel.crc")),
                                                0),
              0u);
    // The way to the table's page goes through Advanced mode, which shows the page.
    EXPECT_NE(h.dialogs.informations()[0].find("choose Options -> Advanced mode, then on the "
                                               "System page's Hashes tab double-click the table"),
              std::string::npos);
    EXPECT_EQ(h.form->StatusBar.text(),
              "Hash table not restored: there is no saved build hash table");

    // Without the table file either: a box that says so, not the load's file error.
    std::filesystem::remove(hashFile());
    // Drops the box of the first run, so the counts below refer to the second one.
    h.dialogs.forget();
    before = h.log().size();
    h.form->a4RestoreBuildHashTableExecute();
    EXPECT_TRUE(h.dialogs.errors().empty());
    ASSERT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_NE(h.dialogs.informations()[0].find("There is no hash table either:\r" +
                                               shown(h.toolFile("quorrel.crc"))),
              std::string::npos);
    EXPECT_EQ(linesAfter(h.log(), before),
              Lines{"    Error: Hash table not restored, no saved build hash table : " +
                    h.toolFile("quorrel.crc_org")});
    // With nothing to load, the pane keeps its last content, and no empty table file is created in
    // place of the missing one.
    EXPECT_EQ(h.form->m4Hashes.text(), "a\tb\t1\td\r\n");
    EXPECT_FALSE(std::filesystem::exists(hashFile()));
}

TEST_F(HashesForm, ACancelledScanLeavesOneProtocolLine) {
    h.dir.write("app/quorrel.crc", "kept\r\n");
    h.form->m4Hashes.setText("kept\r\n");
    const std::string build = makeBuild();
    using Run = std::function<void()>;
    // Both scans go through the same checks. The second starts from the same state as the first,
    // because a cancelled scan must change neither pane nor file.
    const std::pair<const char*, Run> scans[] = {
        {"local", [&] { h.form->a4GenerateLocalHashtableExecute(); }},
        {"build",
         [&] {
             h.form->stv4Codebase.pointAt(build);
             h.form->a4GenerateBuildHashTableExecute();
         }},
    };
    for (const auto& [name, run] : scans) {
        SCOPED_TRACE(name);
        // Set again for each scan, as is the answer. One Yes is enough even though the table file
        // was made after start-up, because the cancelled scan does not get as far as replacing it.
        h.progress.cancelAtUpdate(1);
        h.dialogs.answer(true);
        const std::size_t before = h.log().size();
        run();
        // Exactly one line: the heading "generate hash values" and the lines of files already
        // scanned must not appear either.
        EXPECT_EQ(linesAfter(h.log(), before),
                  Lines{h.stamp() + "    hash scan cancelled; the hash table is unchanged"});
        EXPECT_EQ(h.form->m4Hashes.text(), "kept\r\n");
        EXPECT_EQ(readBytes(hashFile()), "kept\r\n");
    }
}

TEST_F(HashesForm, DoubleClickShowsTheFolderTreeBesideThePane) {
    const struct {
        int page;
        int tree;
    } cases[] = {{601, 296}, {600, 296}, {8, 0}, {3, 0}};
    for (const auto& c : cases) {
        h.form->ts4HashesWidth = c.page;
        h.form->m4HashesDblClick();
        EXPECT_TRUE(h.form->sp4Hashes.visible());
        EXPECT_EQ(h.form->sp4Hashes.width(), 8);
        EXPECT_TRUE(h.form->stv4Codebase.visible());
        EXPECT_EQ(h.form->stv4Codebase.width(), c.tree) << c.page;
    }
}

TEST_F(HashesForm, ToolBarButtonShowsTheBuildActionOnlyWhileTheTreeHasTheFocus) {
    int changed = 0;
    QObject::connect(h.form.get(), &TMainForm::toolButtonChanged, [&] { ++changed; });
    // The button is a pointer to the action it currently stands for, so the test compares
    // addresses: a4Disabled without the focus, the build action with it.
    EXPECT_EQ(h.form->tb4GenerateBuildHashTable, &h.form->a4Disabled);
    EXPECT_EQ(h.form->tb4GenerateBuildHashTable->caption(), " ");
    EXPECT_FALSE(h.form->tb4GenerateBuildHashTable->enabled());

    h.form->stv4CodebaseEnter();
    EXPECT_EQ(h.form->tb4GenerateBuildHashTable, &h.form->a4GenerateBuildHashTable);
    EXPECT_EQ(h.form->tb4GenerateBuildHashTable->caption(), "Gen. hashes");
    EXPECT_TRUE(h.form->tb4GenerateBuildHashTable->enabled());
    // Entering again while the tree already has the focus changes nothing, so no second signal is
    // sent.
    h.form->stv4CodebaseEnter();
    EXPECT_EQ(changed, 1);

    h.form->stv4CodebaseExit();
    EXPECT_EQ(h.form->tb4GenerateBuildHashTable, &h.form->a4Disabled);
    EXPECT_EQ(changed, 2);
}

TEST_F(HashesForm, LookupsMatchTheWholePathFieldIgnoringCase) {
    // The row of a.cfg comes first on purpose: "program\a.c" is also the beginning of
    // "program\a.cfg", so a search by prefix would return 5 and 11111111 instead of 6 and
    // 22222222.
    h.form->m4Hashes.setText("program\\a.cfg\t11111111\t5\td\r\n"
                             "program\\a.c\t22222222\t6\td\r\n"
                             "PROGRAM\\UPPER.C\t33333333\t-7\td\r\n"
                             "program\\noday.c\t\t8\td\r\n"
                             "program\\bad.c\t44444444\tabc\td\r\n");
    const struct {
        const char* path;
        std::int32_t date;
        const char* checksum;
    } cases[] = {
        {"Program\\A.c", 6, "22222222"},      {"program\\a.cfg", 5, "11111111"},
        {"program\\upper.c", -7, "33333333"}, {"program\\noday.c", 8, ""},
        {"program\\a", 0, "00000000"},        {"program\\a.c\t2", 0, "00000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.form->LookupBuildFileDate(c.path), c.date) << c.path;
        EXPECT_EQ(h.form->LookupBuildChecksum(c.path), c.checksum) << c.path;
    }
    // The checksum is found without reading the date, so a bad date field does not get in its way.
    EXPECT_EQ(h.form->LookupBuildChecksum("program\\bad.c"), "44444444");
    try {
        h.form->LookupBuildFileDate("program\\bad.c");
        // Reached when no exception came; without it a lookup that returned a number would pass
        // unnoticed.
        ADD_FAILURE() << "a date field that is no number was read";
    } catch (const platform::ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'abc' is not a valid integer value");
    }
}

} // namespace

TEST_F(HashesForm, AWholeDriveCannotBeTheBuildFolder) {
    h.form->m4Hashes.setText("kept\r\n");
    h.dir.write("app/quorrel.crc", "kept\r\n");
    // A root without a drive, a drive with and without its separator, and a network share or
    // server: all are turned down before the question, so nothing is scanned.
    for (const std::string folder : {"\\", "C:\\", "c:", "\\\\server\\share\\", "\\\\server"}) {
        SCOPED_TRACE(folder);
        h.dialogs.forget();
        h.form->stv4Codebase.pointAt(folder);
        // With Yes as the default, a question that did come up would let the scan start, and the
        // checks of the pane and the file below would notice it.
        h.dialogs.setDefaultAnswer(true);
        h.form->a4GenerateBuildHashTableExecute();
        EXPECT_TRUE(h.dialogs.questions().empty());
        ASSERT_EQ(h.dialogs.informations().size(), 1u);
        EXPECT_EQ(h.dialogs.informations()[0],
                  "A whole drive cannot be the folder of the build:\r" + shown(folder) +
                      "\rPlease select the folder of the build.");
        EXPECT_EQ(h.form->m4Hashes.text(), "kept\r\n");
        EXPECT_EQ(readBytes(h.dir.native("app/quorrel.crc")), "kept\r\n");
    }
}
