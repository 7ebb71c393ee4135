/*
 * Exercises a pane view against the text model it displays, with limits small enough to reach with
 * a few short lines. Text set on or appended to the model shows up in the view once events have
 * been processed, so the tests settle before they look at the view. Edits travel the other way and
 * are checked in the model at once. Past the byte limit the view holds only a head and a notice
 * and turns read-only, while the model keeps the whole text. A guard passed to the view runs its
 * handlers, counting them and recording what they throw.
 */
#include "ui/PaneView.h"
#include "core/controls/Pane.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Repeats the event pass so that work queued while handling one pass is also done before a test
// checks the view.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

/// A shown pane view with small limits, whose handlers run through a guard that counts
/// them and keeps the messages of the errors it caught.
class PaneViewTest : public ::testing::Test {
protected:
    // The look is a parameter so that a derived fixture can run the same setup with other limits.
    explicit PaneViewTest(PaneLook look = {11, false, true, 40, 5}) : look_(look) {}

    void SetUp() override {
        view = std::make_unique<PaneView>(pane, look_, [this](const std::function<void()>& h) {
            ++guarded;
            try {
                h();
            } catch (const std::exception& e) {
                errors.emplace_back(e.what());
            }
        });
        view->resize(400, 300);
        view->show();
        settle();
    }

    PaneLook look_;
    // Declared before the view, which is built on it, so the view is destroyed first.
    Pane pane;
    std::unique_ptr<PaneView> view;
    int guarded = 0;
    std::vector<std::string> errors;
};

// "line 0\r\n" .. "line 4\r\n" take 8 bytes each: a limit of 40 holds exactly five lines.
TEST_F(PaneViewTest, TextWithinTheLimitIsShownWholeAndEditable) {
    const std::string text = numberedLines(5);
    pane.setText(text);
    settle();
    EXPECT_EQ(view->bytes(), text);
    EXPECT_FALSE(view->truncated());
    EXPECT_FALSE(view->isReadOnly());
}

TEST_F(PaneViewTest, TextOverTheLimitShowsItsHeadAndSaysHowMuchIsLeftOut) {
    struct Case {
        std::string text;
        std::string head;
    };
    const Case cases[] = {
        // The head ends at the last line break within the limit.
        {numberedLines(7), numberedLines(5)},
        {"0123456789\r\n0123456789\r\n0123456789\r\n0123456789\r\n",
         "0123456789\r\n0123456789\r\n0123456789\r\n"},
        // A line longer than the limit is cut at the limit; the notice starts a line.
        {std::string(100, 'x'), std::string(40, 'x')},
    };
    for (const Case& c : cases) {
        pane.setText(c.text);
        settle();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pane.text(), c.text) << "the model keeps every byte";
        EXPECT_TRUE(view->truncated());
        const std::string notice = PaneView::omissionNotice(c.head.size(), c.text.size());
        // The added line break is not part of the head, so the notice for 100 x's still counts 40
        // bytes shown and 60 left out.
        const std::string separator = c.head.ends_with("\n") ? "" : "\r\n";
        EXPECT_EQ(view->bytes(), c.head + separator + notice);
        EXPECT_LE(c.head.size(), look_.viewLimit);
    }
}

TEST_F(PaneViewTest, NoticeCountsTheBytesNotShown) {
    EXPECT_EQ(PaneView::omissionNotice(40, 100),
              "--- 60 more bytes of 100 are not shown: the pane is too large to show whole ---");
    // The total is above 2147483647, so a 32-bit signed count could not hold it.
    EXPECT_EQ(PaneView::omissionNotice(268435456, 2300000000),
              "--- 2031564544 more bytes of 2300000000 are not shown: the pane is too large to "
              "show whole ---");
}

TEST_F(PaneViewTest, TruncatedViewCannotBeEditedSoTheModelIsNeverCut) {
    const std::string text = numberedLines(9);
    pane.setText(text);
    settle();
    ASSERT_TRUE(view->truncated());
    EXPECT_TRUE(view->isReadOnly());
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    // Sends the replacement straight to the editor component, where the read-only state has to
    // stop it.
    view->SendScintilla(QsciScintilla::SCI_REPLACESEL, std::uintptr_t{0}, "typed");
    EXPECT_EQ(pane.text(), text);
}

TEST_F(PaneViewTest, AppendsBeyondTheLimitOnlyUpdateTheNotice) {
    pane.setText(numberedLines(6));
    settle();
    ASSERT_TRUE(view->truncated());
    for (int i = 0; i < 100; ++i) {
        pane.addLine("appended");
    }
    settle();
    // The head stays at 40 bytes while the model grows from 48 to 1048, as each append adds 8
    // letters and a line break; the notice then reports 1008 bytes left out.
    EXPECT_EQ(view->bytes(), numberedLines(5) + PaneView::omissionNotice(40, pane.text().size()));
}

TEST_F(PaneViewTest, AShortTextAfterAHugeOneIsShownWholeAndEditableAgain) {
    pane.setText(numberedLines(20));
    settle();
    ASSERT_TRUE(view->truncated());
    pane.setText("short\r\n");
    settle();
    EXPECT_FALSE(view->truncated());
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_EQ(view->bytes(), "short\r\n");
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    view->insert(QStringLiteral("typed"));
    EXPECT_EQ(pane.text(), "short\r\ntyped");
}

TEST_F(PaneViewTest, GrowingPastTheLimitByAppendsTruncates) {
    pane.setText(numberedLines(4));
    settle();
    ASSERT_FALSE(view->truncated());
    // The model holds 32 bytes here. This line brings it to 40, which still fits, and the next to
    // 48, which does not.
    pane.addLine("line 4");
    pane.addLine("line 5");
    settle();
    EXPECT_TRUE(view->truncated());
    EXPECT_EQ(view->bytes(), numberedLines(5) + PaneView::omissionNotice(40, 48));
}

TEST_F(PaneViewTest, UpdatesRunInsideTheGuard) {
    // Counts from here, since building and showing the view may already have run handlers.
    const int before = guarded;
    pane.setText("shown\r\n");
    settle();
    EXPECT_GT(guarded, before);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PaneViewTest, AnErrorInTheModelDuringAnEditStaysInTheGuard) {
    pane.setText("text\r\n");
    settle();
    // A model that fails when the edit reaches it, as an allocation for a huge text would.
    QObject::connect(&pane, &Pane::changed, [] { throw std::runtime_error("no memory"); });
    // The throwing slot is connected only after the first text has settled, so the single expected
    // error comes from the insert below.
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    EXPECT_NO_THROW(view->insert(QStringLiteral("x")));
    EXPECT_EQ(errors, std::vector<std::string>{"no memory"});
}

class WrappingPaneViewTest : public PaneViewTest {
protected:
    // The byte limit of 1048576 is far above the largest text here, 9890 bytes for 1000 lines, so
    // truncation plays no part.
    WrappingPaneViewTest() : PaneViewTest({12, true, false, 1 << 20, 5}) {}
};

TEST_F(WrappingPaneViewTest, LongDocumentsAreShownUnwrappedWithAScrollBar) {
    struct Case {
        int lines;
        bool wraps;
    };
    // Four and five lines sit on either side of the switch. The last case returns from 1000 lines
    // to 2 to show that wrapping comes back on the same view.
    for (const Case c :
         {Case{3, true}, Case{4, true}, Case{5, false}, Case{1000, false}, Case{2, true}}) {
        SCOPED_TRACE(c.lines);
        pane.setText(numberedLines(c.lines));
        settle();
        EXPECT_EQ(view->bytes(), numberedLines(c.lines));
        EXPECT_EQ(view->wrapping(), c.wraps);
        EXPECT_EQ(view->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), c.wraps ? 0 : 1);
    }
}

} // namespace
