// The text panes: how the model's text reaches them and the user's edits come back.

#include "support/WindowTest.h"
#include "ui/PaneView.h"

#include <gtest/gtest.h>

#include <QTest>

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

    // A pane the form replaces and then appends to (the report's, on its page).
    form.PageControl.setActiveIndex(3);
    PaneView* report = window->paneView(form.m4Report);
    form.m4Report.setText("replaced\r\n");
    form.m4Report.addLine("appended after the replacement");
    settle();
    EXPECT_EQ(report->bytes(), "replaced\r\nappended after the replacement\r\n");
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
    form.PageControl.setActiveIndex(3);
    PaneView* view = window->paneView(form.m4Report);
    form.m4Report.beginUpdate();
    form.m4Report.setText("a\r\n");
    settle();
    EXPECT_NE(view->bytes(), "a\r\n");
    form.m4Report.endUpdate();
    settle();
    EXPECT_EQ(view->bytes(), "a\r\n");
}

TEST_F(WindowTest, UserEditReachesTheModelAtOnce) {
    form.PageControl.setActiveIndex(3);
    PaneView* view = window->paneView(form.m4Report);
    form.m4Report.setText("first\r\n");
    settle();
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    view->insert(QStringLiteral("typed"));
    EXPECT_EQ(form.m4Report.text(), "first\r\ntyped");
    settle();
    EXPECT_EQ(view->bytes(), "first\r\ntyped");
}

TEST_F(WindowTest, TheProtocolIsReadOnlyInTheWindow) {
    // The log file takes the protocol's lines as they are added; a typed line would be in the
    // pane and not in the file.
    PaneView* view = window->paneView(form.m4Log);
    form.addLog("a line");
    settle();
    const std::string before = form.m4Log.text();
    ASSERT_EQ(view->bytes(), before);
    EXPECT_TRUE(view->isReadOnly());
    view->setFocus();
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(view, "typed");
    settle();
    EXPECT_EQ(form.m4Log.text(), before);
    EXPECT_EQ(view->bytes(), before);
    form.addLog("the next line");
    settle();
    EXPECT_EQ(view->bytes(), before + "the next line\r\n");
}

TEST_F(WindowTest, EveryByteSurvivesThePaneBothWays) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        if (c != '\r' && c != '\n') {
            all += static_cast<char>(c);
        }
    }
    all += "\r\n\xa0nbsp\xa0\r\n";
    form.PageControl.setActiveIndex(3);
    PaneView* view = window->paneView(form.m4Report);
    form.m4Report.setText(all);
    settle();
    EXPECT_EQ(view->bytes(), all);

    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    view->insert(QStringLiteral("\u00e4"));
    EXPECT_EQ(form.m4Report.text(), all + "\xe4");
}
