/*
 * Runs the report command in-process, with string streams in place of the console, and checks exit
 * codes and messages. Bad arguments must give 2, with the reason in the error stream and nothing
 * in the output; an output stream that refuses its bytes must give 1.
 */
#include "cli/ReportCommand.h"
#include "platform/DateTime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

TEST(ReportCommand, BadArgumentsExitWithTwoAndSayWhy) {
    TempDir dir;
    dir.mkdir("game");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "quorrel-cli report: --game is required"},
        {{"--game"}, "quorrel-cli report: --game: 1 required DIR missing"},
        {{"--gmae", dir.native("game")}, "quorrel-cli report: unknown argument '--gmae'"},
        {{"--game", dir.native("missing")}, "game directory not found"},
        {{"--game", dir.native("game"), "--table", dir.native("none.crc")}, "hash table not found"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runReportCommand(c.args, out, err, platform::LocaleFormat{}), 2);
        // A substring search, so a case passes whatever else stands around its message.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
}

// An output that takes no byte, as a full disk does.
class FullOutput : public std::streambuf {
protected:
    // End-of-file here and a count of 0 from xsputn are how a stream buffer reports failure; the
    // ostream then goes bad, which the command can test.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(ReportCommand, AnOutputThatCannotBeWrittenSaysSoAndFails) {
    TempDir dir;
    dir.write("game/error.log", "T - x: a.c; y: 1\r\nmessage\r\n");
    // The current directory belongs to the whole process, so it is put back before the checks.
    const auto saved = std::filesystem::current_path();
    FullOutput full;
    std::ostream out(&full);
    std::ostringstream err;
    const int code = runReportCommand({"--game", dir.native("game")}, out, err, {});
    std::filesystem::current_path(saved);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "quorrel-cli report: cannot write the report\n");
}

} // namespace
