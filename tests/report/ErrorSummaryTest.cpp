/*
 * Checks how pairs of log lines become counted and sorted error records. Entries go in as lines
 * through summarise, or as raw text through summariseText, and come back with rising counts, so
 * the most frequent error stands last. recordFromEntry splits one pair into its fields and
 * formatRecord joins a record with tabs; the generated logs use the first to build the expected
 * records and the second to compare them. The tests share no state, and their order does not
 * matter.
 */
#include "report/ErrorSummary.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using report::ErrorRecord;
using report::formatRecord;
using report::recordFromEntry;
using report::summariseLines;

namespace {

// The views borrow the bytes of lines and are gone when this returns. Callers often pass a
// temporary list as well, so the records have to hold their own text for the checks made on them
// later.
std::vector<ErrorRecord> summarise(const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return summariseLines(views);
}

// Keeps the order of the records, so comparing the result with a list checks order, counts and
// fields at once.
std::vector<std::string> formatted(const std::vector<ErrorRecord>& records) {
    std::vector<std::string> texts;
    for (const auto& r : records) {
        texts.push_back(formatRecord(r));
    }
    return texts;
}

} // namespace

// In "T - x: a\b.c; y: 12" the type is the text before the dash, the file lies between the first
// colon and the semicolon, and the line number follows the next colon. Blanks and tabs around a
// field are dropped. The file gets "program\" in front even when it is empty, so a missing name
// shows as that prefix alone.
TEST(RecordFromEntry, SplitsTheFirstLineAndTakesTheSecondWhole) {
    struct Case {
        const char* first;
        const char* second;
        ErrorRecord expected;
    };
    const Case cases[] = {
        {"T - x: a\\b.c; y: 12", "message", {1, "T", "program\\a\\b.c", "12", "message"}},
        // The message keeps its own ":" and ";"; the line number is not followed by anything.
        {"RUNTIME error - file: quests\\quests.c; line: 143",
         "function 'SetQuestHeader': no such quest; 'Smugglers'",
         {1, "RUNTIME error", "program\\quests\\quests.c", "143",
          "function 'SetQuestHeader': no such quest; 'Smugglers'"}},
        {"T - x: a\\b.c; y: 12", "bad: value", {1, "T", "program\\a\\b.c", "12", "bad: value"}},
        // A further ":" after the line number ends the line field.
        {"T - x: a.c; y: 12: more", "m", {1, "T", "program\\a.c", "12", "m"}},
        // Without "-" the whole first line is the type, never the second line too.
        {"  no dash: f.c; at: 7 ",
         "  msg\t",
         {1, "no dash: f.c; at: 7", "program\\f.c", "7", "msg"}},
        {"plain", "", {1, "plain", "program\\", "", ""}},
        {"", "", {1, "", "program\\", "", ""}},
        // A TAB that belongs to the line's text stays inside its field.
        {"T - x:\ta.c ; y: 12", "one\ttwo", {1, "T", "program\\a.c", "12", "one\ttwo"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recordFromEntry(c.first, c.second, 1), c.expected)
            << c.first << " / " << c.second;
    }
}

TEST(FormatRecord, PadsTheCountToFourDigitsAndSeparatesByTab) {
    // Four digits are the least width, not a limit: 3 would give 0003, but 12345 keeps all five
    // digits. Empty fields still get their tabs, so the columns stay in place.
    EXPECT_EQ(formatRecord({1, "T", "program\\a.c", "12", "m"}), "0001\tT\tprogram\\a.c\t12\tm");
    EXPECT_EQ(formatRecord({12345, "", "program\\", "", ""}), "12345\t\tprogram\\\t\t");
    EXPECT_EQ(formatRecord({10, "a", "b", "c", "d"}), "0010\ta\tb\tc\td");
}

TEST(SummariseLines, EmptyLogGivesNoRecords) {
    EXPECT_TRUE(summarise({}).empty());
}

TEST(SummariseLines, SingleLineIsOneEntryWithEmptySecondLine) {
    // The missing second line counts as empty text, which is why the result ends in a tab.
    EXPECT_EQ(formatted(summarise({"T - x: a.c; y: 1"})),
              (std::vector<std::string>{"0001\tT\tprogram\\a.c\t1\t"}));
}

TEST(SummariseLines, OddLineCountGivesTheLastEntryAnEmptySecondLine) {
    // Pairs are taken from the top: the first two lines make entry A, and the third opens entry B
    // with nothing after it.
    const auto records = summarise({"A - x: a.c; y: 1", "first", "B - x: b.c; y: 2"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (ErrorRecord{1, "A", "program\\a.c", "1", "first"}));
    EXPECT_EQ(records[1], (ErrorRecord{1, "B", "program\\b.c", "2", ""}));
}

TEST(SummariseLines, MostFrequentErrorIsLast) {
    // A occurs three times and B once. A comes first in the log and in the alphabet, so only the
    // count can put it last.
    const auto records = summarise({"A - x: a.c; y: 1", "m", "B - x: b.c; y: 2", "n",
                                    "A - x: a.c; y: 1", "m", "A - x: a.c; y: 1", "m"});
    EXPECT_EQ(formatted(records), (std::vector<std::string>{"0001\tB\tprogram\\b.c\t2\tn",
                                                            "0003\tA\tprogram\\a.c\t1\tm"}));
}

// As padded text the counts would sort 0002, 10000, 9999, because "1" comes before "9". As numbers
// they sort 2, 9999, 10000. The letters M, Z and A are chosen so that the order of the types does
// not give that result by itself.
TEST(SummariseLines, CountsAreComparedAsNumbers) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
        lines.insert(lines.end(), {"A - x: a.c; y: 1", "ten thousand"});
    }
    for (int i = 0; i < 9999; ++i) {
        lines.insert(lines.end(), {"Z - x: z.c; y: 1", "one less"});
    }
    for (int i = 0; i < 2; ++i) {
        lines.insert(lines.end(), {"M - x: m.c; y: 1", "two"});
    }
    const auto records = summarise(lines);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].count, 2u);
    EXPECT_EQ(records[1].count, 9999u);
    EXPECT_EQ(records[2].count, 10000u);
    EXPECT_EQ(formatRecord(records[2]).substr(0, 6), "10000\t");
}

// All three counts are 1, so the text decides. By plain bytes "C" would come before "a" and "b",
// since capitals have lower codes.
TEST(SummariseLines, EqualCountsFollowTheirTextWithoutRegardToCase) {
    const auto records =
        summarise({"b - x: f.c; y: 1", "m", "C - x: f.c; y: 1", "m", "a - x: f.c; y: 1", "m"});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, "a");
    EXPECT_EQ(records[1].type, "b");
    EXPECT_EQ(records[2].type, "C");
}

// Spellings that differ only in case are neighbours in the sort, yet each must end up as one
// record with its full count. If they were left mixed in the order of the log, counting runs of
// equal entries would split them into many small records.
TEST(SummariseLines, CaseVariantsInterleavedAreCountedApartAndWhole) {
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i) {
        lines.insert(lines.end(), {"Err - x: a.c; y: 1", "Msg"});
        lines.insert(lines.end(), {"ERR - x: a.c; y: 1", "Msg"});
        // True for 25 of the 50 rounds, so this spelling gets the lowest count and a fixed place
        // at the front.
        if (i % 2 == 0) {
            lines.insert(lines.end(), {"err - x: a.c; y: 1", "msg"});
        }
    }
    const auto records = summarise(lines);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (ErrorRecord{25, "err", "program\\a.c", "1", "msg"}));
    // Equal counts and equal text but for case: ordered by the bytes.
    EXPECT_EQ(records[1], (ErrorRecord{50, "ERR", "program\\a.c", "1", "Msg"}));
    EXPECT_EQ(records[2], (ErrorRecord{50, "Err", "program\\a.c", "1", "Msg"}));
}

TEST(SummariseLines, EntriesAreTwoLinesNotTheirJoinedText) {
    // Both entries read "a\tb\tc" when joined, yet they are different pairs of lines.
    const auto records = summarise({"a\tb", "c", "a", "b\tc"});
    ASSERT_EQ(records.size(), 2u);
    // With two records, a sum of 2 means a count of 1 each: neither entry was added to the other.
    EXPECT_EQ(records[0].count + records[1].count, 2u);
}

TEST(SummariseLines, KeepsEveryByteValueAndLongLines) {
    const std::string high = "T - x: \xe4\xc4\x80.c; y: 1";
    // The length is passed because a plain literal would end at the NUL. The 16 visible
    // characters, the NUL and "tail" make 21 bytes; the variant below has one more.
    const std::string withNul = std::string("N - x: n.c; y: 2\0tail", 21);
    const std::string withNulOther = std::string("N - x: n.c; y: 2\0tail2", 22);
    // Both messages have 1,048,576 bytes and differ only in the last one, so a comparison that
    // stops early would merge them.
    std::string longA(1 << 20, 'x');
    std::string longB = longA;
    longA.back() = 'a';
    longB.back() = 'b';
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        lines.insert(lines.end(), {high, "\xff"});
        lines.insert(lines.end(), {withNul, "m"});
        // Odd rounds take longA and even rounds longB, which gives 20 entries of each.
        lines.insert(lines.end(), {"L - x: l.c; y: 3", i % 2 ? longA : longB});
        if (i < 3) {
            lines.insert(lines.end(), {withNulOther, "m"});
        }
    }
    const auto records = summarise(lines);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].count, 3u);
    EXPECT_EQ(records[0].line, std::string("2\0tail2", 7));
    // Two records have the message "m", with counts 3 and 40. The later one overwrites the
    // earlier, and as counts rise through the list, 40 is what remains.
    std::map<std::string, std::size_t> counts;
    for (const auto& r : records) {
        counts[r.error] = r.count;
    }
    EXPECT_EQ(counts.at(longA), 20u);
    EXPECT_EQ(counts.at(longB), 20u);
    EXPECT_EQ(counts.at("\xff"), 40u);
    EXPECT_EQ(counts.at("m"), 40u);
}

// Against a plain count of the line pairs, on logs built to make the sort work hard:
// shared prefixes of every length, case variants, NUL and high bytes, lengths around the
// eight-byte steps.
TEST(SummariseLines, AgreesWithAPlainCountOnGeneratedLogs) {
    // A fixed seed gives the same logs on every run, so a round number in a failure message can be
    // reproduced.
    std::mt19937 random(20240615);
    // The length of 13 is needed for the NUL inside the literal, and it also takes in the NUL that
    // ends it.
    const std::string alphabet = std::string("aAbB:;- \t\0\xe4\xc4", 13);
    for (int round = 0; round < 30; ++round) {
        std::vector<std::pair<std::string, std::string>> distinct;
        // At least one kind is needed, because the picks below take a remainder by the size of
        // distinct.
        const int kinds = 1 + static_cast<int>(random() % 60);
        for (int k = 0; k < kinds; ++k) {
            const std::string prefix(random() % 20, 'p');
            std::string first = prefix;
            std::string second;
            for (unsigned n = random() % 18; n > 0; --n) {
                first += alphabet[random() % alphabet.size()];
            }
            for (unsigned n = random() % 5; n > 0; --n) {
                second += alphabet[random() % alphabet.size()];
            }
            // The same pair can be drawn twice. That does no harm, because the expected counts are
            // keyed by the pair itself and so add up across equal entries.
            distinct.emplace_back(first, second);
        }
        std::vector<std::string> lines;
        std::map<std::pair<std::string, std::string>, std::size_t> expectedCounts;
        const int entries = static_cast<int>(random() % 400);
        // About half of the draws are multiplied by zero and land on index 0, which gives one
        // entry a long run of repeats. With no entries at all the round checks an empty log.
        for (int e = 0; e < entries; ++e) {
            // Skewed: low indices far more often.
            const auto& pick =
                distinct[(random() % distinct.size()) * (random() % 2) % distinct.size()];
            lines.push_back(pick.first);
            lines.push_back(pick.second);
            ++expectedCounts[pick];
        }
        std::vector<ErrorRecord> expected;
        for (const auto& [entry, count] : expectedCounts) {
            expected.push_back(recordFromEntry(entry.first, entry.second, count));
        }
        std::sort(expected.begin(), expected.end(), report::recordLess);
        const auto actual = summarise(lines);
        // The sizes must agree before the loop below uses one index for both lists.
        ASSERT_EQ(actual.size(), expected.size()) << "round " << round;
        std::string text;
        for (const auto& line : lines) {
            text += line + "\r\n";
        }
        // The same log read from its text (whose lines hold no line breaks here).
        EXPECT_EQ(report::summariseText(text), actual) << "round " << round;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Distinct entries may give records of equal text; those may come in either order.
            EXPECT_EQ(formatRecord(actual[i]), formatRecord(expected[i])) << "round " << round;
        }
    }
}

// CR LF, a lone LF and a lone CR each end one line, so "\r\r" encloses an empty line. A break at
// the very end opens no further line: "a\r\nb\r\n" gives two lines, not three. Empty text has no
// lines, whereas "\r\n" has one empty line and therefore gives one record.
TEST(SummariseText, ReadsLinesAsAPaneDoes) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\rc", {"a", "b", "", "c"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::summariseText(c.text), summarise(c.lines)) << c.text;
    }
}
