/*
 * Checks the audit of a game directory against a table of hash lines, both through the command
 * line and through hashes::Audit directly. The command tests share one path: a TempDir receives a
 * game tree and a table file, run calls runAuditCommand with both output streams captured, and
 * exit code, output and error text are compared. The listed cases go through one parameterized
 * test; the others build their own trees. The tests on Audit hand it table text, add files one at
 * a time and read the result after finish.
 */
#include "hashes/Audit.h"
#include "cli/Commands.h"
#include "hashes/FileChecksum.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checksum texts of the file contents used below.
constexpr const char* crcAbc = "73bb8c64";
constexpr const char* crcA = "6b9b9319";
constexpr const char* crcDigits = "181989fc";

// Builds one complete hash line, ended by CR LF. The default 818900399 is the packed form of the
// date text beside it: 24 years after 1980, month 6, day 15, 13:45 and 15 two-second steps.
// Passing another date leaves the text as it is.
std::string tableLine(const std::string& path, const std::string& checksum,
                      const std::string& date = "818900399") {
    return path + "\t" + checksum + "\t" + date + "\t2004.06.15 13:45:30\r\n";
}

struct File {
    std::string path; // below the game directory, "/"-separated
    std::string content;
};

struct Case {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<File> files;
    std::string table;
    std::vector<std::string> lines; // the output before the summary
    std::string summary;
    // 0 when tree and table agree, 1 when something differs; a repeated table line alone leaves it
    // 0.
    int code;
    std::vector<std::string> errors; // texts that stderr holds
};

struct Result {
    int code;
    std::string out;
    std::string err;
};

// The command changes the process's current directory, as it does when it runs alone.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept() : saved_(std::filesystem::current_path()) {}
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;
    ~CurrentDirectoryKept() {
        std::error_code ec;
        // The error_code overload reports a failure without throwing; an exception leaving this
        // destructor would end the whole test program.
        std::filesystem::current_path(saved_, ec);
    }

private:
    std::filesystem::path saved_;
};

// Runs the command once. The command uses defaultTable when args hold no --table. The directory is
// restored on return, and also if the command throws, so the next run starts where this one did.
Result run(const std::vector<std::string>& args, const std::string& defaultTable = {}) {
    const CurrentDirectoryKept kept;
    std::ostringstream out;
    std::ostringstream err;
    const int code = runAuditCommand(args, out, err, defaultTable);
    return {code, out.str(), err.str()};
}

// The command line prints paths as the system names them.
std::string native(std::string line) {
#ifndef _WIN32
    // Changes each backslash in the line, not just those of a path, so an expected text with
    // escapes such as \x07 cannot pass through here.
    std::replace(line.begin(), line.end(), '\\', '/');
#endif
    return line;
}

std::string joined(const std::vector<std::string>& lines, const std::string& summary) {
    std::string text;
    for (const std::string& line : lines) {
        text += native(line) + "\n";
    }
    return text + summary + "\n";
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"EveryKind",
         {{"program/same.c", "abc"},
          {"program/edited.c", "a"},
          {"program/added.c", "123456789"},
          {"program/sub/renamed.c", "abc abc"}},
         tableLine("program\\same.c", crcAbc) + tableLine("program\\edited.c", crcAbc) +
             tableLine("program\\gone.c", crcA) +
             tableLine("program\\old.c", "ee00d1fb"), // the checksum of "abc abc"
         {"new\tprogram\\added.c", "changed\tprogram\\edited.c", "missing\tprogram\\gone.c",
          "moved\tprogram\\old.c\tprogram\\sub\\renamed.c"},
         "1 unchanged, 1 changed, 1 new, 1 missing, 1 moved",
         1,
         {}},
        {"LetterCaseIsIgnored",
         {{"program/Ships/Ships.C", "abc"}},
         tableLine("PROGRAM\\ships\\SHIPS.c", crcAbc),
         {},
         "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved",
         0,
         {}},
        {"SameChecksumUnderItsOwnPathIsUnchanged",
         {{"program/a.c", "abc"}, {"program/b.c", "abc"}},
         tableLine("program\\a.c", crcAbc) + tableLine("program\\b.c", crcAbc),
         {},
         "2 unchanged, 0 changed, 0 new, 0 missing, 0 moved",
         0,
         {}},
        {"NewWithAnotherChecksumIsNotAMove",
         {{"program/b.c", "a"}},
         tableLine("program\\a.c", crcAbc),
         {"missing\tprogram\\a.c", "new\tprogram\\b.c"},
         "0 unchanged, 0 changed, 1 new, 1 missing, 0 moved",
         1,
         {}},
        {"OneMissingFileMovesOnceOnly",
         {{"program/x.c", "abc"}, {"program/y.c", "abc"}},
         tableLine("program\\a.c", crcAbc),
         {"moved\tprogram\\a.c\tprogram\\x.c", "new\tprogram\\y.c"},
         "0 unchanged, 0 changed, 1 new, 0 missing, 1 moved",
         1,
         {}},
        {"FilesWithoutChecksumNeverMove",
         {{"program/empty2.c", ""}},
         tableLine("program\\empty.c", ""),
         {"missing\tprogram\\empty.c", "new\tprogram\\empty2.c"},
         "0 unchanged, 0 changed, 1 new, 1 missing, 0 moved",
         1,
         {}},
        {"DuplicatesFirstWinsNamedOnce",
         {{"program/a.c", "abc"}},
         tableLine("program\\a.c", crcAbc) + tableLine("program\\A.c", crcA) +
             tableLine("program\\a.c", crcA),
         {},
         "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved",
         0,
         {"table line 2 repeats program\\a.c; the first line counts"}},
        {"MalformedLinesAreNamedAndTheRestAudited",
         {{"program/a.c", "abc"}, {"program/b.c", "a"}},
         "garbage\r\n" + tableLine("program\\a.c", crcAbc) + tableLine("program\\b.c", "xyz") +
             tableLine("program\\c.c", crcA, "soon") + tableLine("program\\d.c", crcDigits),
         {"new\tprogram\\b.c", "missing\tprogram\\d.c"},
         "1 unchanged, 0 changed, 1 new, 1 missing, 0 moved",
         1,
         {"table line 1 is no hash line; left out", "table line 3 is no hash line; left out",
          "table line 4 is no hash line; left out"}},
        {"LinesOutsideTheScriptTreeTakeNoPart",
         {{"program/a.c", "abc"}, {"engine.ini", "x"}},
         tableLine("engine.ini", crcA) + tableLine("program\\a.c", crcAbc) +
             tableLine("programs\\b.c", crcA),
         {},
         "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved",
         0,
         {}},
        {"NoScriptTreeMakesEveryListedFileMissing",
         {{"engine.exe", "MZ"}},
         tableLine("program\\a.c", crcAbc),
         {"missing\tprogram\\a.c"},
         "0 unchanged, 0 changed, 0 new, 1 missing, 0 moved",
         1,
         {}},
        {"ATableWithLfLinesReadsAlike",
         {{"program/a.c", "123456789"}},
         std::string("program\\a.c\t") + crcDigits + "\t1\tx\n",
         {},
         "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved",
         0,
         {}},
    };
    return all;
}

class AuditCommandCase : public testing::TestWithParam<Case> {};

TEST_P(AuditCommandCase, SortsEveryFile) {
    const Case& c = GetParam();
    TempDir dir;
    dir.mkdir("game");
    for (const File& file : c.files) {
        dir.write("game/" + file.path, file.content);
    }
    const std::string table = dir.write("quorrel.crc", c.table);
    const Result r = run({"--game", dir.native("game"), "--table", table});
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, joined(c.lines, c.summary));
    for (const std::string& error : c.errors) {
        EXPECT_NE(r.err.find("quorrel-cli audit: " + native(error) + "\n"), std::string::npos)
            << r.err;
    }
    if (c.errors.empty()) {
        EXPECT_EQ(r.err, "");
    }
    // Each problem is named once.
    EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')),
              c.errors.size());

    const Result quiet = run({"--quiet", "--game", dir.native("game"), "--table", table});
    EXPECT_EQ(quiet.code, c.code);
    EXPECT_EQ(quiet.out, c.summary + "\n");
}

INSTANTIATE_TEST_SUITE_P(Audit, AuditCommandCase, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// These errors stop the command before it prints any result: code 2 and an empty stdout. An
// unreadable file also gives 2, but there the summary is still printed.
TEST(AuditCommand, ErrorsExitWithTwoAndSayWhy) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    const std::string table = dir.write("t.crc", tableLine("program\\a.c", crcAbc));
    struct Bad {
        std::vector<std::string> args;
        std::string defaultTable;
        std::string error;
    };
    const std::vector<Bad> bad = {
        {{}, table, "quorrel-cli audit: --game is required"},
        {{"--game"}, table, "quorrel-cli audit: --game: 1 required DIR missing"},
        {{"--game", dir.native("game"), "--verbose"},
         table,
         "quorrel-cli audit: unknown argument '--verbose'"},
        {{"--game", dir.native("nothing"), "--table", table}, {}, "game directory not found"},
        {{"--game", dir.native("game"), "--table", dir.native("none.crc")}, {}, "no hash table"},
        // Without --table the window's table is used; here there is none.
        {{"--game", dir.native("game")}, dir.tool("app\\quorrel.crc"), "no hash table"},
        {{"--game", dir.native("game"), "--table", dir.native("game")}, {}, "no hash table"},
    };
    for (const Bad& b : bad) {
        const Result r = run(b.args, b.defaultTable);
        EXPECT_EQ(r.code, 2) << b.error;
        EXPECT_EQ(r.out, "") << b.error;
        EXPECT_NE(r.err.find(b.error), std::string::npos) << r.err;
    }
}

// The table is written under a slash path and handed over in the backslash form of dir.tool, so
// the command has to turn that form into one the system can open.
TEST(AuditCommand, WithoutTableUsesTheWindowsTable) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    dir.write("app/quorrel.crc", tableLine("program\\a.c", crcAbc));
    const Result r = run({"--game", dir.native("game")}, dir.tool("app\\quorrel.crc"));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved\n");
}

TEST(AuditCommand, ExitCodesFollowTheResult) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    const std::string same = dir.write("same.crc", tableLine("program\\a.c", crcAbc));
    const std::string other = dir.write("other.crc", tableLine("program\\a.c", crcA));
    EXPECT_EQ(run({"--game", dir.native("game"), "--table", same}).code, 0);
    EXPECT_EQ(run({"--game", dir.native("game"), "--table", other}).code, 1);
}

#ifndef _WIN32
// The table lists program\locked\a.c, so an audit that skipped the folder quietly would report
// that file missing and return 1. It has to return 2 and name the folder.
TEST(AuditCommand, AFolderThatCannotBeReadFailsTheAudit) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    dir.write("game/program/locked/a.c", "abc");
    const std::string table = dir.write("t.crc", tableLine("program\\a.c", crcAbc) +
                                                     tableLine("program\\locked\\a.c", crcAbc));
    ::chmod(dir.native("game/program/locked").c_str(), 0);
    // Returns a bool instead of raising an expectation, so the same check can run directly or be
    // handed to runAsNobody. The space and bracket that end the search keep a longer path starting
    // with program/locked from matching.
    const auto audited = [&] {
        const Result r = run({"--game", dir.native("game"), "--table", table});
        return r.code == 2 && r.err.find("Cannot open folder " + native("program\\locked") +
                                         " (") != std::string::npos;
    };
    if (::geteuid() == 0) {
        // Root reads every folder: the audit runs as a user who may not, in a tree that user
        // may otherwise read.
        for (const char* folder : {"", "game", "game/program"}) {
            ::chmod(dir.native(folder).c_str(), 0755);
        }
        ::chmod(table.c_str(), 0644);
        ::chmod(dir.native("game/program/a.c").c_str(), 0644);
        // EXPECT rather than ASSERT in both branches: the test has to reach its last statement,
        // which gives the folder its permissions back.
        EXPECT_TRUE(runAsNobody(audited));
        // The same user reads the rest of the tree: the failure above is the folder's.
        ::chmod(dir.native("game/program/locked").c_str(), 0755);
        ::chmod(dir.native("game/program/locked/a.c").c_str(), 0644);
        EXPECT_TRUE(runAsNobody([&] {
            return run({"--game", dir.native("game"), "--table", table}).code == 0;
        }));
    } else {
        EXPECT_TRUE(audited());
    }
    ::chmod(dir.native("game/program/locked").c_str(), 0755);
}
#endif

// If such a table were accepted as empty, a.c would be new and the code 1. The message is searched
// for, not compared whole, so other lines on stderr are allowed.
TEST(AuditCommand, ATableWithoutAHashLineIsNoTable) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    for (const std::string& text : {std::string(), std::string("\r\n"), std::string("garbage\n")}) {
        const std::string table = dir.write("t.crc", text);
        const Result r = run({"--game", dir.native("game"), "--table", table});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(
            r.err.find("quorrel-cli audit: no hash table: " + table + " holds no hash line\n"),
            std::string::npos)
            << r.err;
    }
}

// Without a checksum there is nothing to compare, so the file is counted nowhere: the table lists
// locked.c, yet changed and missing are both 0. The other file is still audited.
TEST(AuditCommand, AFileThatCannotBeReadIsUnreadableNotChanged) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    const UnreadableFile locked(dir, "game/program/locked.c");
    ASSERT_TRUE(locked.ready());
    const std::string table = dir.write("t.crc", tableLine("program\\a.c", crcAbc) +
                                                     tableLine("program\\locked.c", crcA));
    const Result r = run({"--game", dir.native("game"), "--table", table});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved\n");
    EXPECT_EQ(r.err, "quorrel-cli audit: unreadable: " + native("program\\locked.c") + "\n");
}

#ifndef _WIN32
// Where names differ by letter case, two files may share a table path.
struct TwinCase {
    const char* name;
    std::string table;
    std::vector<std::string> lines;
    std::string summary;
};

// Both files share the table path program\ships.c. A line goes first to the file whose checksum it
// holds, whatever the order of the lines: with both checksums listed both files are unchanged,
// though the first line belongs to Ships.C. A single line that matches neither goes to the file
// spelled as in the table, so ships.c is changed and Ships.C is new. Repeated lines raise no
// message here, as there is a file for each of them.
TEST(AuditCommand, LetterCaseTwinsAreComparedExactCaseFirstAndNamedApart) {
    TempDir dir;
    dir.write("game/program/ships.c", "abc");
    dir.write("game/program/Ships.C", "a");
    const TwinCase cases[] = {
        {"both lines",
         tableLine("program\\ships.c", crcA) + tableLine("program\\ships.c", crcAbc),
         {},
         "2 unchanged, 0 changed, 0 new, 0 missing, 0 moved"},
        {"one line, the exact-case file's",
         tableLine("program\\ships.c", crcAbc),
         {"new\tprogram/Ships.C"},
         "1 unchanged, 0 changed, 1 new, 0 missing, 0 moved"},
        {"one line, the twin's",
         tableLine("program\\ships.c", crcA),
         {"new\tprogram/ships.c"},
         "1 unchanged, 0 changed, 1 new, 0 missing, 0 moved"},
        {"one line, neither's",
         tableLine("program\\ships.c", crcDigits),
         {"new\tprogram/Ships.C", "changed\tprogram/ships.c"},
         "0 unchanged, 1 changed, 1 new, 0 missing, 0 moved"},
        {"two lines, neither's",
         tableLine("program\\ships.c", crcDigits) + tableLine("program\\ships.c", crcDigits),
         {"changed\tprogram/Ships.C", "changed\tprogram/ships.c"},
         "0 unchanged, 2 changed, 0 new, 0 missing, 0 moved"},
    };
    for (const TwinCase& c : cases) {
        const std::string table = dir.write("t.crc", c.table);
        const Result r = run({"--game", dir.native("game"), "--table", table});
        EXPECT_EQ(r.out, joined(c.lines, c.summary)) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

// A table made from a tree must audit without a difference. Hash lines hold lower-cased paths, so
// the five files give three lines for program\ships.c and two for program\sub\x.h. The empty
// SHIPS.c has an empty checksum and must still find its line.
TEST(AuditCommand, ATableJustMadeAuditsCleanTwinsIncluded) {
    TempDir dir;
    dir.write("game/program/ships.c", "abc");
    dir.write("game/program/Ships.C", "a");
    dir.write("game/program/SHIPS.c", "");
    dir.write("game/program/Sub/x.h", "123456789");
    dir.write("game/program/sub/X.H", "123456789");
    std::ostringstream made;
    std::ostringstream madeErr;
    {
        // This command is not called through run, so the directory is restored here, at the end of
        // the inner block and before the audit.
        const CurrentDirectoryKept kept;
        ASSERT_EQ(runHashTableCommand({"--game", dir.native("game")}, made, madeErr), 0)
            << madeErr.str();
    }
    const std::string table = dir.write("t.crc", made.str());
    const Result r = run({"--game", dir.native("game"), "--table", table});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "5 unchanged, 0 changed, 0 new, 0 missing, 0 moved\n");
    EXPECT_EQ(r.err, "");
}

// Output lines are split into fields by TABs, so a raw TAB or line feed in a name would break them
// apart. These print as \t and \n, the other bytes tried here as \x with two hex digits: the bell
// byte 7 gives \x07. A name that comes from the table is escaped like one from the disk.
TEST(AuditCommand, ControlCharactersInNamesArePrintedEscaped) {
    TempDir dir;
    dir.write("game/program/a.c", "abc");
    dir.write("game/program/line\nbreak.c", "a");
    dir.write("game/program/tab\there.c", "a");
    dir.write("game/program/bell\a.c", "a");
    dir.write("game/program/bytes\xF6.c", "a");
    const std::string table = dir.write("t.crc", tableLine("program\\a.c", crcAbc) +
                                                     tableLine("program\\gone\x01.c", crcDigits));
    const Result r = run({"--game", dir.native("game"), "--table", table});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, "new\tprogram/bell\\x07.c\n"
                     "new\tprogram/bytes\\xF6.c\n"
                     "missing\tprogram/gone\\x01.c\n"
                     "new\tprogram/line\\nbreak.c\n"
                     "new\tprogram/tab\\there.c\n"
                     "1 unchanged, 0 changed, 4 new, 1 missing, 0 moved\n");
}
#endif

// The file is matched without regard to case, and the entry keeps the table's spelling a.c, not
// the file's A.c.
TEST(Audit, ChangedFilesKeepBothDates) {
    // The table text is a temporary that ends with this statement, so nothing that add or finish
    // uses later may point into it.
    hashes::Audit audit(tableLine("program\\a.c", crcAbc, "818900399"));
    audit.add({"program\\A.c", crcA, 1'700'000'000});
    const hashes::AuditResult result = audit.finish();
    ASSERT_EQ(result.entries.size(), 1U);
    EXPECT_EQ(result.entries[0].kind, hashes::AuditKind::Changed);
    EXPECT_EQ(result.entries[0].path, "program\\a.c");
    EXPECT_EQ(result.entries[0].tableDate, 818900399);
    EXPECT_EQ(result.entries[0].fileModified, 1'700'000'000);
}

// The file a.c now has the checksum that the table lists for gone.c, yet gone.c stays missing: a
// file with a table line of its own is no target for a move. By contrast moved.c has no line, so
// it takes the missing old.c, whose checksum it shares.
TEST(Audit, ReportShowsSummaryThenGroups) {
    hashes::Audit audit(tableLine("program\\a.c", crcAbc, "818900399") +
                        tableLine("program\\gone.c", crcA) + tableLine("program\\old.c", crcAbc));
    audit.add({"program\\a.c", crcA, 0});
    audit.add({"program\\new.c", crcDigits, 0});
    audit.add({"program\\moved.c", crcAbc, 0});
    const platform::LocaleFormat locale;
    const std::vector<std::string> lines = hashes::auditReportLines(audit.finish(), locale);
    // Time 0 is a different local date and hour in each time zone, so the expected text is
    // computed instead of written out.
    const std::string fileDate = hashes::dateText(platform::localFileTime(0), locale);
    const std::vector<std::string> expected = {
        "Audit of the game files against the hash table",
        "0 unchanged, 1 changed, 1 new, 1 missing, 1 moved",
        "",
        "Changed (date in the table / date of the file):",
        "    program\\a.c    2004.06.15 13:45:30 / " + fileDate,
        "",
        "New:",
        "    program\\new.c",
        "",
        "Missing:",
        "    program\\gone.c",
        "",
        "Moved (from / to):",
        "    program\\old.c -> program\\moved.c",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Audit, TwoNamesOnDiskForOneTablePathKeepTheSecondAsNew) {
    hashes::Audit audit(tableLine("program\\a.c", crcAbc));
    audit.add({"program\\a.c", crcAbc, 0});
    audit.add({"program\\A.c", crcAbc, 0});
    const hashes::AuditResult result = audit.finish();
    EXPECT_EQ(hashes::auditSummary(result.counts),
              "1 unchanged, 0 changed, 1 new, 0 missing, 0 moved");
}

} // namespace

namespace {

// The unreadable B.c is matched to the table's b.c regardless of case, which keeps b.c from being
// missing; new.c has no line and does not count as new. The report keeps the scanned spelling.
TEST(Audit, AnUnreadableFileIsNeitherCountedNorMissingAndTheReportNamesIt) {
    hashes::Audit audit(tableLine("program\\a.c", crcAbc) + tableLine("program\\b.c", crcAbc));
    audit.add({"program\\a.c", crcAbc, 0});
    audit.addUnreadable({"program\\B.c", "", 0});
    audit.addUnreadable({"program\\new.c", "", 0});
    const hashes::AuditResult result = audit.finish();
    EXPECT_EQ(hashes::auditSummary(result.counts),
              "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved");
    EXPECT_EQ(result.unreadable, (std::vector<std::string>{"program\\B.c", "program\\new.c"}));
    const std::vector<std::string> lines = hashes::auditReportLines(result, {});
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"", "Unreadable (neither changed nor unchanged):",
                                              "    program\\B.c", "    program\\new.c"}));
}

} // namespace
