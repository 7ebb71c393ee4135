/*
 * Checks the start location list cb4StartLocation, filled from the lines of the m4Locations pane,
 * against the location box, the harbour box and the switch beside it. A line that does not begin
 * with a blank is a harbour, and the lines indented by blanks below it are its locations. Values
 * travel both ways: from the header to the boxes and on to the entry shown, and from a chosen
 * entry to the boxes and, on saving, to the header. Filling the list picks an entry to show but
 * leaves the boxes alone and counts as no unsaved change, whereas choosing an entry does count.
 */
#include "support/DemoGame.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Only the beginning of the line; the tests append the entry's name in double quotes.
const std::string chosenLine = "    Starting location for new games set to ";
const std::string changedLine = "    Configuration changed ...";

// The lower of first and the log's size is used, so with 4 lines and first 6 the result is empty.
Lines linesFrom(const FormHarness& h, std::size_t first) {
    const Lines all = h.log();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
}

/// Starts on the demo game (which starts at "Tortuga", ship at "Tortuga_port", switch on)
/// with this location file.
void startWithLocations(FormHarness& h, const std::string& locations) {
    // Written before start-up, which loads the list from this file.
    h.dir.write("app/quorrel.loc", locations);
    startOnDemoGame(h);
}

TEST(Locations, TheListShowsTheSavedStartWhereItHasIt) {
    // The demo game's header starts at Tortuga, the ship at Tortuga_port.
    struct Case {
        const char* name;
        std::string pane;
        // Zero-based index of the line shown, or -1 when no entry is.
        int shown;
    };
    // A match of both location and harbour wins: in the second row Tortuga stands at index 1 under
    // Other and at 3 under Tortuga_port, and 3 is shown. Failing that, the location alone decides,
    // as in the third row with 2. With no match at all the second line is shown, or nothing if
    // there is just one line.
    const Case cases[] = {
        {"the saved location further down",
         "Redmond\r\n Redmond_town\r\nTortuga_port\r\n Tortuga\r\n", 3},
        {"the same location under another harbour first",
         "Other\r\n Tortuga\r\nTortuga_port\r\n Tortuga\r\n", 3},
        {"only under another harbour", "Other\r\n x\r\n Tortuga\r\n", 2},
        {"not in the list: the second line", "A\r\n b\r\n c\r\n", 1},
        {"one line that is not it", "A\r\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startWithLocations(h, c.pane);
        TMainForm& f = *h.form;
        ASSERT_EQ(f.e4StartLocation.text(), "Tortuga");
        EXPECT_EQ(f.cb4StartLocation.itemIndex(), c.shown);
        EXPECT_FALSE(f.ConfigChanged());
        // Reloading the list shows it again; nothing counts as changed.
        f.cb4StartLocation.setItemIndex(0);
        f.a4InitialiseLocationList.execute();
        EXPECT_EQ(f.cb4StartLocation.itemIndex(), c.shown);
        EXPECT_EQ(f.e4StartLocation.text(), "Tortuga");
    }
}

TEST(Locations, ReadingSettingsThatStartElsewhereShowsThatEntry) {
    FormHarness h;
    startWithLocations(h, "Redmond\r\n Redmond_town\r\nTortuga_port\r\n Tortuga\r\n");
    TMainForm& f = *h.form;
    ASSERT_EQ(f.cb4StartLocation.itemIndex(), 3);
    std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    // The assertion leaves the lambda, not the test: if the text is missing, the failure is
    // recorded, the header stays as it is and the test goes on.
    const auto replace = [&header](const std::string& from, const std::string& to) {
        const auto at = header.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        header.replace(at, from.size(), to);
    };
    // The quotes belong to the search text. They keep "Tortuga" from matching the start of
    // "Tortuga_port", where an underscore follows instead of the closing quote.
    replace("\"Tortuga\"", "\"Redmond_town\"");
    replace("\"Tortuga_port\"", "\"Redmond\"");
    h.dir.write("game/program/BuildSettings.h", header);
    f.a4ReadSetting.execute();
    EXPECT_EQ(f.e4StartLocation.text(), "Redmond_town");
    EXPECT_EQ(f.cb4StartLocation.itemIndex(), 1);
    // Choosing an entry keeps it shown.
    f.cb4StartLocation.choose(3);
    EXPECT_EQ(f.cb4StartLocation.itemIndex(), 3);
    EXPECT_EQ(f.e4StartLocation.text(), "Tortuga");
}

TEST(Locations, ChoosingAnEntrySetsLocationHarbourAndSwitchAndSaysSo) {
    struct Case {
        const char* name;
        std::string pane;
        int chosen;
        std::string location;
        std::string harbour;
        bool enabled;
        // The name as the log gives it: outer blanks removed, inner ones kept. The location box
        // drops those too, so " Old  Town " is logged as "Old  Town" but stored as "OldTown".
        std::string shown;
    };
    // The harbour is the nearest line at or above the chosen one that does not begin with a blank:
    // index 2 of A, b, c gives A. An empty line qualifies, so the harbour becomes empty, and so
    // does a line that begins with a tab, which keeps its tab. If there is none, as with x and y
    // above A, the harbour box retains the demo game's Tortuga_port.
    const Case cases[] = {
        {"location under its harbour", "A\r\n b\r\n  c\r\n", 2, "c", "A", true, "c"},
        {"the harbour line itself", "A\r\n b\r\n  c\r\n", 0, "A", "A", true, "A"},
        {"inner blanks", "Port\r\n Old  Town \r\n", 1, "OldTown", "Port", true, "Old  Town"},
        {"empty line becomes the harbour", "A\r\n\r\n b\r\n", 2, "b", "", true, "b"},
        {"locations above the first harbour", " x\r\n y\r\nA\r\n", 1, "y", "Tortuga_port", true,
         "y"},
        {"tutorial deck", "Ship\r\n Tutorial_Deck\r\n", 1, "Tutorial_Deck", "Ship", false,
         "Tutorial_Deck"},
        {"tutorial deck in any case", "Ship\r\n tUTORIAL_dECK\r\n", 1, "tUTORIAL_dECK", "Ship",
         false, "tUTORIAL_dECK"},
        {"tab-indented harbour", "A\r\n\tTab\r\n b\r\n", 2, "b", "\tTab", true, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startWithLocations(h, c.pane);
        TMainForm& f = *h.form;
        ASSERT_FALSE(f.ConfigChanged());
        const std::size_t before = h.log().size();
        f.cb4StartLocation.choose(c.chosen);
        EXPECT_EQ(f.cb4StartLocation.itemIndex(), c.chosen);
        EXPECT_EQ(f.e4StartLocation.text(), c.location);
        EXPECT_EQ(f.e4StartHarbour.text(), c.harbour);
        // Off just for Tutorial_Deck, whatever its case; the other rows have it on.
        EXPECT_EQ(f.cb4changeStartlocation.checked(), c.enabled);
        // The choice is an unsaved change, so Exit and Start game ask about it.
        EXPECT_TRUE(f.ConfigChanged());
        // The order matters: the choice is logged first, then the change mark.
        EXPECT_EQ(linesFrom(h, before), (Lines{chosenLine + '"' + c.shown + '"', changedLine}));
    }
}

TEST(Locations, EveryChoiceIsSaidButTheChangeIsMarkedOnce) {
    FormHarness h;
    startWithLocations(h, "Oxbay\r\n Oxbay_port\r\n Tutorial_Deck\r\n");
    const std::size_t before = h.log().size();
    h.form->cb4StartLocation.choose(2);
    h.form->cb4StartLocation.choose(1);
    h.form->cb4StartLocation.choose(1); // the entry already shown is still a choice
    // Three choices give three lines, but the mark appears after the first alone, because the
    // configuration already counts as changed by then.
    EXPECT_EQ(linesFrom(h, before),
              (Lines{chosenLine + "\"Tutorial_Deck\"", changedLine, chosenLine + "\"Oxbay_port\"",
                     chosenLine + "\"Oxbay_port\""}));
    // The first choice, Tutorial_Deck, switched this off; choosing an ordinary location has to
    // switch it on again.
    EXPECT_TRUE(h.form->cb4changeStartlocation.checked());
}

TEST(Locations, TakingTheShownEntryAfterStartUpIsAChangeToSave) {
    // After start-up the list shows the file's second line while the boxes show the header's
    // place; taking the shown entry moves the boxes there and must not be lost on Exit.
    FormHarness h;
    startWithLocations(h, "Oxbay\r\n Oxbay_port\r\n");
    TMainForm& f = *h.form;
    EXPECT_EQ(f.cb4StartLocation.text(), " Oxbay_port");
    EXPECT_EQ(f.e4StartLocation.text(), "Tortuga");
    // Index 1 is already shown, yet choosing it must still copy its names into the boxes.
    f.cb4StartLocation.choose(f.cb4StartLocation.itemIndex());
    EXPECT_EQ(f.e4StartLocation.text(), "Oxbay_port");
    // Queued for the question Exit asks about unsaved changes. Yes saves the header before the
    // form quits, which the checks below read back.
    h.dialogs.choose(Dialogs::Button::Yes);
    f.a4Exit.execute();
    EXPECT_EQ(h.dialogs.choices().size(), 1u);
    const std::string header = readBytes(h.dir.native("game/program/BuildSettings.h"));
    EXPECT_NE(header.find("#define QUORREL_LOCATION \"Oxbay_port\"\r\n"), std::string::npos);
    EXPECT_NE(header.find("#define QUORREL_HARBOUR \"Oxbay\"\r\n"), std::string::npos);
    EXPECT_TRUE(f.quitRequested());
}

TEST(Locations, SavedChoiceReachesTheHeaderAndReadsBack) {
    FormHarness h;
    startWithLocations(h, "Oxbay\r\n Oxbay_port\r\n Tutorial_Deck\r\n");
    TMainForm& f = *h.form;
    f.cb4StartLocation.choose(2);
    f.a4SaveSettings.execute();
    // Built from the demo header with three values replaced, so comparing the whole file also
    // proves that saving leaves the other lines untouched.
    std::string expected = demoHeader;
    const auto replace = [&](const std::string& from, const std::string& to) {
        // A text missing from the demo header makes find return npos, and replace then throws,
        // which fails the test.
        expected.replace(expected.find(from), from.size(), to);
    };
    replace("#define ENABLE_QUORREL 1", "#define ENABLE_QUORREL 0");
    replace("\"Tortuga\"", "\"Tutorial_Deck\"");
    replace("\"Tortuga_port\"", "\"Oxbay\"");
    EXPECT_EQ(readBytes(h.dir.native("game/program/BuildSettings.h")), expected);
    // Emptied so that the name found afterwards must have come from the file.
    f.e4StartLocation.setText("");
    f.a4ReadSetting.execute();
    EXPECT_EQ(f.e4StartLocation.text(), "Tutorial_Deck");
    EXPECT_EQ(f.e4StartHarbour.text(), "Oxbay");
    EXPECT_FALSE(f.cb4changeStartlocation.checked());
}

TEST(Locations, FillingShowsTheSecondLineAndChangesNothingElse) {
    struct Case {
        const char* name;
        std::string pane;
        std::size_t items;
        int shown;
    };
    // Empty lines in the middle are entries too, so the first row has 4 items, while the final
    // line end adds none. The entry shown is the second line, index 1, or none when fewer than two
    // lines exist.
    const Case cases[] = {
        {"several lines", "A\r\n b\r\n\r\n  c\r\n", 4, 1},
        {"two lines", "A\r\n b", 2, 1},
        {"one line", "A\r\n", 1, -1},
        {"empty pane", "", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startWithLocations(h, "Old\r\n old_1\r\n old_2\r\n");
        TMainForm& f = *h.form;
        // Puts old_2 and Old in the boxes. None of the panes below holds them, so the fill can't
        // find a match and has to fall back to the second line.
        f.cb4StartLocation.choose(2);
        f.a4SaveSettings.execute(); // back to no unsaved change
        const std::size_t before = h.log().size();
        // An edit of the list is itself a change; filling from it is none.
        f.m4Locations.setText(c.pane);
        EXPECT_EQ(linesFrom(h, before), Lines{changedLine});
        // Clears the change mark left by the edit, so that a mark found after the fill would be
        // the fill's own.
        f.a4LoadConfig.execute(); // the configuration as read: nothing unsaved
        ASSERT_FALSE(f.ConfigChanged());
        const std::size_t beforeFill = h.log().size();
        f.a4InitialiseLocationList.execute();
        EXPECT_EQ(f.cb4StartLocation.items().size(), c.items);
        EXPECT_EQ(f.cb4StartLocation.itemIndex(), c.shown);
        for (std::size_t i = 0; i < c.items; ++i) {
            EXPECT_EQ(f.cb4StartLocation.items()[i], std::string(f.m4Locations.line(i)));
        }
        EXPECT_EQ(f.e4StartLocation.text(), "old_2");
        EXPECT_EQ(f.e4StartHarbour.text(), "Old");
        EXPECT_FALSE(f.ConfigChanged());
        EXPECT_TRUE(linesFrom(h, beforeFill).empty()); // the fill marks no change
        // An empty list offers nothing to choose.
        f.cb4StartLocation.choose(0);
        // Every pane that is not empty begins with A, so choosing index 0 gives A even in the
        // one-line row, where nothing was shown. With no items the choice does nothing and old_2
        // stays.
        EXPECT_EQ(f.e4StartLocation.text(), c.items > 0 ? "A" : "old_2");
    }
}

} // namespace
