/*
 * Exercises the main window together with the form behind it, looking at both after each action.
 * The fixture writes a configuration, builds the window on the form, runs FormCreate and shows the
 * window, so a test starts with no game found. Changes made on the form reach the widgets through
 * the event loop, so a test calls settle before it reads the window. Keys, clicks and edits made
 * on the widgets mostly reach the form at once, and several tests check that before any settling.
 * Dialogs, shell requests and the game process are answered or recorded by the harness, whose
 * replies have to be queued before the action that needs them.
 */
#include "ui/MainWindow.h"
#include "support/FakeProcessStarter.h"
#include "support/FormHarness.h"
#include "ui/FolderTreeView.h"
#include "ui/PaneView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>

namespace {

/// Lets the event loop deliver what is pending: the view's batched updates.
void settle() {
    // One pass may not be enough, because handling an event can post another, such as a layout
    // after a text change. The later passes pick those up.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// Gives one byte per character, so window texts can be compared with the form's 8-bit strings: "ö"
// becomes the single byte 0xf6. Characters outside Latin-1 would be lost here, so it suits only
// texts known to fit.
std::string bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

class WindowTest : public ::testing::Test {
protected:
    // The arguments go to the harness, which owns the form. They have to be given here because the
    // form is started in this constructor, before a test body runs.
    explicit WindowTest(std::vector<std::string> arguments = {})
        : harness(std::move(arguments)), form(*harness.form) {
        // A start with a configuration whose game is not there yet: the window as it is
        // before a game is found. The first start, without one, has tests of its own.
        harness.writeConfig("[Zorv]\r\nZorvDirectory=" + harness.dir.tool("no-game-yet") + "\r\n");
        // The window is attached before FormCreate runs, so whatever that changes happens with the
        // window already in place. The final settle lets the first updates arrive, so that a test
        // does not mistake them for its own.
        window = std::make_unique<MainWindow>(form);
        form.FormCreate();
        window->show();
        settle();
    }

    // Puts three files into the test directory and has the form check it, which should also make
    // it the working directory. The ASSERT macros return only from this helper, so after a failure
    // here the calling test still runs on.
    void findGame() {
        // What the game actions do then lands in the test's own directory.
        harness.dir.write("engine.exe", "MZ");
        harness.dir.write("engine.ini", "[engine]\r\n");
        harness.dir.write("program/BuildSettings.h", "");
        form.GameDirectory = harness.dir.tool() + "\\";
        form.CheckGameDirectory();
        ASSERT_TRUE(form.GameFound());
        ASSERT_EQ(std::filesystem::current_path(), harness.dir.path());
        settle();
    }

    /// Makes the window the active one so that its shortcuts are live.
    void activate() {
        // Key presses reach shortcuts only in an active window, and activation is asynchronous,
        // hence the wait. A failed wait ends this helper but not the test that called it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Leads from an action of the form to the QAction that stands for it in the window, so tests
    // can trigger it or read its state by the form's name.
    QAction* qaction(const Action& a) const { return window->actionFor(a); }

    // Hidden tabs are listed too, since count() includes them. The positions therefore match the
    // page indices used throughout the tests.
    std::vector<std::string> tabCaptions(QTabWidget* tabs) const {
        std::vector<std::string> captions;
        for (int i = 0; i < tabs->count(); ++i) {
            captions.push_back(bytes(tabs->tabText(i)));
        }
        return captions;
    }
    std::vector<bool> tabsVisible(QTabWidget* tabs) const {
        std::vector<bool> visible;
        for (int i = 0; i < tabs->count(); ++i) {
            visible.push_back(tabs->isTabVisible(i));
        }
        return visible;
    }

    // The order matters: form refers into harness, and members are destroyed in reverse, so the
    // window goes first while the form it displays still exists.
    FormHarness harness;
    TMainForm& form;
    std::unique_ptr<MainWindow> window;
};

// The same start with the argument "system", for tests of the mode that hides no page.
class SystemModeWindowTest : public WindowTest {
protected:
    SystemModeWindowTest() : WindowTest({"system"}) {}
};

// --- Layout --------------------------------------------------------------------------------

TEST_F(WindowTest, WindowHasItsCaptionAndDesignSize) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
    // The offscreen platform adds no frame, so the outer size is the widget's size.
    EXPECT_EQ(window->frameGeometry().size(), QSize(520, 390));
    // minimumSize() leaves out the window frame while the wanted 520 by 390 is an outer size, so
    // the frame is added before comparing. Without a frame the difference is zero and both sizes
    // are equal.
    const QSize frame = window->frameGeometry().size() - window->size();
    EXPECT_EQ(window->minimumSize() + frame, QSize(520, 390));
    EXPECT_GE(window->frameGeometry().left(), 0);
    EXPECT_GE(window->frameGeometry().top(), 0);
    EXPECT_EQ(window->toolBar()->height(), 42);
    EXPECT_EQ(window->statusBar()->height(), 19);
}

TEST_F(WindowTest, PagesShowTheirCaptionsAndOnlyNormalTabsOutsideSystemMode) {
    QTabWidget* pages = window->pageControl();
    EXPECT_EQ(tabCaptions(pages),
              (std::vector<std::string>{"&Protocol", "Settings", "ZorvDirectory", "Report", "&Help",
                                        "System"}));
    // A hidden tab keeps its index. With pages 2 and 5 hidden, Report is still page 3 and Help
    // page 4, and later tests rely on these fixed numbers.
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
    EXPECT_EQ(tabsVisible(window->pageControl()), std::vector<bool>(6, true));
}

TEST_F(WindowTest, SettingsControlsSitRightOfTheirLabelsWithTheirInitialStates) {
    // What is expected of one control on the settings page. The left edge is not listed because
    // all rows share it.
    struct Row {
        const char* name;
        int top;
        bool enabled;
    };
    const Row rows[] = {{"cb4Euro", 7, true},
                        {"cb4EuroFiles", 30, false},
                        {"cb4Debug", 53, true},
                        {"e4Firstname", 77, true},
                        {"e4Lastname", 101, true},
                        {"e4StartGold", 125, true},
                        {"cb4StartLocation", 149, true},
                        {"cb4changeStartlocation", 177, false},
                        {"e4StartLocation", 202, false},
                        {"e4StartHarbour", 226, false}};
    for (const Row& row : rows) {
        // Controls are looked up by object name, so these names are part of what the tests depend
        // on. The ASSERT below stops the test before a missing control is used.
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(widget->geometry().left(), 118) << row.name;
        EXPECT_EQ(widget->geometry().top(), row.top) << row.name;
        EXPECT_EQ(widget->isEnabled(), row.enabled) << row.name;
    }
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4Debug")->isChecked());
    EXPECT_FALSE(window->findChild<QCheckBox*>("cb4Euro")->isChecked());
    EXPECT_FALSE(window->findChild<QComboBox*>("cb4StartLocation")->isEditable());
}

TEST_F(WindowTest, ProtocolPageCarriesItsHintAndStatusBarShowsIt) {
    QWidget* protocol = window->pageControl()->widget(0);
    EXPECT_EQ(protocol->statusTip(),
              QStringLiteral("Protokoll aller bisher ausgef\u00fchrten Funktionen"));

    // Qt sends this event when the pointer enters a widget, and passes it up through the parents
    // until one accepts it. Sending it directly gives the same effect without moving a pointer.
    QStatusTipEvent tip(protocol->statusTip());
    QCoreApplication::sendEvent(protocol, &tip);
    settle();
    // The form holds the text as Latin-1, where "ü" is the one byte 0xfc, while the panel holds
    // the same text in Unicode. Both ends are checked to catch a wrong conversion between them.
    EXPECT_EQ(form.StatusBar.text(), "Protokoll aller bisher ausgef\xfchrten Funktionen");
    EXPECT_EQ(window->statusPanel()->text(), protocol->statusTip());

    // An empty tip is what arrives when the pointer leaves, and it has to clear the panel rather
    // than leave the old hint standing.
    QStatusTipEvent empty{QString()};
    QCoreApplication::sendEvent(window->toolBar(), &empty);
    settle();
    EXPECT_EQ(window->statusPanel()->text(), QString());
}

TEST_F(WindowTest, HighlightedMenuEntryShowsTheActionsLongHint) {
    // Sends the action's status tip to the menu bar, as happens when the entry is highlighted. The
    // long hint belongs in the status panel, while the short one stays the tool tip.
    qaction(form.a4DefaultSize)->showStatusText(window->menuBar());
    settle();
    EXPECT_EQ(bytes(window->statusPanel()->text()),
              "Resize the program window to the default size (Suitable for screen resolution of "
              "1024x768 and above)");
    EXPECT_EQ(qaction(form.a4DefaultSize)->toolTip(), QStringLiteral("Resize to default size"));
    EXPECT_EQ(qaction(form.a4MinSize)->toolTip(), QStringLiteral("Resize to minimum size"));
}

// --- Menus and actions -----------------------------------------------------------------------

struct Entry {
    std::string text; // "-" for a separator
    // As QKeySequence writes it, empty when the QAction carries no shortcut of its own. A key that
    // is merely shown is part of the text, after a tab.
    std::string shortcut;
    // Not read for separators, because the comparison leaves the loop step before it gets to the
    // state.
    bool enabledWithoutGame;
};

// The texts include the "&" mnemonics and are Latin-1 bytes. The literal is split after \xdf
// because a hex escape takes every hex digit that follows, so an "e" directly behind it would
// become part of the number.
const std::vector<std::pair<std::string, std::vector<Entry>>>& expectedMenus() {
    static const std::vector<std::pair<std::string, std::vector<Entry>>> menus = {
        {"&File",
         {{"Start game ", "", false},
          {"-", "", true},
          {"Select Zorv directory", "", true},
          {"-", "", true},
          {"E&xit", "Alt+F4", true},
          {"-", "", true},
          {"Open reports folder", "", false},
          {"Save report as...", "", false}}},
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
          {"Copy localized files", "", false}}},
        {"&Options", {{"Advanced mode", "", false}}},
        // The second Ctrl+M only shows the key: the first entry in menu order takes it.
        {"&Window",
         {{"&Default size", "Ctrl+N", true},
          {"&Minimale Gr\xf6\xdf"
           "e\tCtrl+M",
           "", true}}},
    };
    return menus;
}

// Compares each menu entry by entry with the table. The ASSERTs on the sizes come before the
// indexing they protect, and a failure in them leaves only this helper.
void expectMenus(const MainWindow& window, bool gameFound) {
    const auto& expected = expectedMenus();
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
            // A separator has no text or shortcut worth comparing, so its kind is the only thing
            // checked.
            if (want.text == "-") {
                EXPECT_TRUE(got->isSeparator()) << expected[m].first << " entry " << e;
                continue;
            }
            EXPECT_EQ(bytes(got->text()), want.text);
            EXPECT_EQ(got->shortcut().toString().toStdString(), want.shortcut) << want.text;
            // With a game every entry is expected to be enabled; without one the entry's own flag
            // decides. "E&xit" is enabled in both cases, "Save settings" only in the first.
            EXPECT_EQ(got->isEnabled(), gameFound || want.enabledWithoutGame) << want.text;
        }
    }
}

TEST_F(WindowTest, MenusHoldEveryEntryInOrderWithStatesBeforeTheGameIsFound) {
    expectMenus(*window, false);
    EXPECT_EQ(bytes(window->menus()[0]->menuAction()->statusTip()),
              "Laden und Speichern der Konfiguration, Beenden des Programms");
    EXPECT_EQ(bytes(window->menus()[3]->menuAction()->statusTip()),
              "Einstellen der Gr\xf6\xdf"
              "e des Programmfensters und von Einzelnen Fensterelementen");
    EXPECT_TRUE(qaction(form.a4AdvancedMode)->isCheckable());
    EXPECT_FALSE(qaction(form.a4AdvancedMode)->isChecked());
}

TEST_F(WindowTest, FindingTheGameEnablesTheGameEntries) {
    findGame();
    expectMenus(*window, true);
}

TEST_F(WindowTest, CtrlMRunsTheReportOnlyAndNeverResizes) {
    activate();
    int reports = 0;
    int resizes = 0;
    // The counters hang on the form's actions, not on the QActions, so they count what really
    // arrives at the form.
    QObject::connect(&form.a4Analyse, &Action::triggered, [&] { ++reports; });
    QObject::connect(&form.a4MinSize, &Action::triggered, [&] { ++resizes; });
    // A size that neither size action produces, so an unwanted resize would show in the last check
    // even if the counter missed it.
    window->resize(700, 500);
    settle();

    // While the report action is disabled, the key must do nothing at all. In particular it must
    // not fall through to the second entry that displays Ctrl+M.
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    settle();
    EXPECT_EQ(reports, 0) << "the report is disabled before the game is found";
    EXPECT_EQ(resizes, 0);

    findGame();
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(window->size(), QSize(700, 500));
}

TEST_F(WindowTest, SizeActionsGiveTheirExactOuterSizes) {
    activate();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    settle();
    // The action sets the outer size, so the frame is part of the measure. The second half goes
    // back to the minimum through the action itself, because that one has no live shortcut.
    EXPECT_EQ(window->frameGeometry().size(), QSize(768, 568));

    qaction(form.a4MinSize)->trigger();
    settle();
    EXPECT_EQ(window->frameGeometry().size(), QSize(520, 390));
}

TEST_F(WindowTest, AltF4RunsExit) {
    activate();
    int exits = 0;
    QObject::connect(&form.a4Exit, &Action::triggered, [&] { ++exits; });
    // The key is sent to the widget and so tests the application's own shortcut, not the window
    // manager's handling of Alt+F4.
    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    settle();
    EXPECT_EQ(exits, 1);
}

TEST_F(WindowTest, AdvancedModeShowsAndHidesTheSystemPage) {
    findGame();
    QTabWidget* pages = window->pageControl();
    qaction(form.a4AdvancedMode)->trigger();
    settle();
    EXPECT_TRUE(qaction(form.a4AdvancedMode)->isChecked());
    EXPECT_TRUE(pages->isTabVisible(5));
    // Showing the page must not switch to it: the user stays on page 0 until choosing the new tab.
    EXPECT_EQ(pages->currentIndex(), 0);

    pages->setCurrentIndex(5); // as the user's click on the tab
    settle();
    EXPECT_EQ(form.PageControl.activeIndex(), 5);
    // Turning the mode off while its page is open has to move the window somewhere visible. Both
    // the tab widget and the form must agree on page 0, or they would drift apart.
    qaction(form.a4AdvancedMode)->trigger();
    settle();
    EXPECT_FALSE(pages->isTabVisible(5));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(form.PageControl.activeIndex(), 0);
}

TEST_F(WindowTest, LeavingTheDirectoryPageHidesItsTabInNormalMode) {
    // The page is opened through the form, since its tab is normally hidden and could not be
    // clicked.
    form.PageControl.setTabVisible(2, true);
    form.PageControl.setActiveIndex(2);
    settle();
    ASSERT_TRUE(window->pageControl()->isTabVisible(2));
    // Leaving is done on the widget, so the change has to travel to the form, and the hiding of
    // tab 2 has to come back from there.
    window->pageControl()->setCurrentIndex(3);
    settle();
    EXPECT_EQ(form.PageControl.activeIndex(), 3);
    EXPECT_FALSE(window->pageControl()->isTabVisible(2));
}

// --- Tool bar --------------------------------------------------------------------------------

TEST_F(WindowTest, ToolBarHoldsItsItemsInOrder) {
    const auto& items = window->toolBarItems();
    ASSERT_EQ(items.size(), 8u);
    // A null entry marks an item that is not a button: two narrow separators and the spacer before
    // Exit. For those the cast to QToolButton below has to give null as well.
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
    // The 457 pixels are everything but the spacer: five buttons of 87 make 435, two separators of
    // 8 make 16, and 6 remain for the margins. A bar of 520 pixels thus leaves 63 for the spacer.
    EXPECT_EQ(window->spacer()->width(), bar->width() - 457);
    // right() is the last pixel inside the button, so width - 4 means that three pixels stay free
    // at the end of the bar.
    EXPECT_EQ(exit->geometry().right(), bar->width() - 4);

    window->resize(window->width() + 100, window->height());
    settle();
    // The extra 100 pixels go entirely to the spacer. The form's own width for it has to follow
    // the window too, not just the widget.
    EXPECT_EQ(form.p4Separator.width(), bar->width() - 457);
    EXPECT_EQ(window->spacer()->width(), bar->width() - 457);
    EXPECT_EQ(exit->geometry().right(), bar->width() - 4);
}

TEST_F(WindowTest, DoubleClickShowsTheFolderTreeAndItsFocusChoosesButtonSix) {
    findGame();
    activate();
    // Page 6 of the inner tabs is Hashes and page 5 of the outer ones is System. Both have to be
    // current for the pane to be on screen and able to take the focus.
    form.pc4System.setActiveIndex(6);
    form.PageControl.setTabVisible(5, true);
    form.PageControl.setActiveIndex(5);
    settle();
    FolderTreeView* tree = window->folderTreeView(form.stv4Codebase);
    EXPECT_FALSE(tree->isVisible());

    // Emits the editor's notification directly in place of a real double-click; the position, line
    // and modifiers do not matter to this test.
    emit window->paneView(form.m4Hashes)->SCN_DOUBLECLICK(0, 0, 0);
    settle();
    ASSERT_TRUE(tree->isVisible());
    EXPECT_EQ(tree->width(), form.stv4Codebase.width());
    EXPECT_GT(tree->width(), 0);
    // The focus alone decides what the button does. In the tree it offers the hash table action,
    // and once the focus moves to the pane it returns to the disabled one.
    tree->setFocus();
    settle();
    EXPECT_TRUE(form.stv4Codebase.hasFocus());
    EXPECT_EQ(window->hashTableButton()->defaultAction(), qaction(form.a4GenerateBuildHashTable));
    EXPECT_TRUE(window->hashTableButton()->isEnabled());

    window->paneView(form.m4Hashes)->setFocus();
    settle();
    EXPECT_FALSE(form.stv4Codebase.hasFocus());
    EXPECT_EQ(window->hashTableButton()->defaultAction(), qaction(form.a4Disabled));
    EXPECT_FALSE(window->hashTableButton()->isEnabled());
}

// --- Panes -----------------------------------------------------------------------------------

TEST_F(WindowTest, ModelAppendsReachThePaneWhenControlReturnsToTheLoop) {
    PaneView* view = window->paneView(form.m4Log);
    ASSERT_TRUE(view->isVisible());
    // Starts from a pane in step with the form, so that a later difference can only come from the
    // lines added here.
    ASSERT_EQ(view->bytes(), form.m4Log.text());

    const std::string before = view->bytes();
    for (int i = 0; i < 100; ++i) {
        form.addLog("line " + std::to_string(i));
    }
    EXPECT_EQ(view->bytes(), before) << "updates wait for the event loop";
    settle();
    EXPECT_EQ(view->bytes(), form.m4Log.text());

    // A replacement and an append fall into the same batch. Their order has to be kept: the append
    // belongs to the new text, and none of the hundred earlier lines may come back.
    form.m4Log.setText("replaced\r\n");
    form.addLog("appended after the replacement");
    settle();
    EXPECT_EQ(view->bytes(), "replaced\r\nappended after the replacement\r\n");
}

TEST_F(WindowTest, PaneOnAHiddenPageIsFilledOnlyWhenItsPageIsShown) {
    PaneView* view = window->paneView(form.m4Doku);
    form.m4Doku.setText("documentation\r\n");
    settle();
    // The text has been set and the loop has run, yet the pane is still empty, because filling
    // waits until the page is shown.
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->bytes().empty());

    form.PageControl.setActiveIndex(4);
    settle();
    EXPECT_EQ(view->bytes(), "documentation\r\n");
}

TEST_F(WindowTest, SuspendedPaneWaitsForTheEndOfTheUpdate) {
    PaneView* view = window->paneView(form.m4Log);
    form.m4Log.beginUpdate();
    form.m4Log.setText("a\r\n");
    settle();
    // Running the event loop is not enough while an update is open. Only endUpdate releases the
    // text, and then one settle brings it into the pane.
    EXPECT_NE(view->bytes(), "a\r\n");
    form.m4Log.endUpdate();
    settle();
    EXPECT_EQ(view->bytes(), "a\r\n");
}

TEST_F(WindowTest, UserEditReachesTheModelAtOnce) {
    PaneView* view = window->paneView(form.m4Log);
    form.m4Log.setText("first\r\n");
    settle();
    // Moves the caret behind the last line, as insert() works at the caret and would otherwise put
    // the word elsewhere.
    view->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    view->insert(QStringLiteral("typed"));
    // Checked before settling on purpose: edits in the pane are not batched, so code that reads
    // the form right after typing sees them. The settle afterwards shows that the edit is not
    // inserted a second time.
    EXPECT_EQ(form.m4Log.text(), "first\r\ntyped");
    settle();
    EXPECT_EQ(view->bytes(), "first\r\ntyped");
}

TEST_F(WindowTest, EveryByteSurvivesThePaneBothWays) {
    std::string all;
    // Gives 254 different bytes, including zero, so nothing on the way may treat the text as
    // ending at a null. CR and LF are kept out of the run and follow as proper line ends.
    for (int c = 0; c < 256; ++c) {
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
    // One typed character has to add exactly one byte, 0xe4. In UTF-8 it would be two, and the
    // text would no longer match byte for byte.
    view->insert(QStringLiteral("\u00e4"));
    EXPECT_EQ(form.m4Log.text(), all + "\xe4");
}

TEST_F(WindowTest, TypedTextInABoxReachesTheModelIn8Bit) {
    activate();
    auto* box = window->findChild<QLineEdit*>("e4Firstname");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("J"));
    // The umlaut is sent as a key event that carries its own text, so the test does not depend on
    // a keyboard layout that has the key.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Odiaeresis, Qt::NoModifier,
                     QStringLiteral("\u00f6"));
    QCoreApplication::sendEvent(box, &umlaut);
    QTest::keyClicks(box, QStringLiteral("rn"));
    EXPECT_EQ(form.e4Firstname.text(), "J\xf6rn");

    // The opposite direction: the byte 0xfc set on the form has to appear in the box as "ü".
    form.e4Lastname.setText("M\xfcller");
    settle();
    EXPECT_EQ(window->findChild<QLineEdit*>("e4Lastname")->text(), QStringLiteral("M\u00fcller"));
}

TEST_F(WindowTest, ChoosingAStartLocationReachesTheModel) {
    form.cb4StartLocation.setItems({"Harbour", "Fort", "Village"});
    settle();
    auto* box = window->findChild<QComboBox*>("cb4StartLocation");
    ASSERT_EQ(box->count(), 3);
    int selections = 0;
    QObject::connect(&form.cb4StartLocation, &ComboBox::selected, [&] { ++selections; });
    // Setting the index from code does not make Qt emit activated(), which is reserved for the
    // user's choice. The test therefore emits it itself, and the form must report one selection,
    // not two.
    box->setCurrentIndex(2);
    emit box->activated(2); // as the user's choice
    EXPECT_EQ(form.cb4StartLocation.itemIndex(), 2);
    EXPECT_EQ(selections, 1);
}

TEST_F(WindowTest, ChoosingAStartLocationFillsBothBoxesInTheWindow) {
    findGame();
    form.m4Locations.setText("Oxbay\r\n Oxbay_port\r\n Tutorial_Deck\r\n");
    form.a4InitialiseLocationList.execute();
    settle();
    auto* box = window->findChild<QComboBox*>("cb4StartLocation");
    ASSERT_EQ(box->count(), 3);
    // The list opens on the second line, so the choice below picks an entry that is already
    // current. Qt emits activated() in that case too, and the boxes have to be filled even though
    // the index does not change.
    EXPECT_EQ(box->currentText(), QStringLiteral(" Oxbay_port"));
    box->setCurrentIndex(1);
    emit box->activated(1); // the user's choice of the entry shown
    settle();
    // The leading blank of the list entry is dropped in the box. The harbour is "Oxbay", the
    // unindented line above the chosen one.
    EXPECT_EQ(window->findChild<QLineEdit*>("e4StartLocation")->text(),
              QStringLiteral("Oxbay_port"));
    EXPECT_EQ(window->findChild<QLineEdit*>("e4StartHarbour")->text(), QStringLiteral("Oxbay"));
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4changeStartlocation")->isChecked());
    EXPECT_EQ(harness.log().back(), "    Starting location for new games set to \"Oxbay_port\"");
}

TEST_F(WindowTest, TickingTheLocalizedBoxAsksAndOpensTheBatchFileOnYes) {
    findGame();
    harness.dir.write("RunMe.bat", "@echo off\r\n");
    // The answer is queued first, because the question comes up while the click is still being
    // handled.
    harness.dialogs.answer(true);
    window->findChild<QCheckBox*>("cb4Euro")->click();
    settle();
    ASSERT_EQ(harness.dialogs.questions().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this checks the prefix and
    // leaves the rest of the question free.
    EXPECT_EQ(harness.dialogs.questions()[0].rfind("Localized versions of Zorv", 0), 0u);
    ASSERT_EQ(harness.shell.requests.size(), 1u);
    EXPECT_EQ(harness.shell.requests[0].file, ".\\RunMe.bat");
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4EuroFiles")->isChecked());
}

TEST_F(WindowTest, GoldBoxTakesAWholeNumberOnlyButShowsAHeadersValueAsItStands) {
    activate();
    auto* box = window->findChild<QLineEdit*>("e4StartGold");
    box->setFocus();
    // The letter, the blank and the minus behind a digit are refused one by one, and the digits
    // around them are kept, which gives 1234.
    QTest::keyClicks(box, QStringLiteral("12a-3 4"));
    EXPECT_EQ(form.e4StartGold.text(), "1234");
    box->selectAll();
    // With everything selected the first accepted key replaces the old value. A minus is allowed
    // in front, "x" is refused, and 5 completes -5.
    QTest::keyClicks(box, QStringLiteral("-x5"));
    EXPECT_EQ(form.e4StartGold.text(), "-5");
    box->selectAll();
    // A lone minus has to be accepted as the start of a number still being typed, while the second
    // one is refused.
    QTest::keyClicks(box, QStringLiteral("--"));
    EXPECT_EQ(form.e4StartGold.text(), "-");

    // A value read from a header is shown whole; the user can delete from it, not add to it.
    form.e4StartGold.setText("lots");
    settle();
    EXPECT_EQ(box->text(), QStringLiteral("lots"));
    box->setFocus();
    // Puts the cursor at the end without selecting, so the next key would add to "lots" instead of
    // replacing it.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("lots"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(form.e4StartGold.text(), "lot");
    // Even the digit is refused here, since "lot9" is no number. Replacing the whole text, as done
    // next, is the way back to a valid value.
    QTest::keyClicks(box, QStringLiteral("x9"));
    EXPECT_EQ(form.e4StartGold.text(), "lot");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("250"));
    EXPECT_EQ(form.e4StartGold.text(), "250");
}

TEST_F(WindowTest, ClickedCheckBoxReachesTheModel) {
    auto* box = window->findChild<QCheckBox*>("cb4Euro");
    box->click();
    // No settle in between: the form has to know the new state as soon as the click returns.
    EXPECT_TRUE(form.cb4Euro.checked());
}

TEST_F(WindowTest, PointingTheTreeAtAFolderSelectsItWithoutAUserSelection) {
    const std::string native = harness.dir.mkdir("games/zorv");
    int userSelections = 0;
    // Counts what the form takes for a choice by the user. Pointing the tree at a folder moves its
    // selection as well, and that must not be counted.
    QObject::connect(&form.stv4ZorvDirectory, &FolderTree::selectionChanged,
                     [&] { ++userSelections; });
    form.PageControl.setTabVisible(2, true);
    form.PageControl.setActiveIndex(2);
    form.stv4ZorvDirectory.pointAt(harness.dir.tool("games/zorv"));
    settle();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    // Qt writes "/" between names on every system; Windows' own "\" is the same path.
    EXPECT_EQ(QDir::cleanPath(tree->currentPath()).toStdString(),
              QDir::cleanPath(QString::fromStdString(native)).toStdString());
    EXPECT_EQ(userSelections, 0);

    // A user's selection goes through the model's own path.
    const QModelIndex parent = tree->currentIndex().parent();
    // Moving the current index is what a click or an arrow key does. The form has to hear of it
    // once and immediately, with the path of the parent folder.
    tree->setCurrentIndex(parent);
    EXPECT_EQ(userSelections, 1);
    EXPECT_EQ(form.stv4ZorvDirectory.selectedPath(), harness.dir.tool("games"));
}

// --- Game directory and game launch --------------------------------------------------------

TEST_F(WindowTest, SelectZorvDirectoryShowsThePageWithTheTreeInFocus) {
    activate();
    qaction(form.a4SearchZorvDirectory)->trigger();
    settle();
    QTabWidget* pages = window->pageControl();
    EXPECT_TRUE(pages->isTabVisible(2));
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(harness.dialogs.informations(),
              std::vector<std::string>{"Please select the directory where Zorv is installed."});
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    EXPECT_EQ(QApplication::focusWidget(), tree);
    // Neither the focus nor the tree's first listing chose a folder.
    EXPECT_TRUE(form.stv4ZorvDirectory.selectedPath().empty());
    EXPECT_TRUE(harness.dialogs.errors().empty());
}

#ifndef _WIN32
TEST_F(WindowTest, TheTreeOpensAtTheHomeFolder) {
    qaction(form.a4SearchZorvDirectory)->trigger();
    settle();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    // The cast relies on the tree using a QFileSystemModel, whose index() finds the row of a path.
    const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
    const QModelIndex home = folders->index(QDir::homePath());
    ASSERT_TRUE(home.isValid());
    EXPECT_TRUE(tree->isExpanded(home));
    EXPECT_TRUE(tree->isExpanded(folders->index(QStringLiteral("/"))));
    // The home folder is current but not selected. It gives the keyboard a starting point without
    // counting as a choice of directory.
    EXPECT_EQ(tree->currentIndex(), home);
    EXPECT_FALSE(tree->selectionModel()->isSelected(home));
    // The row has to be scrolled into view as well; being expanded and current could still leave
    // it outside the visible part.
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(home)));
    // Directories only.
    EXPECT_EQ(folders->filter() & QDir::Files, QDir::Filters());
}
#endif

TEST_F(WindowTest, PickingTheGameFolderInTheTreeFindsTheGame) {
    const std::string game = harness.makeGame("zorv");
    qaction(form.a4SearchZorvDirectory)->trigger();
    settle();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
    // Stands for the user's click on the folder. The form checks the directory in response, and
    // everything below follows from this one selection.
    tree->setCurrentIndex(folders->index(QString::fromStdString(harness.dir.native("zorv"))));
    settle();
    EXPECT_EQ(harness.dialogs.informations().back(), "Zorv found!");
    EXPECT_TRUE(form.GameFound());
    // The path is saved with a backslash at its end, whereas the box on the page shows it without
    // one.
    EXPECT_EQ(readBytes(harness.dir.native("app/quorrel.ini")),
              "[Zorv]\r\nZorvDirectory=" + game + "\\\r\n");
    EXPECT_FALSE(window->pageControl()->isTabVisible(2));
    EXPECT_EQ(window->pageControl()->currentIndex(), 0);
    EXPECT_TRUE(qaction(form.a4StartGame)->isEnabled());
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4ZorvDirectory")->isChecked());
    EXPECT_EQ(bytes(window->findChild<QLineEdit*>("m4ZorvDirectory")->text()), game);
}

TEST_F(WindowTest, PendingEventsAreHandledWhileTheGameRuns) {
    findGame();
    FakeProcessStarter fake;
    harness.processes.standIn = &fake;
    // The game ends only at the third wait, so the launch goes through waits during which events
    // can be handled.
    fake.queueEndingAtWait(3);
    std::vector<std::string> protocolWhenHandled;
    // A queued call runs only when the event loop gets its turn. The last protocol line it records
    // therefore tells at which point of the launch that happened.
    QMetaObject::invokeMethod(
        qApp, [&] { protocolWhenHandled.emplace_back(form.m4Log.lastLine()); },
        Qt::QueuedConnection);
    bool shownDuringTheWait = false;
    const std::string starting = harness.stamp() + "    Starting game ...";
    // The harness calls this where the form handles events during the wait. The flag stays set
    // once the line has been seen, so later calls cannot clear it.
    harness.onEvents = [&] {
        QCoreApplication::processEvents();
        // The protocol pane has caught up with the line that started the game.
        shownDuringTheWait =
            shownDuringTheWait ||
            window->paneView(form.m4Log)->bytes().find(starting) != std::string::npos;
    };
    qaction(form.a4StartGame)->trigger();
    // Exactly one entry, with the starting line, proves that the call was handled before the line
    // about the end of the game was written.
    EXPECT_EQ(protocolWhenHandled, std::vector<std::string>{starting});
    EXPECT_TRUE(shownDuringTheWait);
    EXPECT_EQ(form.m4Log.lastLine(), harness.stamp() + "    game stopped");
}

TEST_F(WindowTest, AGameThatEndsWithinTheFirstWaitLeavesEventsForLater) {
    findGame();
    FakeProcessStarter fake;
    harness.processes.standIn = &fake;
    harness.onEvents = [] { QCoreApplication::processEvents(); };
    // Here the game is over at the first wait, so the launch finishes without giving the event
    // loop a turn.
    fake.queueEndingAtWait(1);
    std::vector<std::string> protocolWhenHandled;
    QMetaObject::invokeMethod(
        qApp, [&] { protocolWhenHandled.emplace_back(form.m4Log.lastLine()); },
        Qt::QueuedConnection);
    qaction(form.a4StartGame)->trigger();
    // Nothing has been handled when trigger() returns. The settle that follows delivers the call,
    // which by then finds the closing line as the last one.
    EXPECT_TRUE(protocolWhenHandled.empty());
    settle();
    EXPECT_EQ(protocolWhenHandled, std::vector<std::string>{harness.stamp() + "    game stopped"});
}

} // namespace

TEST_F(WindowTest, TheTitleMarksUnsavedEdits) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
    findGame();
    form.e4Firstname.setText("Jack");
    settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel *"));
    form.a4SaveSettings.execute();
    settle();
    // Checked before the title, so that a save that did not work is not mistaken for a title that
    // was not updated.
    ASSERT_FALSE(form.ConfigChanged());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
}

TEST_F(WindowTest, ClosingWithNothingChangedClosesAtOnce) {
    findGame();
    // close() returns whether the window accepted it. With nothing to save no dialog may appear,
    // and the form has to be told to quit.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(harness.dialogs.shown().empty());
    EXPECT_TRUE(form.quitRequested());
}

TEST_F(WindowTest, ClosingWithUnsavedEditsAsksAndCancelKeepsTheWindow) {
    findGame();
    form.e4Firstname.setText("Jack");
    settle();
    // The reply is set before close(), which asks its question and waits for the answer before it
    // returns.
    harness.dialogs.choose(Dialogs::Button::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(harness.dialogs.choices().size(), 1u);
    EXPECT_FALSE(form.quitRequested());
    // Cancel leaves everything as it was, including the mark for unsaved edits, so the next
    // attempt has to ask again. The count of questions therefore rises to 2 below.
    EXPECT_TRUE(form.ConfigChanged());

    harness.dialogs.choose(Dialogs::Button::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(harness.dialogs.choices().size(), 2u);
    EXPECT_TRUE(form.quitRequested());
}

TEST_F(WindowTest, ToolBarPicturesStandOutInADarkPalette) {
    // Starts from the window's own palette and changes four colours only: a nearly black bar with
    // nearly white text.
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
                // Leaves out the transparent background and the faint edge pixels, whose colour
                // says little about how the picture looks.
                if (c.alpha() > 128) {
                    ++drawn;
                    sum += c.lightness();
                }
            }
        }
        // Also guards the division below, which would otherwise divide by zero for an empty
        // picture.
        ASSERT_GT(drawn, 0);
        // Far lighter on average than the bar they sit on.
        EXPECT_GT(sum / drawn, 30 + 100);
    }
}
