// The menus, the shortcuts and the tool bar.

#include "support/WindowTest.h"
#include "ui/FolderTreeView.h"
#include "ui/PaneView.h"

#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One expected menu entry. For a separator only the text counts: the check skips the other two
// fields.
struct Entry {
    std::string text; // "-" for a separator
    std::string shortcut;
    bool enabledWithoutGame;
};

// The whole menu bar in order, each title with its entries. It is built on the first call and
// kept, so the reference stays valid for the rest of the run.
const std::vector<std::pair<std::string, std::vector<Entry>>>& expectedMenus() {
    static const std::vector<std::pair<std::string, std::vector<Entry>>> menus = {
        {"&File",
         {{"Start game ", "", false},
          {"-", "", true},
          {"Select Zorv directory", "", true},
          {"-", "", true},
          {"Reports...", "", false},
          {"Open reports folder", "", false},
          {"Save report as...", "", false},
          {"Export report as HTML...", "", false},
          {"-", "", true},
          {"E&xit", "Alt+F4", true}}},
        {"&Edit",
         {{"&Generate report", "Ctrl+M", false},
          {"-", "", true},
          {"Generate local hashes", "", false},
          {"Restore hash table", "", false},
          {"-", "", true},
          {"Initialise locations", "", false},
          {"-", "", true},
          {"Read settings", "", false},
          {"Save settings", "", false},
          {"-", "", true},
          {"Copy localized files", "", false},
          {"-", "", true},
          {"Audit game files", "", false},
          {"Repair game files...", "", false},
          {"Undo last repair", "", false},
          {"-", "", true},
          {"Copy report for a forum post", "", true}}},
        {"&Options", {{"Advanced mode", "", false}, {"Language", "", true}}},
        // The second Ctrl+M shows no key: the first entry in menu order takes it.
        {"&Window",
         {{"&Default size", "Ctrl+N", true},
          {"&Minimale Gr\xf6\xdf"
           "e",
           "", true}}},
        {"He&lp", {{"About Quorrel", "", true}}},
    };
    return menus;
}

// Compares the menu bar with the table, entry by entry. With gameFound true, every entry but the
// separators must be enabled; with false, the entry's own flag decides. "Reports..." is thus
// expected disabled before the game is found and enabled after.
void expectMenus(const MainWindow& window, bool gameFound) {
    const auto& expected = expectedMenus();
    // The sizes are asserted first, since the loops index both lists by the same number.
    ASSERT_EQ(window.menus().size(), expected.size());
    for (std::size_t m = 0; m < expected.size(); ++m) {
        QMenu* menu = window.menus()[m];
        EXPECT_EQ(bytes(menu->title()), expected[m].first);
        const auto entries = menu->actions();
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(expected[m].second.size()))
            << expected[m].first;
        for (std::size_t e = 0; e < expected[m].second.size(); ++e) {
            const Entry& want = expected[m].second[e];
            QAction* got = entries[static_cast<qsizetype>(e)];
            if (want.text == "-") {
                EXPECT_TRUE(got->isSeparator()) << expected[m].first << " entry " << e;
                continue;
            }
            EXPECT_EQ(bytes(got->text()), want.text);
            EXPECT_EQ(got->shortcut().toString().toStdString(), want.shortcut) << want.text;
            EXPECT_EQ(got->isEnabled(), gameFound || want.enabledWithoutGame) << want.text;
        }
    }
}

} // namespace

TEST_F(WindowTest, MenusHoldEveryEntryInOrderWithStatesBeforeTheGameIsFound) {
    expectMenus(*window, false);
    EXPECT_EQ(bytes(window->menus()[0]->menuAction()->statusTip()),
              "Laden und Speichern der Konfiguration, Beenden des Programms");
    // The literal is cut before the "e" because a hex escape takes all the hex digits that follow:
    // \xdfe would be one value too large for a char.
    EXPECT_EQ(bytes(window->menus()[3]->menuAction()->statusTip()),
              "Einstellen der Gr\xf6\xdf"
              "e des Programmfensters und von Einzelnen Fensterelementen");
    EXPECT_TRUE(qaction(form.a4AdvancedMode)->isCheckable());
    EXPECT_FALSE(qaction(form.a4AdvancedMode)->isChecked());
}

TEST_F(WindowTest, FindingTheGameEnablesTheGameEntries) {
    findGame();
    // The audit needs a table beside the game.
    EXPECT_FALSE(qaction(form.a4AuditGameFiles)->isEnabled());
    // One row gives the audit the table it needs, so that its entry matches the expected state
    // below.
    form.m4Hashes.setText("program\\a.c\t73bb8c64\t1\tx\r\n");
    settle();
    expectMenus(*window, true);
}

TEST_F(WindowTest, CtrlMRunsTheReportOnlyAndNeverResizes) {
    // Shortcuts of a window fire only while it is active.
    activate();
    int reports = 0;
    int resizes = 0;
    QObject::connect(&form.a4Analyse, &Action::triggered, [&] { ++reports; });
    QObject::connect(&form.a4MinSize, &Action::triggered, [&] { ++resizes; });
    // A size set by hand shows at the end whether the other Ctrl+M action, the minimum size, ran
    // after all.
    window->resize(700, 500);
    settle();

    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    settle();
    EXPECT_EQ(reports, 0) << "the report is disabled before the game is found";
    EXPECT_EQ(resizes, 0);

    // The same key now reaches an enabled action, and the counter goes from 0 to 1.
    findGame();
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(window->size(), QSize(700, 500));
}

TEST_F(WindowTest, AltF4RunsExit) {
    activate();
    int exits = 0;
    QObject::connect(&form.a4Exit, &Action::triggered, [&] { ++exits; });
    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    settle();
    EXPECT_EQ(exits, 1);
}

TEST_F(WindowTest, ToolBarHoldsItsItemsInOrder) {
    const auto& items = window->toolBarItems();
    ASSERT_EQ(items.size(), 8u);
    // One place per item; a nullptr marks an item that is no tool button: the narrow gaps at 2 and
    // 4 and the spacer at 6.
    const Action* buttons[] = {&form.a4StartGame, &form.a4Analyse,  nullptr, &form.a4SaveSettings,
                               nullptr,           &form.a4Disabled, nullptr, &form.a4Exit};
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* button = qobject_cast<QToolButton*>(items[i]);
        if (buttons[i] == nullptr) {
            EXPECT_EQ(button, nullptr) << "item " << i;
            continue;
        }
        ASSERT_NE(button, nullptr) << "item " << i;
        EXPECT_EQ(button->defaultAction(), qaction(*buttons[i])) << "item " << i;
        EXPECT_EQ(button->size(), QSize(87, 36)) << "item " << i;
    }
    EXPECT_EQ(items[2]->width(), 8);
    EXPECT_EQ(items[4]->width(), 8);
    EXPECT_EQ(items[6], window->spacer());

    // Before the game is found only Exit is live; button 6 is a blank, disabled button.
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_TRUE(items[7]->isEnabled());
    QToolButton* six = window->hashTableButton();
    EXPECT_FALSE(six->isEnabled());
    EXPECT_TRUE(six->text().trimmed().isEmpty());
    EXPECT_TRUE(six->icon().isNull());
}

TEST_F(WindowTest, SpacerKeepsExitAtTheRightEnd) {
    QWidget* bar = window->toolBar();
    QWidget* exit = window->toolBarItems().back();
    // Five buttons of 87 and two gaps of 8 make 451 of the 457 pixels. On a bar 800 wide the
    // spacer is 343, and Exit's right edge is at 796, three pixels short of the last column, 799.
    EXPECT_EQ(window->spacer()->width(), bar->width() - 457);
    EXPECT_EQ(exit->geometry().right(), bar->width() - 4);

    // A bar that grows with the window must pass the whole gain to the spacer, in the form's own
    // control as well as in the widget.
    window->resize(window->width() + 100, window->height());
    settle();
    EXPECT_EQ(form.p4Separator.width(), bar->width() - 457);
    EXPECT_EQ(window->spacer()->width(), bar->width() - 457);
    EXPECT_EQ(exit->geometry().right(), bar->width() - 4);
}

TEST_F(WindowTest, ToolBarPicturesStandOutInADarkPalette) {
    QPalette dark = window->palette();
    dark.setColor(QPalette::Button, QColor(30, 30, 30));
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    window->setPalette(dark);
    settle();
    for (const Action* a :
         {&form.a4StartGame, &form.a4Analyse, &form.a4SaveSettings, &form.a4Exit}) {
        SCOPED_TRACE(a->name());
        const QImage image = qaction(*a)->icon().pixmap(16, 16).toImage();
        int drawn = 0;
        int sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Leaves out transparent and faint pixels, whose colour hardly shows; lightness
                // runs from 0 to 255.
                if (c.alpha() > 128) {
                    ++drawn;
                    sum += c.lightness();
                }
            }
        }
        // Also keeps the division below from dividing by zero. A sum of 14000 over 100 pixels
        // gives 140, which passes; 13000 gives 130, which does not.
        ASSERT_GT(drawn, 0);
        // Far lighter on average than the bar they sit on.
        EXPECT_GT(sum / drawn, 30 + 100);
    }
}

// Follows the focus from the tree back to the hash pane: the form's control has to track the
// widget, and button six changes its action with it.
TEST_F(WindowTest, DoubleClickShowsTheFolderTreeAndItsFocusChoosesButtonSix) {
    findGame();
    activate();
    form.pc4System.setActiveIndex(6);
    // The tab is made visible before it is chosen, and the page must be open for isVisible() to
    // speak of the tree.
    form.PageControl.setTabVisible(5, true);
    form.PageControl.setActiveIndex(5);
    settle();
    FolderTreeView* tree = window->folderTreeView(form.stv4Codebase);
    EXPECT_FALSE(tree->isVisible());

    // The signal is emitted directly, so no mouse position matters.
    emit window->paneView(form.m4Hashes)->SCN_DOUBLECLICK(0, 0, 0);
    settle();
    ASSERT_TRUE(tree->isVisible());
    // The tree takes its width from the form's control; a width of 0 on both sides would match
    // too, hence the next check.
    EXPECT_EQ(tree->width(), form.stv4Codebase.width());
    EXPECT_GT(tree->width(), 0);
    tree->setFocus();
    settle();
    EXPECT_TRUE(form.stv4Codebase.hasFocus());
    EXPECT_EQ(window->hashTableButton()->defaultAction(), qaction(form.a4GenerateBuildHashTable));
    EXPECT_TRUE(window->hashTableButton()->isEnabled());

    // Taking the focus away must put the disabled action back.
    window->paneView(form.m4Hashes)->setFocus();
    settle();
    EXPECT_FALSE(form.stv4Codebase.hasFocus());
    EXPECT_EQ(window->hashTableButton()->defaultAction(), qaction(form.a4Disabled));
    EXPECT_FALSE(window->hashTableButton()->isEnabled());
}
