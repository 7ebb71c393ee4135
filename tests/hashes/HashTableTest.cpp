#include "hashes/HashTable.h"
#include "platform/Error.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(HashLine, FourFieldsWithTheLowerCasedPath) {
    const hashes::ScannedFile file{"program\\Test.TXT", "181989fc",
                                   localSeconds(2004, 6, 15, 13, 45, 31)};
    const int packed = (24 << 25) + (6 << 21) + (15 << 16) + (13 << 11) + (45 << 5) + 15;
    EXPECT_EQ(hashes::HashLine(file, platform::LocaleFormat{}),
              "program\\test.txt\t181989fc\t" + std::to_string(packed) + "\t2004.06.15 13:45:30");
}

TEST(HashLine, LettersBeyondAsciiAreLowerCasedAndEmptyChecksumKeepsItsField) {
    const hashes::ScannedFile file{"Program\\\xC4rger \xD6L.c", "",
                                   localSeconds(2010, 1, 2, 3, 4, 6)};
    const std::string line = hashes::HashLine(file, platform::LocaleFormat{});
    EXPECT_TRUE(line.starts_with("program\\\xE4rger \xF6l.c\t\t")) << line;
}

TEST(HashLine, TimesOutsideThePackedRangeGetZeroAndTheirRealDate) {
    const struct {
        std::int64_t modified;
        const char* ending;
    } cases[] = {
        {localSeconds(1975, 3, 4, 5, 6, 8), "\t0\t1975.03.04 05:06:08"},
        {localSeconds(2150, 7, 8, 9, 10, 12), "\t0\t2150.07.08 09:10:12"},
    };
    for (const auto& c : cases) {
        const std::string line = hashes::HashLine({"p\\a", "6b9b9319", c.modified}, {});
        EXPECT_TRUE(line.ends_with(c.ending)) << line;
    }
}

TEST(HashLine, From2044ThePackedDateIsNegative) {
    const std::string line =
        hashes::HashLine({"p\\a", "6b9b9319", localSeconds(2044, 1, 1, 0, 0, 0)}, {});
    EXPECT_NE(line.find("\t-"), std::string::npos) << line;
}

TEST(ScanProtocolLine, PathAsScannedAfterTheChecksum) {
    EXPECT_EQ(hashes::ScanProtocolLine({"program\\Test.txt", "181989fc", 0}),
              "    181989fc : program\\Test.txt");
    EXPECT_EQ(hashes::ScanProtocolLine({"program\\Empty", "", 0}), "     : program\\Empty");
}

TEST(BuildScanRoot, TrailingSeparatorsGo) {
    const struct {
        const char* folder;
        const char* root;
    } cases[] = {
        {"C:\\Build", "C:\\Build"},
        {"C:\\Build\\", "C:\\Build"},
        {"C:\\", "C:"},
        {"\\", ""},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\tmp\\build", "\\tmp\\build"},
        {"\\tmp\\build//", "\\tmp\\build"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::BuildScanRoot(c.folder), c.root) << c.folder;
    }
}

TEST(HashLine, BuildTablesLeaveOutTheFolderPart) {
    const struct {
        const char* root;
        const char* path;
        const char* start;
    } cases[] = {
        {"C:\\Build", "C:\\Build\\Program\\Ships\\Ships.c", "program\\ships\\ships.c\t"},
        // A POSIX folder can occur again below itself; only the start is the folder.
        {"\\tmp\\b", "\\tmp\\b\\tmp\\b\\x", "tmp\\b\\x\t"},
        // The root of a drive, the POSIX root and a share leave no leading separator.
        {"C:", "C:\\A.c", "a.c\t"},
        {"", "\\bin\\a", "bin\\a\t"},
        {"\\\\Server\\Share", "\\\\Server\\Share\\a", "a\t"},
    };
    for (const auto& c : cases) {
        const std::string root = c.root;
        const std::string line =
            hashes::HashLine({c.path, "", 0}, platform::LocaleFormat{}, root.size() + 1);
        EXPECT_TRUE(line.starts_with(c.start)) << c.root << ": " << line;
    }
}

TEST(FindHashLine, WholePathFieldIgnoringCase) {
    const std::string table = "program\\a.cfg\t11111111\t5\td\r\n"
                              "program\\a.c\t22222222\t6\td\r\n"
                              "PROGRAM\\UPPER.C\t33333333\t7\td\r\n"
                              "program\\\xC4.c\t44444444\t8\td\r\n"
                              "notab\r\n"
                              "program\\last.c\t55555555\t9\td";
    const struct {
        const char* path;
        const char* line; // nullptr: no line
    } cases[] = {
        {"Program\\A.c", "program\\a.c\t22222222\t6\td"},
        {"program\\a.cfg", "program\\a.cfg\t11111111\t5\td"},
        {"program\\upper.c", "PROGRAM\\UPPER.C\t33333333\t7\td"},
        {"PROGRAM\\\xE4.C", "program\\\xC4.c\t44444444\t8\td"},
        {"notab", "notab"},
        {"program\\last.c", "program\\last.c\t55555555\t9\td"},
        {"program\\a", nullptr},
        {"program", nullptr},
        {"program\\a.c\t22222222", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = hashes::FindHashLine(table, c.path);
        if (c.line == nullptr) {
            EXPECT_FALSE(found.has_value()) << c.path;
        } else {
            ASSERT_TRUE(found.has_value()) << c.path;
            EXPECT_EQ(*found, c.line) << c.path;
        }
    }
    EXPECT_FALSE(hashes::FindHashLine("", "a").has_value());
}

TEST(PackedDateField, SignedDecimalNumbers) {
    const struct {
        const char* field;
        std::int32_t value;
    } cases[] = {
        {"0", 0},    {"813916094", 813916094},   {"-1", -1},
        {"+12", 12}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashes::PackedDateField(c.field), c.value) << c.field;
    }
}

TEST(PackedDateField, AnythingElseRaisesQuotingTheField) {
    for (const char* field :
         {"abc", "", "12a", " 12", "12 ", "-", "+", "+-1", "2147483648", "2004.06.15 13:45:30"}) {
        try {
            hashes::PackedDateField(field);
            ADD_FAILURE() << "no error for '" << field << "'";
        } catch (const platform::ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(field) + "' is not a valid integer value");
        }
    }
}

} // namespace
