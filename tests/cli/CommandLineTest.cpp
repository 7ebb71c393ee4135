/*
 * Drives the whole command line inside the test process: run() hands a list of arguments to runCli
 * with string streams in place of stdout and stderr, and the tests compare the exit code and both
 * texts. The first tests cover what is settled from the arguments alone: help, the version, and
 * usage errors, which exit with 2 and leave stdout empty. The last two work on a temporary folder:
 * one expects paths with a backslash to be refused, the other asks CliEnvironment::system which
 * settings and table belong to a program at a given place.
 */
#include "QuorrelVersion.h"
#include "cli/Commands.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // No command below gets as far as looking at the computer.
    const int code = runCli(args, out, err, CliEnvironment{});
    return {code, out.str(), err.str()};
}

const std::vector<std::string> commands = {"hash-table", "report", "audit", "find-games"};

TEST(CommandLine, EveryCommandHasItsHelpOnStdout) {
    const Outcome program = run({"--help"});
    EXPECT_EQ(program.code, 0);
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(run({"-h"}).out, program.out);
    EXPECT_EQ(run({"help"}).out, program.out);
    for (const std::string& command : commands) {
        // The spaces on both sides make this a search for the command's own entry, as in "  audit
        // ", and not for its name inside another word.
        EXPECT_NE(program.out.find("  " + command + " "), std::string::npos) << program.out;
        const Outcome help = run({command, "--help"});
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_EQ(help.err, "") << command;
        EXPECT_NE(help.out.find("Usage: quorrel-cli " + command), std::string::npos) << help.out;
        EXPECT_EQ(run({command, "-h"}).out, help.out) << command;
        EXPECT_EQ(run({"help", command}).out, help.out) << command;
        // Help comes before any check of the other arguments.
        EXPECT_EQ(run({command, "--game", "/nowhere", "-h"}).code, 0) << command;
    }
    EXPECT_NE(run({"audit", "--help"}).out.find("--quiet"), std::string::npos);
}

TEST(CommandLine, VersionOnStdout) {
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("quorrel-cli ") + kQuorrelVersion + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, EveryUsageErrorNamesItsCommandAndExitsWithTwo) {
    // Errors found before a command is known start with "quorrel-cli: ", later ones with the
    // command's name as well, so an unknown word after "help" is reported by "quorrel-cli help: ".
    // The empty row is a call with no arguments at all.
    const struct {
        std::vector<std::string> args;
        std::string message; // the first line of stderr
    } cases[] = {
        {{}, "quorrel-cli: no command given"},
        {{"repair-all"}, "quorrel-cli: unknown command 'repair-all'"},
        {{"--verbose"}, "quorrel-cli: unknown argument '--verbose'"},
        {{"help", "bogus"}, "quorrel-cli help: unknown command 'bogus'"},
        {{"hash-table"},
         "quorrel-cli hash-table: Exactly 1 option from [--game,--build] is required"},
        {{"hash-table", "--game", "a", "--build", "b"},
         "quorrel-cli hash-table: Exactly 1 option from [--game,--build] is required and 2 were "
         "given"},
        {{"report"}, "quorrel-cli report: --game is required"},
        {{"report", "--game", "g", "--quiet"}, "quorrel-cli report: unknown argument '--quiet'"},
        {{"audit", "--game"}, "quorrel-cli audit: --game: 1 required DIR missing"},
        {{"audit", "--gmae", "g"}, "quorrel-cli audit: unknown argument '--gmae'"},
        {{"audit", "--game", "g", "extra"}, "quorrel-cli audit: unknown argument 'extra'"},
        {{"find-games", "--all"}, "quorrel-cli find-games: unknown argument '--all'"},
        {{"find-games", "--version"}, "quorrel-cli find-games: unknown argument '--version'"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        // Equality on the cut-out line means that a message with anything added before or after it
        // fails too.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        EXPECT_NE(r.err.find(" --help' for more information.\n"), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

TEST(CommandLine, APathWithABackslashIsRefusedWhereItWouldNameAnotherFile) {
    if (platform::nameableNative("a\\b")) {
        GTEST_SKIP() << "a backslash separates names here";
    }
    TempDir dir;
    // This folder is what "a\b" would reach if the backslash were taken for a separator, so the
    // refusal cannot come from a missing folder.
    dir.mkdir("a/b");
    // Gives the rows with a bad --table an existing --game, so that the error has to name --table.
    dir.write("game/program/x.c", "x");
    const struct {
        std::vector<std::string> args;
        std::string option;
    } cases[] = {
        {{"hash-table", "--game", dir.native("a") + "\\b"}, "--game"},
        {{"hash-table", "--build", dir.native("a") + "\\b"}, "--build"},
        {{"audit", "--game", dir.native("a") + "\\b", "--table", dir.native("t")}, "--game"},
        {{"audit", "--game", dir.native("game"), "--table", dir.native("a") + "\\t.crc"},
         "--table"},
        {{"report", "--game", dir.native("a") + "\\b"}, "--game"},
        {{"report", "--game", dir.native("game"), "--table", "t\\able.crc"}, "--table"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.out, "") << r.err;
        // rfind from position 0 can match only at the start, so the error has to begin with the
        // command and the option at fault.
        EXPECT_EQ(r.err.rfind("quorrel-cli " + c.args[0] + ": " + c.option + ": '", 0), 0u)
            << r.err;
        EXPECT_NE(r.err.find("holds a backslash"), std::string::npos) << r.err;
    }
}

// The window beside the command line keeps its files beside itself, or in the user's
// folders when it is installed; the command line reads the same ones.
TEST(CliEnvironment, TheWindowsFilesWhereverTheWindowKeepsThem) {
    if (platform::namesIgnoreLetterCase()) {
        GTEST_SKIP() << "the window keeps its files beside itself here";
    }
    TempDir dir;
    // Both folders are set to places inside the temporary one, so the settings of whoever runs the
    // tests do not decide the result.
    const ScopedEnv config("XDG_CONFIG_HOME", dir.native("config"));
    const ScopedEnv state("XDG_STATE_HOME", dir.native("state"));
    dir.mkdir("usr/bin");
    dir.mkdir("usr/share/quorrel");
    dir.write("config/quorrel/quorrel.ini", "[Zorv]\r\nZorvDirectory=/games/zorv\r\n");
    const CliEnvironment installed = CliEnvironment::system(dir.tool("usr\\bin\\quorrel-cli"));
    // The table is expected beside quorrel.ini under the config folder, not under the state
    // folder, although both are set.
    EXPECT_EQ(installed.windowTable(), dir.tool("config\\quorrel\\quorrel.crc"));
    EXPECT_EQ(installed.configuredGame(), "/games/zorv");
    // Looking the settings up must not create a settings file beside the installed program.
    EXPECT_FALSE(std::filesystem::exists(dir.native("usr/bin/quorrel.ini")));

    // The file under config still names /games/zorv, so this also shows that a quorrel.ini beside
    // the program goes before the user's.
    dir.write("portable/quorrel.ini", "[Zorv]\r\nZorvDirectory=/games/other\r\n");
    const CliEnvironment portable = CliEnvironment::system(dir.tool("portable\\quorrel-cli"));
    EXPECT_EQ(portable.windowTable(), dir.tool("portable\\quorrel.crc"));
    EXPECT_EQ(portable.configuredGame(), "/games/other");
}

} // namespace
