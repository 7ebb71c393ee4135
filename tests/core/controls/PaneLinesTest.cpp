/*
 * Checks that adding a whole block of lines to a pane gives the same text, line index and last
 * line as adding the lines one by one, but with a single change signal. The cases vary the pane's
 * earlier text, the spare room in the block and whether the pane was already indexed. A last test
 * checks how the block itself joins its lines.
 */
#include "core/controls/Pane.h"
#include "util/LineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pane's lines as its index gives them.
std::vector<std::string> indexedLines(const Pane& pane) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < pane.lineCount(); ++i) {
        lines.emplace_back(pane.line(i));
    }
    return lines;
}

TEST(PaneLines, ARunOfLinesLeavesThePaneAsTheLinesAddedOneByOne) {
    struct Case {
        const char* name;
        std::string before; // the pane's text before the run
        std::vector<std::string> lines;
        std::size_t room; // bytes reserved behind the run's lines
        bool indexed;     // the pane's index was built before the run
    };
    // Besides a plain line there is an empty one, one with a bare line feed inside and a lone byte
    // above 127; the block has to treat each as addLine does.
    const std::vector<std::string> some = {"    0123abcd : program\\a.c", "", "two\nlines", "\xe4"};
    const Case cases[] = {
        {"empty pane, no room", "", some, 0, false},
        {"pane text fits the room", "start\r\n", some, 64, true},
        {"pane text fits the room, not indexed", "start\r\nnext\r\n", some, 64, false},
        {"room too small for the pane text", std::string(200, 'x') + "\r\n", some, 8, true},
        {"last line without a break, room", "open", some, 64, true},
        {"last line without a break, no room", "open", some, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pane single;
        Pane run;
        single.setText(c.before);
        run.setText(c.before);
        // Asking for the line count is what builds the index, so the block then meets an index
        // that is already there.
        if (c.indexed) {
            ASSERT_EQ(run.lineCount(), single.lineCount());
        }
        for (const std::string& line : c.lines) {
            single.addLine(line);
        }
        LineBlock block;
        // A throwaway block measures the finished text, and the room is added to that. With start
        // and its break, 7 bytes fit into 64; the 202 bytes of the long line do not fit into 8.
        block.reserve(LineBlock(c.lines).text().size() + c.room);
        for (const std::string& line : c.lines) {
            block.add(line);
        }
        int changes = 0;
        QObject::connect(&run, &Pane::changed, [&changes] { ++changes; });
        const auto revision = run.revision();
        run.addLines(std::move(block));

        EXPECT_EQ(run.text(), single.text());
        EXPECT_EQ(indexedLines(run), indexedLines(single));
        EXPECT_EQ(run.lastLine(), single.lastLine());
        EXPECT_EQ(changes, 1);
        EXPECT_GT(run.revision(), revision);
        // The revision grows because the text changed, but the block must count as an addition,
        // not a replacement, just as single lines do.
        EXPECT_EQ(run.replacedRevision(), single.replacedRevision());
    }
}

TEST(PaneLines, AnEmptyRunChangesNothing) {
    Pane pane;
    pane.setText("a\r\n");
    int changes = 0;
    QObject::connect(&pane, &Pane::changed, [&changes] { ++changes; });
    const auto revision = pane.revision();
    pane.addLines({});
    EXPECT_EQ(pane.text(), "a\r\n");
    EXPECT_EQ(pane.revision(), revision);
    EXPECT_EQ(changes, 0);
}

TEST(LineBlockTest, GathersLinesAsAPaneSavesThem) {
    // A line's own final break is kept, as addLine keeps it: an empty line follows.
    LineBlock block({"a", "b\rc", "", "d\r\ne\n"});
    // A lone CR, a lone LF and CR LF each come out as CR LF.
    EXPECT_EQ(block.text(), "a\r\nb\r\nc\r\n\r\nd\r\ne\r\n\r\n");
    // Releasing hands over the text and leaves the block empty, so text() has to be checked
    // before.
    EXPECT_EQ(block.release(), "a\r\nb\r\nc\r\n\r\nd\r\ne\r\n\r\n");
    EXPECT_TRUE(block.empty());
}

} // namespace
