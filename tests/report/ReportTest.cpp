#include "report/Report.h"
#include "platform/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string sep(59, '-');

std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t + "\r\n";
    }
    return out;
}

std::int32_t packed(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(year - 1980) << 25) |
        (static_cast<std::uint32_t>(month) << 21) | (static_cast<std::uint32_t>(day) << 16) |
        (static_cast<std::uint32_t>(hour) << 11) | (static_cast<std::uint32_t>(minute) << 5) |
        static_cast<std::uint32_t>(second / 2));
}

std::string tableLine(const std::string& path, const std::string& checksum, std::int32_t date) {
    return path + "\t" + checksum + "\t" + std::to_string(date) + "\tdate text\r\n";
}

// A game directory made the current directory for one test, as the report expects it.
class ReportSources : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.mkdir("game"));
    }
    void TearDown() override { std::filesystem::current_path(saved_); }

    TempDir dir;

private:
    std::filesystem::path saved_;
};

TEST_F(ReportSources, ReportOfTheTextsAloneWithTheFilesTheErrorsName) {
    setLocalMtime(dir.write("game/program/same.c", "same"), 2004, 6, 15, 13, 45, 30);
    setLocalMtime(dir.write("game/program/new.c", "123456789"), 2005, 1, 2, 3, 4, 6);
    const std::string table =
        tableLine("program\\same.c", "11111111", packed(2004, 6, 15, 13, 45, 30)) +
        tableLine("program\\new.c", "22222222", packed(2004, 6, 15, 13, 45, 30));
    const std::string same = "T - x: same.c; y: 1\r\nfirst\r\n";
    const std::string changed = "U - x: new.c; y: 2\r\nsecond\r\n";
    const std::string gone = "V - x: gone.c; y: 3\r\nthird\r\n";
    const std::string errorLog = same + changed + same + gone + same + changed;
    platform::LocaleFormat locale;
    locale.timeSeparator = '.';

    const std::string report =
        report::GenerateReport({errorLog, "compiled\r\n", "", table, locale});

    const std::string expected =
        lines({sep,
               "Error summary",
               sep,
               "File ....: program\\same.c",
               "Line ....: 1",
               "Type ....: T",
               "Error ...: first",
               "Count ...: 3",
               "Status ..: File is unchanged",
               sep,
               "File ....: program\\new.c",
               "Line ....: 2",
               "Type ....: U",
               "Error ...: second",
               "Count ...: 2",
               "Status ..: File is newer as the file from build",
               "           Local file : 2005.01.02 03.04.06",
               "           Build file : 2004.06.15 13.45.30",
               "           Local CRC  : 181989fc",
               "           Build CRC  : 22222222",
               sep,
               "File ....: program\\gone.c",
               "Line ....: 3",
               "Type ....: V",
               "Error ...: third",
               "Count ...: 1",
               "Status ..: File is unchanged",
               sep,
               "Error.log",
               sep}) +
        errorLog + "\r\n" +
        lines({sep, "Compile.log", sep, "compiled", "", sep, "System.log", sep, ""});
    EXPECT_EQ(report, expected);
}

TEST_F(ReportSources, ADateThatIsNoNumberStopsAfterTheBlocksBeforeIt) {
    setLocalMtime(dir.write("game/program/bad.c", "x"), 2005, 1, 2, 3, 4, 6);
    const std::string table = "program\\bad.c\t33333333\tnot a date\td\r\n";
    const std::string first = "T - x: first.c; y: 1\r\nm\r\n";
    const std::string bad = "U - x: bad.c; y: 2\r\nn\r\n";
    std::string text = "heading\r\n";
    try {
        report::AppendReportBody(text, {first + first + bad, "", "", table, {}});
        FAIL() << "no error";
    } catch (const platform::ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'not a date' is not a valid integer value");
    }
    EXPECT_EQ(text, "heading\r\n" +
                        lines({sep, "File ....: program\\first.c", "Line ....: 1", "Type ....: T",
                               "Error ...: m", "Count ...: 2", "Status ..: File is unchanged"}));
}

} // namespace
