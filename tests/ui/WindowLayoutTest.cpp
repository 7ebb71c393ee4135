// The window's frame and sizes, its pages and what the status bar shows.

#include "support/WindowTest.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>

#include <gtest/gtest.h>

// Checks the window's sizes, its two sets of pages and the texts of its status bar. Page changes
// are made from both sides, through the form and through the tab widget, and the other side must
// follow after settle(). Pages are addressed by index, and a hidden tab keeps its index, so 2 is
// the directory page and 5 the system page whether they show or not. Status texts travel as Qt
// status tip events and end up in the form and in the panel.
TEST_F(WindowTest, WindowHasItsCaptionAndDesignSize) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
    // The offscreen platform adds no frame, so the outer size is the widget's size.
    EXPECT_EQ(window->frameGeometry().size(), QSize(520, 390));
    const QSize frame = window->frameGeometry().size() - window->size();
    // Qt's minimum size excludes the frame, so the frame's share is added before comparing it with
    // the outer size.
    EXPECT_EQ(window->minimumSize() + frame, QSize(520, 390));
    EXPECT_GE(window->frameGeometry().left(), 0);
    EXPECT_GE(window->frameGeometry().top(), 0);
    EXPECT_EQ(window->toolBar()->height(), 42);
    EXPECT_EQ(window->statusBar()->height(), 19);
}

TEST_F(WindowTest, SizeActionsGiveTheirExactOuterSizes) {
    activate();
    // Ctrl+N goes through the real shortcut. The minimum size is triggered directly below, because
    // Ctrl+M belongs to the report.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(window->frameGeometry().size(), QSize(768, 568));

    qaction(form.a4MinSize)->trigger();
    settle();
    EXPECT_EQ(window->frameGeometry().size(), QSize(520, 390));
}

TEST_F(WindowTest, PagesShowTheirCaptionsAndOnlyNormalTabsOutsideSystemMode) {
    QTabWidget* pages = window->pageControl();
    EXPECT_EQ(tabCaptions(pages),
              (std::vector<std::string>{"&Protocol", "Settings", "ZorvDirectory", "Report", "&Help",
                                        "System"}));
    // In the order of the captions above: the directory page and the system page are the two
    // hidden ones.
    EXPECT_EQ(tabsVisible(pages), (std::vector<bool>{true, true, false, true, true, false}));
    EXPECT_EQ(pages->currentIndex(), 0);

    QTabWidget* system = window->systemPages();
    EXPECT_EQ(tabCaptions(system),
              (std::vector<std::string>{"BuildSettings.h", "engine.ini", "error.log", "compile.log",
                                        "system.log", "Locations", "Hashes"}));
    EXPECT_EQ(system->tabPosition(), QTabWidget::South);
    EXPECT_EQ(system->currentIndex(), 0);
}

TEST_F(SystemModeWindowTest, SystemModeShowsEveryTab) {
    // The parentheses build a vector of six times true, one for each outer page.
    EXPECT_EQ(tabsVisible(window->pageControl()), std::vector<bool>(6, true));
}

TEST_F(WindowTest, AdvancedModeShowsAndHidesTheSystemPage) {
    findGame();
    QTabWidget* pages = window->pageControl();
    // Switching the mode on shows the tab but leaves the user on the current page.
    qaction(form.a4AdvancedMode)->trigger();
    settle();
    EXPECT_TRUE(qaction(form.a4AdvancedMode)->isChecked());
    EXPECT_TRUE(pages->isTabVisible(5));
    EXPECT_EQ(pages->currentIndex(), 0);

    pages->setCurrentIndex(5); // as the user's click on the tab
    settle();
    EXPECT_EQ(form.PageControl.activeIndex(), 5);
    // Switching it off while its page is in front would leave a hidden page current, so both the
    // widget and the form must fall back to page 0.
    qaction(form.a4AdvancedMode)->trigger();
    settle();
    EXPECT_FALSE(pages->isTabVisible(5));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(form.PageControl.activeIndex(), 0);
}

TEST_F(WindowTest, LeavingTheDirectoryPageHidesItsTabInNormalMode) {
    form.PageControl.setTabVisible(2, true);
    form.PageControl.setActiveIndex(2);
    settle();
    ASSERT_TRUE(window->pageControl()->isTabVisible(2));
    // The change comes from the tab widget, as from a user. The form takes over index 3 and hides
    // the page that was left.
    window->pageControl()->setCurrentIndex(3);
    settle();
    EXPECT_EQ(form.PageControl.activeIndex(), 3);
    EXPECT_FALSE(window->pageControl()->isTabVisible(2));
}

TEST_F(WindowTest, ProtocolPageCarriesItsHintAndStatusBarShowsIt) {
    QWidget* protocol = window->pageControl()->widget(0);
    EXPECT_EQ(protocol->statusTip(),
              QStringLiteral("Protokoll aller bisher ausgef\u00fchrten Funktionen"));

    // sendEvent delivers at once, and a status tip event passes up through the parents until a
    // widget accepts it.
    QStatusTipEvent tip(protocol->statusTip());
    QCoreApplication::sendEvent(protocol, &tip);
    settle();
    EXPECT_EQ(form.StatusBar.text(), "Protokoll aller bisher ausgef\xfchrten Funktionen");
    EXPECT_EQ(window->statusPanel()->text(), protocol->statusTip());

    // Braces are needed: with parentheses the line would declare a function. An empty tip clears
    // the panel.
    QStatusTipEvent empty{QString()};
    QCoreApplication::sendEvent(window->toolBar(), &empty);
    settle();
    EXPECT_EQ(window->statusPanel()->text(), QString());
}

TEST_F(WindowTest, HighlightedMenuEntryShowsTheActionsLongHint) {
    // Sends the action's status tip as highlighting the entry does. The long hint goes to the
    // status bar and the short one stays the tool tip.
    qaction(form.a4DefaultSize)->showStatusText(window->menuBar());
    settle();
    EXPECT_EQ(bytes(window->statusPanel()->text()),
              "Resize the program window to the default size (Suitable for screen resolution of "
              "1024x768 and above)");
    EXPECT_EQ(qaction(form.a4DefaultSize)->toolTip(), QStringLiteral("Resize to default size"));
    EXPECT_EQ(qaction(form.a4MinSize)->toolTip(), QStringLiteral("Resize to minimum size"));
}
