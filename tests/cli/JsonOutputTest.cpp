/*
 * Runs audit, find-games and report on small made-up games, parses what they print with --json,
 * and compares the parsed values, so layout and key order do not matter. The second part asks
 * report for its other formats and checks that each carries the error but not the home folder's
 * path, which the plain text keeps. Every command goes through keepingDirectory, which catches
 * both streams and puts the current directory back.
 */
#include "cli/Commands.h"
#include "cli/ReportCommand.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The commands change the process's current directory, as they do when they run alone.
template <typename Run> Outcome keepingDirectory(Run run) {
    // current_path gives an absolute path, so it still leads back after the command has moved
    // elsewhere.
    const auto saved = std::filesystem::current_path();
    std::ostringstream out;
    std::ostringstream err;
    const int code = run(out, err);
    std::filesystem::current_path(saved);
    return {code, out.str(), err.str()};
}

// Every line gets the same number and date, so the rows of a table differ only in path and
// checksum. As same.c counts as unchanged below, a date unlike the local file's does not make a
// file changed.
std::string tableLine(const std::string& path, const std::string& checksum) {
    return path + "\t" + checksum + "\t818900399\t2004.06.15 13:45:30\r\n";
}

TEST(JsonOutput, AuditHoldsTheCountsAndEveryKindsFilesWithTheTextsExitCode) {
    TempDir dir;
    // Each file stands for one kind. same.c holds the bytes its row was made from, edited.c holds
    // "a" where the row has the checksum of "abc", and added.c has no row. sub/renamed.c has no
    // row either, but its content matches the row of old.c, so the two make one move instead of a
    // new and a missing file. gone.c has a row that no local file matches.
    dir.write("game/program/same.c", "abc");
    dir.write("game/program/edited.c", "a");
    dir.write("game/program/added.c", "123456789");
    dir.write("game/program/sub/renamed.c", "abc abc");
    const std::string table = dir.write("t.crc", tableLine("program\\same.c", "73bb8c64") +
                                                     tableLine("program\\edited.c", "73bb8c64") +
                                                     tableLine("program\\gone.c", "6b9b9319") +
                                                     tableLine("program\\old.c", "ee00d1fb"));
    const std::vector<std::string> args{"--game", dir.native("game"), "--table", table};
    // Copied from the first list so that the two runs differ in --json alone and their exit codes
    // can be compared.
    std::vector<std::string> jsonArgs = args;
    jsonArgs.emplace_back("--json");
    const Outcome text = keepingDirectory(
        [&](std::ostream& out, std::ostream& err) { return runAuditCommand(args, out, err, {}); });
    const Outcome r = keepingDirectory([&](std::ostream& out, std::ostream& err) {
        return runAuditCommand(jsonArgs, out, err, {});
    });
    EXPECT_EQ(r.code, text.code);
    // The audit worked, yet it exits with 1 because it found differences.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "");
    const json document = json::parse(r.out);
    // JSON carries paths in the system's own form. Where a backslash is not a separator,
    // "program\edited.c" is expected as "program/edited.c".
    const char separator = platform::nameableNative("a\\b") ? '\\' : '/';
    const auto path = [separator](std::string p) {
        std::replace(p.begin(), p.end(), '\\', separator);
        return p;
    };
    // nlohmann/json reads a braced list of pairs that start with a string as an object, and other
    // lists as an array. So the counts are one object, while a single path in braces below is an
    // array of one string.
    EXPECT_EQ(document["counts"],
              json({{"unchanged", 1}, {"changed", 1}, {"new", 1}, {"missing", 1}, {"moved", 1}}));
    EXPECT_EQ(document["changed"], json({path("program\\edited.c")}));
    EXPECT_EQ(document["new"], json({path("program\\added.c")}));
    EXPECT_EQ(document["missing"], json({path("program\\gone.c")}));
    EXPECT_EQ(document["moved"], json::array({{{"from", path("program\\old.c")},
                                               {"to", path("program\\sub\\renamed.c")}}}));
    // A kind without files is still present as an empty array, so a reader of the output need not
    // test for the key.
    EXPECT_EQ(document["unreadable"], json::array());
}

TEST(JsonOutput, FindGamesHoldsEveryFolder) {
    TempDir dir;
    const std::string folder = "home/.wine/drive_c/Program Files/Zorv";
    dir.write(folder + "/engine.exe", "MZ");
    dir.write(folder + "/engine.ini", "");
    dir.write(folder + "/program/BuildSettings.h", "");
    game::SearchPlaces places;
    places.home = dir.tool("home");
    // Every variable counts as unset, which leaves the home folder as the only place given to the
    // search.
    places.variable = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    const Outcome found = keepingDirectory([&](std::ostream& out, std::ostream& err) {
        return runFindGamesCommand({"--json"}, out, err, places, {});
    });
    EXPECT_EQ(found.code, 0) << found.err;
    const json document = json::parse(found.out);
    ASSERT_EQ(document["games"].size(), 1U) << found.out;
    // The folder as the system names it.
    EXPECT_TRUE(std::filesystem::equivalent(document["games"][0]["directory"].get<std::string>(),
                                            dir.native(folder)))
        << found.out;
    // The number is not fixed by the test, so only its type is checked.
    EXPECT_TRUE(document["games"][0]["engineModified"].is_number_integer());

    TempDir empty;
    // The same places with a home that was never created: finding nothing exits with 1, but stdout
    // still holds a complete document with an empty list.
    places.home = empty.tool("home");
    const Outcome none = keepingDirectory([&](std::ostream& out, std::ostream& err) {
        return runFindGamesCommand({"--json"}, out, err, places, {});
    });
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(json::parse(none.out), json({{"games", json::array()}}));
}

TEST(JsonOutput, ReportHoldsTheDistinctErrorsMostFrequentFirstWithTheirFilesStatus) {
    TempDir dir;
    dir.write("game/program/ships/ships.c", "x");
    // An entry is a heading line followed by a line of text. The log has three entries, of which
    // the first and last are the same, so two distinct errors come out with the counts 2 and 1.
    // The lone byte E4 has to arrive as the two bytes C3 A4, because JSON text is UTF-8.
    dir.write("game/error.log", "COMPILE ERROR - file: ships\\ships.c; line: 12\r\nunknown\r\n"
                                "WARNING - no file\r\nsomething \xE4\r\n"
                                "COMPILE ERROR - file: ships\\ships.c; line: 12\r\nunknown\r\n");
    const Outcome r = keepingDirectory([&](std::ostream& out, std::ostream& err) {
        return runReportCommand({"--game", dir.native("game"), "--json"}, out, err,
                                platform::LocaleFormat{});
    });
    EXPECT_EQ(r.code, 0) << r.err;
    const json document = json::parse(r.out);
    ASSERT_EQ(document["errors"].size(), 2U) << r.out;
    json first = document["errors"][0];
    // The file differs from the build's: its dates and checksums come as the report shows them.
    EXPECT_EQ(first["buildDate"], "not in hash table");
    EXPECT_EQ(first["buildChecksum"], "00000000");
    EXPECT_EQ(first["localChecksum"].get<std::string>().size(), 8U);
    // The local date and checksum are not spelled out here and the build's were checked above.
    // With all four removed, the rest can be compared as a whole, which also catches a key too
    // many.
    for (const char* detail : {"localDate", "buildDate", "localChecksum", "buildChecksum"}) {
        first.erase(detail);
    }
    EXPECT_EQ(first, json({{"count", 2},
                           {"type", "COMPILE ERROR"},
                           {"file", "program\\ships\\ships.c"},
                           {"line", "12"},
                           {"error", "unknown"},
                           {"status", "File is newer as the file from build"}}));
    // An error that names no file has no file details, and the keys are left out instead of being
    // empty.
    EXPECT_FALSE(document["errors"][1].contains("localDate"));
    EXPECT_EQ(document["errors"][1]["count"], 1);
    EXPECT_EQ(document["errors"][1]["error"], "something \xC3\xA4");
    EXPECT_EQ(document["errors"][1]["status"], "File is not named by the error");
}

} // namespace

namespace {

// A game whose error log names a changed script, in a home folder of the test's own.
struct SharedGame {
    TempDir dir;
    SharedGame() {
        dir.write("game/program/ships/ships.c", "x");
        // The error's text is made of characters that HTML reserves, so the html report has to
        // show it as "&lt;b&gt;&amp;".
        dir.write("game/error.log", "COMPILE ERROR - file: ships\\ships.c; line: 12\r\n<b>&\r\n");
        // Puts the full path of the game into the report's input; without it there would be
        // nothing to leave out.
        dir.write("game/system.log", "started from " + dir.native("game") + "\r\n");
    }
    Outcome report(const std::string& format) const {
        return keepingDirectory([&](std::ostream& out, std::ostream& err) {
            return runReportCommand({"--game", dir.native("game"), "--format", format}, out, err,
                                    platform::LocaleFormat{});
        });
    }
};

} // namespace

TEST(ReportFormats, EachFormatCarriesTheErrorsAndLeavesTheHomeFolderOut) {
    SharedGame game;
    // The game lies inside this folder, so its path begins with the home folder's. Both variables
    // are set because systems differ in which one names the home.
    ScopedEnv home("HOME", game.dir.native());
    ScopedEnv profile("USERPROFILE", game.dir.native());
    // "starts" must open the output; "error" is a piece that appears only if the log's entry made
    // it into that format.
    const struct {
        const char* format;
        const char* starts;
        const char* error;
    } cases[] = {
        {"markdown", "## Quorrel report", "| 1 | **NEWER**"},
        {"bbcode", "[b]Quorrel report[/b]", "NEWER"},
        {"html", "<!DOCTYPE html>", "&lt;b&gt;&amp;"},
    };
    for (const auto& c : cases) {
        const Outcome r = game.report(c.format);
        EXPECT_EQ(r.code, 0) << c.format << r.err;
        EXPECT_TRUE(r.out.starts_with(c.starts)) << c.format << r.out.substr(0, 80);
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.format << r.out;
        EXPECT_EQ(r.out.find(game.dir.native()), std::string::npos) << c.format << r.out;
    }
    // The text is the report the window saves, its paths as they are.
    const Outcome text = game.report("text");
    EXPECT_EQ(text.code, 0);
    EXPECT_NE(text.out.find("started from " + game.dir.native("game")), std::string::npos);
}

TEST(ReportFormats, AnUnknownFormatIsAUsageError) {
    SharedGame game;
    const Outcome r = game.report("pdf");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("quorrel-cli report: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}
