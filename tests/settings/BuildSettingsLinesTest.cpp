/*
 * Checks how build settings are read from and written to the lines of a header, and how the trace
 * switch is handled in an ini file. The reader looks for markers such as "#define EURO" and takes
 * the value from the third field of the line. The writer replaces each line that has a marker by a
 * fresh one, leaves the others alone and never changes the number of lines. Separate checks tell
 * which values would spoil the header. Everything works on lines in memory, so no files are
 * touched.
 */
#include "settings/BuildSettingsLines.h"
#include "settings/TraceSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using settings::Setting;
using settings::SettingValue;
using Values = std::vector<SettingValue>;

// A value has room for both a flag and a text. The part that is not used stays at false or empty,
// so that comparing whole values also shows a setting that was read as the wrong kind.
SettingValue flag(Setting s, bool on) {
    return {s, on, {}};
}
SettingValue text(Setting s, std::string t) {
    return {s, false, std::move(t)};
}

// The expected list can be empty, for a line without a marker, or hold several values, for a line
// with more than one.
struct ReadCase {
    std::string line;
    Values expected;
};

// A flag is on only if field 3 is exactly "1". A name or place needs an opening quote in field 3
// and ends at the next quote or at the field's end, so "Jan Piet" reads as Jan. The money is field
// 3 as it stands, quotes included.
TEST(HeaderReader, RecognisesLinesAndValuesByTheExactRules) {
    using namespace std::string_literals;
    // Fields are counted from the start of the line, not from the marker. "// #define EURO 1" has
    // EURO as field 3 and reads as off, while "//#define EURO 1" has one field fewer in front, so
    // field 3 is 1 and it reads as on.
    const ReadCase cases[] = {
        {"#define EURO 1", {flag(Setting::Euro, true)}},
        {"#define EURO 0", {flag(Setting::Euro, false)}},
        {"#define EURO true", {flag(Setting::Euro, false)}},
        {"#define EURO", {flag(Setting::Euro, false)}},
        {"#define EURO 1 // on", {flag(Setting::Euro, true)}},
        // A tab run is one separator; a blank followed by a tab is two.
        {"#define\t\tEURO\t1", {flag(Setting::Euro, true)}},
        // A blank followed by a tab stays two blanks, so the marker is not there.
        {"#define \tEURO 1", {}},
        {"#define\tFIRSTNAME\t\"Jan\"", {text(Setting::Firstname, "Jan")}},
        {"#define  EURO   1", {flag(Setting::Euro, true)}},
        // Leading blanks make field 1 empty, so field 3 is the name.
        {"  #define EURO 1", {flag(Setting::Euro, false)}},
        {"  #define FIRSTNAME \"Jan\"", {text(Setting::Firstname, "")}},
        {"#define FIRSTNAME \"Jan Piet\"", {text(Setting::Firstname, "Jan")}},
        {"#define FIRSTNAME Jan", {text(Setting::Firstname, "")}},
        {"#define FIRSTNAME \"Jan", {text(Setting::Firstname, "Jan")}},
        {"#define FIRSTNAME \"Ja\"n\"", {text(Setting::Firstname, "Ja")}},
        {"#define FIRSTNAME \"\"", {text(Setting::Firstname, "")}},
        {"#define LASTNAME \"Smit\"", {text(Setting::Lastname, "Smit")}},
        {"#define QUORREL_LOCATION \"Tortuga\"", {text(Setting::Location, "Tortuga")}},
        {"#define QUORREL_HARBOUR \"Tortuga_port\"", {text(Setting::Harbour, "Tortuga_port")}},
        {"#define START_MONEY 5000 // gold at start", {text(Setting::StartMoney, "5000")}},
        {"#define START_MONEY \"5000\"", {text(Setting::StartMoney, "\"5000\"")}},
        {"#define START_MONEY", {text(Setting::StartMoney, "")}},
        {"#define START_MONEY ", {text(Setting::StartMoney, "")}},
        {"#define ENABLE_QUORREL 1", {flag(Setting::EnableQuorrel, true)}},
        // "#define QUORREL_EUROFILES" does not contain "#define EURO".
        {"#define QUORREL_EUROFILES 1", {flag(Setting::EuroFiles, true)}},
        // Commented-out lines carry the setting as well.
        {"// #define EURO 1", {flag(Setting::Euro, false)}},
        {"//#define EURO 1", {flag(Setting::Euro, true)}},
        // A marker is a whole word: a blank, a tab or the line's end must follow it.
        {"#define EUROPEAN 1", {}},
        {"#define EURO_RATE 2", {}},
        {"#define\tEURO_RATE\t2", {}},
        {"#define EURO-1", {}},
        {"#define EURO\t", {flag(Setting::Euro, false)}},
        {"#define FIRSTNAMES \"Jan\"", {}},
        {"#define START_MONEY_MAX 9", {}},
        {"#define ENABLE_QUORREL_LOG 1", {}},
        // A longer name earlier on the line does not hide the marker after it.
        {"#define EUROPEAN 1 #define EURO 1", {flag(Setting::Euro, true)}},
        // The marker's case must match.
        {"#Define EURO 1", {}},
        {"#define euro 1", {}},
        {"#define EUR 1", {}},
        {"int unrelated;", {}},
        {"", {}},
        // A line with two markers sets both, in the reader's order, from the same field 3.
        {"#define ENABLE_QUORREL 1 #define EURO 0",
         {flag(Setting::EnableQuorrel, true), flag(Setting::Euro, true)}},
        // Bytes are bytes: NUL and 128-255 pass through.
        {"#define LASTNAME \"M\xfcller\0x\""s, {text(Setting::Lastname, "M\xfcller\0x"s)}},
        {"#define FIRSTNAME\t\"\xe9\xe8\"\r", {text(Setting::Firstname, "\xe9\xe8")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(settings::readHeaderLine(c.line), c.expected);
    }
}

// Runs of blanks and runs of tabs shrink separately before a tab counts as a blank. "a \tb c"
// therefore keeps two separators after a, its fields are a, an empty one and b, and the result is
// b. A line with fewer than three fields gives empty text.
TEST(HeaderReader, RawValueIsFieldThreeAfterCollapsingBlanksAndTabs) {
    const std::pair<std::string, std::string> cases[] = {
        {"#define NAME value", "value"},
        {"#define NAME value rest", "value"},
        {"#define NAME", ""},
        {"#define", ""},
        {"a  b  c", "c"},
        {"a\t\tb\t\tc", "c"},
        {"a \tb c", "b"},
        {" a b c", "b"},
        {"#define NAME \"a b\"", "\"a"},
    };
    for (const auto& [line, raw] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(settings::rawValue(line), raw);
    }
}

// The flags are not all alike, and the texts differ from those in the lines to be rewritten, so a
// line that was left as it was or got another setting's value shows up.
settings::SettingValues sampleValues() {
    settings::SettingValues v;
    v.enableQuorrel = true;
    v.euroFiles = false;
    v.euro = false;
    v.location = "Port";
    v.harbour = "Bay";
    v.firstname = "Jan";
    v.lastname = "Smit";
    v.startMoney = "5000";
    return v;
}

// The new line is built from the marker and the value alone; spacing, comments and further words
// of the old line are lost. A commented-out define becomes an active one.
TEST(HeaderWriter, ReplacesEveryRecognisedLineWhole) {
    const std::pair<std::string, std::string> cases[] = {
        {"#define EURO 1", "#define EURO 0"},
        {"#define ENABLE_QUORREL 0", "#define ENABLE_QUORREL 1"},
        {"#define QUORREL_EUROFILES 1", "#define QUORREL_EUROFILES 0"},
        {"#define QUORREL_LOCATION \"x\"", "#define QUORREL_LOCATION \"Port\""},
        {"#define QUORREL_HARBOUR", "#define QUORREL_HARBOUR \"Bay\""},
        {"#define LASTNAME \"Old\"", "#define LASTNAME \"Smit\""},
        {"#define START_MONEY 100 // gold", "#define START_MONEY 5000"},
        // Leading blanks, comments and extra words go with the line.
        {"  #define FIRSTNAME \"Old\" extra // note", "#define FIRSTNAME \"Jan\""},
        {"// #define EURO 1", "#define EURO 0"},
        // Other defines that merely begin with a marker are never rewritten.
        {"#define EUROPEAN 1", "#define EUROPEAN 1"},
        {"#define\tEURO_RATE\t2", "#define\tEURO_RATE\t2"},
        {"#define FIRSTNAMES \"Old\"", "#define FIRSTNAMES \"Old\""},
        {"#define EURO", "#define EURO 0"},
        // Each test sees the line as the earlier ones left it.
        {"#define ENABLE_QUORREL 0 #define EURO 1", "#define ENABLE_QUORREL 1"},
        {"#define EURO 1 #define LASTNAME x", "#define EURO 0"},
        {"#define\t\tEURO\t1", "#define EURO 0"},
        {"#define \tEURO 1", "#define \tEURO 1"},
        {"#Define EURO 1", "#Define EURO 1"},
        {"int unrelated; // #define", "int unrelated; // #define"},
        {"", ""},
    };
    // The settings are tried one after another on the same line. In "#define ENABLE_QUORREL 0
    // #define EURO 1" the first match replaces the whole line, and the marker for EURO is gone
    // before its turn comes.
    const auto values = sampleValues();
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(settings::applySettingsToLine(line, values), expected);
    }
}

// The writer puts values in without escaping or shortening them, so some do not survive the way
// back. Ja"n is written in full but read only up to its inner quote, and 50 00 is read as 50
// because the blank ends field 3.
TEST(HeaderWriter, WhatIsWrittenReadsBackByTheReadersRules) {
    struct Case {
        std::string firstname;
        std::string startMoney;
        std::string writtenName;
        std::string writtenMoney;
        std::string readName;
        std::string readMoney;
    };
    const Case cases[] = {
        {"Jan", "5000", "#define FIRSTNAME \"Jan\"", "#define START_MONEY 5000", "Jan", "5000"},
        {"Jan Piet", "", "#define FIRSTNAME \"Jan Piet\"", "#define START_MONEY ", "Jan", ""},
        {"Ja\"n", "50 00", "#define FIRSTNAME \"Ja\"n\"", "#define START_MONEY 50 00", "Ja", "50"},
        {"\xc5ke", "\xa3", "#define FIRSTNAME \"\xc5ke\"", "#define START_MONEY \xa3", "\xc5ke",
         "\xa3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstname);
        auto values = sampleValues();
        values.firstname = c.firstname;
        values.startMoney = c.startMoney;
        // The old values "x" and 1 only make the line recognisable; nothing of them may be left in
        // the result.
        const std::string name = settings::applySettingsToLine("#define FIRSTNAME \"x\"", values);
        const std::string money = settings::applySettingsToLine("#define START_MONEY 1", values);
        EXPECT_EQ(name, c.writtenName);
        EXPECT_EQ(money, c.writtenMoney);
        EXPECT_EQ(settings::readHeaderLine(name), Values{text(Setting::Firstname, c.readName)});
        EXPECT_EQ(settings::readHeaderLine(money), Values{text(Setting::StartMoney, c.readMoney)});
    }
}

TEST(HeaderWriter, EverySettingRoundTrips) {
    // Both rounds are needed to see each flag written as 0 and as 1. EURO and QUORREL_EUROFILES
    // get opposite values, so a mix-up of the two cannot pass.
    for (const bool on : {false, true}) {
        settings::SettingValues values = sampleValues();
        values.enableQuorrel = on;
        values.euroFiles = !on;
        values.euro = on;
        std::vector<std::string_view> header;
        std::vector<std::string> owned;
        for (const auto& s : settings::writerSettings()) {
            // The question mark is no valid value for any flag, name or amount, so what is read
            // back can only come from the writer.
            owned.push_back(std::string(s.marker) + " ?");
        }
        // The views are taken only after owned is complete. Growing that vector can move its
        // strings, which would leave earlier views pointing at freed memory.
        header.assign(owned.begin(), owned.end());
        const auto written = settings::applySettings(header, values);
        // One line for each setting; a new setting has to be added here and to the expected list
        // below.
        ASSERT_EQ(written.size(), 8u);
        Values read;
        for (const auto& line : written) {
            for (auto& v : settings::readHeaderLine(line)) {
                read.push_back(v);
            }
        }
        // The writer's order puts EURO before QUORREL_EUROFILES.
        EXPECT_EQ(read,
                  (Values{flag(Setting::EnableQuorrel, on), flag(Setting::Euro, on),
                          flag(Setting::EuroFiles, !on), text(Setting::Location, "Port"),
                          text(Setting::Harbour, "Bay"), text(Setting::Firstname, "Jan"),
                          text(Setting::Lastname, "Smit"), text(Setting::StartMoney, "5000")}));
    }
}

// Both EURO lines are rewritten, not just the first. Settings that have no line in the header are
// not appended, and an empty header stays empty.
TEST(HeaderWriter, NeverAddsOrRemovesLines) {
    const std::vector<std::string_view> header = {"// header", "#define EURO 1", "",
                                                  "#define EURO 1", "int x;"};
    const auto written = settings::applySettings(header, sampleValues());
    EXPECT_EQ(written, (std::vector<std::string>{"// header", "#define EURO 0", "",
                                                 "#define EURO 0", "int x;"}));
    EXPECT_TRUE(settings::applySettings({}, sampleValues()).empty());
}

// Quoted values must not hold a quote, a backslash or a line break, since each of these would end
// or change the C string. Blanks, tabs and high bytes are accepted. The money needs at least one
// digit, with at most one minus sign in front and nothing else. Sound does not mean that a value
// reads back whole: "Jan Piet" passes here, but the reader returns Jan.
TEST(HeaderValues, OnlyValuesThatKeepTheHeaderValidCAreSound) {
    using namespace std::string_literals;
    struct Case {
        Setting setting;
        std::string value;
        bool sound;
    };
    // The last money value needs its literal suffix to keep the NUL; without it the text would be
    // a plain 5 and pass. Flags are written as 0 or 1, so any text is accepted for them.
    const Case cases[] = {
        {Setting::Firstname, "Nathaniel", true},   {Setting::Firstname, "", true},
        {Setting::Firstname, "Jan Piet", true},    {Setting::Firstname, "\xc5ke O'Neil", true},
        {Setting::Firstname, "Jo\"hn", false},     {Setting::Firstname, "\"", false},
        {Setting::Lastname, "back\\slash", false}, {Setting::Lastname, "two\r\nlines", false},
        {Setting::Lastname, "line\n", false},      {Setting::Lastname, "cr\r", false},
        {Setting::Location, "Oxbay_port", true},   {Setting::Location, "a\\b", false},
        {Setting::Harbour, "Tab\tbed", true},      {Setting::Harbour, "Ox\"bay", false},
        {Setting::StartMoney, "5000", true},       {Setting::StartMoney, "0", true},
        {Setting::StartMoney, "-250", true},       {Setting::StartMoney, "007", true},
        {Setting::StartMoney, "", false},          {Setting::StartMoney, "-", false},
        {Setting::StartMoney, "lots", false},      {Setting::StartMoney, "50 00", false},
        {Setting::StartMoney, " 5000", false},     {Setting::StartMoney, "+5", false},
        {Setting::StartMoney, "5-", false},        {Setting::StartMoney, "--5", false},
        {Setting::StartMoney, "1e3", false},       {Setting::StartMoney, "\"5000\"", false},
        {Setting::StartMoney, "5\0"s, false},      {Setting::Euro, "anything", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto& all = settings::writerSettings();
        // soundValue takes the writer's own entry for a setting, which is therefore looked up
        // first. The check after it keeps a setting missing from the table from being read through
        // the end iterator.
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const auto& s) { return s.setting == c.setting; });
        ASSERT_NE(it, all.end());
        EXPECT_EQ(settings::soundValue(*it, c.value), c.sound);
    }
}

// A bad value matters only if the header has a line that would receive it. The first header has
// lines for EURO and LASTNAME alone, so the three bad values set here are not reported.
TEST(HeaderValues, OnlyValuesTheWriterPutsInAreChecked) {
    auto values = sampleValues();
    values.firstname = "Jo\"hn";
    values.harbour = "a\\b";
    values.startMoney = "lots";
    using Settings = std::vector<Setting>;
    // A header without those lines stores none of them, so none of them can break it.
    EXPECT_EQ(settings::unsoundSettings({"#define EURO 1", "#define LASTNAME \"x\""}, values),
              Settings{});
    EXPECT_EQ(settings::writtenSettings({"#define EURO 1", "#define LASTNAME \"x\""}, values),
              (Settings{Setting::Euro, Setting::Lastname}));
    // Every unsound value written is named once, in the writer's order.
    const std::vector<std::string_view> header = {
        "#define START_MONEY 1", "#define FIRSTNAME \"a\"", "// #define QUORREL_HARBOUR",
        "#define FIRSTNAME \"b\"", "#define QUORREL_LOCATION \"c\""};
    // START_MONEY stands first in the header but comes last in the result, and the two FIRSTNAME
    // lines give one entry. The commented-out harbour line counts because the writer would replace
    // it. The location is written too, but "Port" is sound.
    EXPECT_EQ(settings::unsoundSettings(header, values),
              (Settings{Setting::Harbour, Setting::Firstname, Setting::StartMoney}));
    EXPECT_EQ(settings::unsoundSettings(header, sampleValues()), Settings{});
}

// The two answers are independent: a line that is no trace line still gives true for wanted, which
// is the default.
struct TraceCase {
    std::string line;
    bool isTrace;
    bool wanted;
};

// The setting turns traces off, so 1 means not wanted. The name is found in any case and anywhere
// in the line, even in a comment. The value runs from the first equals sign to the next one or the
// line's end, without outer blanks and tabs, and must be exactly 1. "= 1 = 2" gives 1, but "= 1 ;
// comment" gives the whole "1 ; comment" and leaves traces on.
TEST(TraceSwitch, ReadsTheValueAfterTheFirstEqualsSign) {
    const TraceCase cases[] = {
        {"tracefilesoff = 1", true, false},
        {"tracefilesoff=1", true, false},
        {"TraceFilesOff = 1", true, false},
        {"tracefilesoff =\t1\t", true, false},
        {"tracefilesoff = 1 = 2", true, false},
        {"tracefilesoff = 0", true, true},
        {"tracefilesoff", true, true},
        {"tracefilesoff = 1 ; comment", true, true},
        {"; tracefilesoff switches trace files", true, true},
        {"; tracefilesoff = 1", true, false},
        {"tracefiles = 2", false, true},
        {"", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(settings::isTraceLine(c.line), c.isTrace);
        EXPECT_EQ(settings::traceWanted(c.line), c.wanted);
    }
}

// Wanting traces writes 0, the reverse of the flag passed in. The comment line that merely
// mentions the name is replaced as well, so the setting then stands there twice. Without a trace
// line nothing is added, and the file keeps its default.
TEST(TraceSwitch, ReplacesEveryTraceLineAndNothingElse) {
    const std::vector<std::string_view> ini = {"[engine]", "; TRACEFILESOFF below",
                                               "tracefilesoff=1", "font = 12"};
    EXPECT_EQ(settings::applyTraceSwitch(ini, true),
              (std::vector<std::string>{"[engine]", "tracefilesoff = 0", "tracefilesoff = 0",
                                        "font = 12"}));
    EXPECT_EQ(settings::applyTraceSwitch(ini, false),
              (std::vector<std::string>{"[engine]", "tracefilesoff = 1", "tracefilesoff = 1",
                                        "font = 12"}));
    const std::vector<std::string_view> none = {"[engine]", "font = 12"};
    EXPECT_EQ(settings::applyTraceSwitch(none, true),
              (std::vector<std::string>{"[engine]", "font = 12"}));
}

} // namespace
