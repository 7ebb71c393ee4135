// The text panes: how the model's text reaches them and the user's edits come back.

#include "support/WindowTest.h"
#include "ui/PaneView.h"

#include <gtest/gtest.h>

// Checks how text moves between the form's memos and the editor panes, which follow different
// timing in each direction. Changes in the model are gathered and reach a visible pane when the
// event loop runs; a hidden page or an open update holds them back longer. The user's edits reach
// the model at once. Text is compared byte for byte, so line ends and special characters must come
// through unchanged.
TEST_F(WindowTest, ModelAppendsReachThePaneWhenControlReturnsToTheLoop) {
    PaneView* view = window->paneView(form.m4Log);
    ASSERT_TRUE(view->isVisible());
    ASSERT_EQ(view->bytes(), form.m4Log.text());

    const std::string before = view->bytes();
    for (int i = 0; i < 100; ++i) {
        form.addLog("line " + std::to_string(i));
    }
    EXPECT_EQ(view->bytes(), before) << "updates wait for the event loop";
    settle();
    EXPECT_EQ(view->bytes(), form.m4Log.text());

    // A replacement and an append fall into one batch, and the pane must show them in that order
    // without remains of the old text.
    form.m4Log.setText("replaced\r\n");
    form.addLog("appended after the replacement");
    settle();
    EXPECT_EQ(view->bytes(), "replaced\r\nappended after the replacement\r\n");
}

TEST_F(WindowTest, PaneOnAHiddenPageIsFilledOnlyWhenItsPageIsShown) {
    PaneView* view = window->paneView(form.m4Doku);
    form.m4Doku.setText("documentation\r\n");
    settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->bytes().empty());

    // Page 4 is "&Help". Showing it must fetch the text set earlier, with no further change to the
    // model.
    form.PageControl.setActiveIndex(4);
    settle();
    EXPECT_EQ(view->bytes(), "documentation\r\n");
}

TEST_F(WindowTest, SuspendedPaneWaitsForTheEndOfTheUpdate) {
    PaneView* view = window->paneView(form.m4Log);
    form.m4Log.beginUpdate();
    form.m4Log.setText("a\r\n");
    // Running the loop must not deliver the text while the update is open; endUpdate() releases it
    // for the next run.
    settle();
    EXPECT_NE(view->bytes(), "a\r\n");
    form.m4Log.endUpdate();
    settle();
    EXPECT_EQ(view->bytes(), "a\r\n");
}

TEST_F(WindowTest, UserEditReachesTheModelAtOnce) {
    PaneView* view = window->paneView(form.m4Log);
    form.m4Log.setText("first\r\n");
    settle();
    // insert() writes at the cursor, so the cursor goes to the end first.
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    view->insert(QStringLiteral("typed"));
    EXPECT_EQ(form.m4Log.text(), "first\r\ntyped");
    // The edit must not come back from the model and appear a second time.
    settle();
    EXPECT_EQ(view->bytes(), "first\r\ntyped");
}

TEST_F(WindowTest, EveryByteSurvivesThePaneBothWays) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        // Line ends are left out here and added as a pair below. The other 254 values include
        // zero, so the text must be handled by its length and not as a C string.
        if (c != '\r' && c != '\n') {
            all += static_cast<char>(c);
        }
    }
    all += "\r\n\xa0nbsp\xa0\r\n";
    PaneView* view = window->paneView(form.m4Log);
    form.m4Log.setText(all);
    settle();
    EXPECT_EQ(view->bytes(), all);

    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    view->insert(QStringLiteral("\u00e4"));
    // The typed character is Unicode in the editor and arrives as the single byte \xe4.
    EXPECT_EQ(form.m4Log.text(), all + "\xe4");
}
