/*
 * Runs a table of line lists and chosen indices through chooseStartLocation and compares each
 * whole result with the expected one.
 */
#include "settings/StartLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using settings::StartLocation;

TEST(StartLocation, HarbourIsTheNearestLineAboveThatIsNotIndentedByABlank) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::size_t index;
        // In order: the line trimmed at both ends, the line with only its spaces removed, the
        // harbour line unchanged or nullopt, and a flag that is false for the tutorial deck. So "
        // Old  Town \t" gives "Old  Town" but "OldTown\t".
        StartLocation expected;
    };
    // The harbour search begins at the chosen line itself, so index 0 of {"A", " b"} gives "A".
    // The "H\xe4" literal is split because a hex escape would otherwise swallow the "fe" of "fen".
    const Case cases[] = {
        {"location under its harbour", {"A", " b", "  c"}, 2, {"c", "c", "A", true}},
        {"harbour line itself", {"A", " b"}, 0, {"A", "A", "A", true}},
        {"inner blanks", {"Port", "  Old  Town \t"}, 1, {"Old  Town", "OldTown\t", "Port", true}},
        {"empty line is a harbour", {"A", "", " b"}, 2, {"b", "b", "", true}},
        {"nothing above but locations", {" a", " b"}, 1, {"b", "b", std::nullopt, true}},
        {"tab-indented line is a harbour", {"A", "\tTab", " b"}, 2, {"b", "b", "\tTab", true}},
        {"tab-indented line chosen", {"A", "\tTab"}, 1, {"Tab", "\tTab", "\tTab", true}},
        {"tutorial deck",
         {"Ship", " Tutorial_Deck"},
         1,
         {"Tutorial_Deck", "Tutorial_Deck", "Ship", false}},
        {"tutorial deck in any case",
         {"TUTORIAL_DECK"},
         0,
         {"TUTORIAL_DECK", "TUTORIAL_DECK", "TUTORIAL_DECK", false}},
        {"tutorial deck with inner blanks",
         {" tutorial _deck"},
         0,
         {"tutorial _deck", "tutorial_deck", std::nullopt, false}},
        {"near the tutorial deck",
         {" tutorial_deck2"},
         0,
         {"tutorial_deck2", "tutorial_deck2", std::nullopt, true}},
        {"bytes beyond ASCII",
         {"H\xe4"
          "fen",
          " \xc4rger"},
         1,
         {"\xc4rger", "\xc4rger",
          "H\xe4"
          "fen",
          true}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings::chooseStartLocation(c.entries, c.index), c.expected);
    }
}

} // namespace
