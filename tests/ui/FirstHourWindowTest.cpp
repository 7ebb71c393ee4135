// The window as a new player meets it in the first hour: what each action answers, what is
// kept between starts, and what can be read.
#include "support/DemoGame.h"
#include "support/ShownPath.h"
#include "ui/AboutBox.h"
#include "ui/Contrast.h"
#include "ui/FolderTreeView.h"
#include "ui/PaneView.h"
#include "ui/WindowFixture.h"

#include "QuorrelVersion.h"
#include "platform/Ini.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using Lines = std::vector<std::string>;

// Positions in the page control, counted from 0. The tests below also use 0, 3 and 4 directly, so
// a changed tab order touches both these constants and those literals.
const int settingsPage = 1;
const int directoryPage = 2;
const int systemPage = 5;

/// A start of the window on the demo game, with files the test writes first; the window can
/// be ended and started again on the same files, as the player does.
class Player : public ::testing::Test {
protected:
    FormHarness& harness() { return harness_; }
    // Looked up at each call, because restart() puts another form in place: a reference kept
    // across it would still mean the old one.
    TMainForm& form() { return *harness_.form; }

    /// The demo game in "game", configured, with this location file.
    void makeDemoGame(const std::string& locations = {}) {
        // Call this before start(). The path is kept in game_ without a closing backslash, so that
        // later checks can compare the configuration with exactly what was written here.
        game_ = harness().makeGame("game", demoHeader);
        harness().dir.write("game/engine.ini", demoEngineIni);
        harness().writeConfig("[Zorv]\r\nZorvDirectory=" + game_ + "\r\n");
        if (!locations.empty()) {
            harness().dir.write("app/quorrel.loc", locations);
        }
    }

    // The window is built on the form before FormCreate runs, so what FormCreate changes reaches a
    // window that already exists. Tests write their files first and then call this.
    void start() {
        window_ = std::make_unique<MainWindow>(form());
        form().FormCreate();
        window_->show();
        settleWindow();
    }

    /// Exit, and a new start of the tool on the same folder.
    void restart() {
        // Leaves through the Exit action rather than by destroying the window, so that whatever
        // the tool saves on its way out is saved. The window goes before the form it was built on
        // is replaced. A failed assertion in here returns from this helper only; the calling test
        // runs on.
        qaction(form().a4Exit)->trigger();
        settleWindow();
        ASSERT_TRUE(form().quitRequested());
        window_.reset();
        // The same folder, a new form and window.
        harness_.restart();
        start();
    }

    QAction* qaction(const Action& a) const { return window_->actionFor(a); }
    std::string status() const { return latin1(window_->statusPanel()->text()); }
    // Read from disk at each call and in binary, so comparisons with it include the "\r\n" line
    // ends.
    std::string config() const { return readBytes(harness_.dir.native("app/quorrel.ini")); }

    // Declared before the window so that it is destroyed after it: the window refers to the form
    // which the harness holds.
    FormHarness harness_;
    std::unique_ptr<MainWindow> window_;
    std::string game_;
};

// --- The start location --------------------------------------------------------------------

TEST_F(Player, AfterARestartTheListShowsTheSavedStartLocation) {
    // Two unindented lines, each followed by an indented one. The list shows the chosen line with
    // its leading space, " Tortuga", while the edit field shows the bare name, "Tortuga"; the two
    // expectations differ by that space on purpose.
    makeDemoGame("Redmond\r\n Redmond_town\r\nTortuga_port\r\n Tortuga\r\n");
    start();
    auto* list = window_->findChild<QComboBox*>("cb4StartLocation");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(latin1(list->currentText()), " Tortuga");
    EXPECT_EQ(latin1(window_->findChild<QLineEdit*>("e4StartLocation")->text()), "Tortuga");
    // Selecting the entry while loading must not count as an edit by the player, neither in the
    // form's flag nor as a mark in the title.
    EXPECT_FALSE(form().ConfigChanged());
    EXPECT_EQ(latin1(window_->windowTitle()), "Quorrel");
}

// --- Nothing unsaved is claimed ----------------------------------------------------------------

TEST_F(Player, TheActionsThatEndAsTheirFilesLeaveNoMarkInTheTitleAndExitAsksNothing) {
    makeDemoGame();
    // The source for the later restore, put in place before the start. The restore action is
    // expected to copy it back to quorrel.crc.
    harness().dir.write("app/quorrel.crc_org", "program\\x.c\t00000000\t0\tt\r\n");
    start();
    // The answer has to be ready before trigger(), which runs the action right away, question
    // included.
    harness().dialogs.answer(true);
    qaction(form().a4GenerateLocalHashtable)->trigger();
    settleWindow();
    EXPECT_EQ(latin1(window_->windowTitle()), "Quorrel");
    // rfind with position 0 can match at the very start only, so a result of 0 means "begins
    // with". The tests here use this form wherever the rest of a text varies.
    EXPECT_EQ(status().rfind("Local hashes generated: ", 0), 0u) << status();
    EXPECT_NE(status().find(shown(harness().toolFile("quorrel.crc"))), std::string::npos);

    qaction(form().a4RestoreBuildHashTable)->trigger();
    settleWindow();
    EXPECT_EQ(latin1(window_->windowTitle()), "Quorrel");
    // The status bar is meant for a person and so passes through shown(), with "/" on POSIX. The
    // protocol line checked next keeps the tool's own form with "\", which is why it is compared
    // without shown().
    EXPECT_EQ(status(), "Hash table restored from " + shown(harness().toolFile("quorrel.crc_org")));
    EXPECT_EQ(harness().log().back(), "    " + harness().toolFile("quorrel.crc") +
                                          " written, restored from " +
                                          harness().toolFile("quorrel.crc_org"));

    // The header changed on disk: reading it shows what the file holds, nothing to save.
    harness().dir.write("game/program/BuildSettings.h", "#define FIRSTNAME \"Anne\"\r\n");
    qaction(form().a4ReadSetting)->trigger();
    settleWindow();
    EXPECT_EQ(latin1(window_->findChild<QLineEdit*>("e4Firstname")->text()), "Anne");
    EXPECT_EQ(latin1(window_->windowTitle()), "Quorrel");

    // Closes the window itself instead of using the Exit action. No choice box may have come up by
    // then, since the three actions before left nothing unsaved.
    window_->close();
    settleWindow();
    EXPECT_TRUE(harness().dialogs.choices().empty());
    EXPECT_TRUE(form().quitRequested());
}

// The hint that stood before the action is the one that must not push the result away. Leaving the
// page and returning to it repeats that hint and so changes nothing; a different hint ends the
// result's stay, after which even the old hint shows again.
TEST_F(Player, AResultStaysInTheStatusBarUntilThePointerBringsAnotherHint) {
    makeDemoGame();
    start();
    // The status text is compared as Latin-1 bytes, where \xfc is the u with two dots. The escape
    // ends by itself before the "h", which is no hexadecimal digit.
    const std::string protocolHint = "Protokoll aller bisher ausgef\xfchrten Funktionen";
    // The pointer rests on the Protocol page; the player chooses the action from the menu.
    form().ApplicationHint.setText(protocolHint);
    settleWindow();
    ASSERT_EQ(status(), protocolHint);
    // The pointer leaves the page for the menu, so the action starts with an empty hint, though
    // the protocol hint was the last one shown.
    form().ApplicationHint.setText("");
    harness().dialogs.answer(true);
    qaction(form().a4GenerateLocalHashtable)->trigger();
    settleWindow();
    const std::string result = status();
    ASSERT_EQ(result.rfind("Local hashes generated: ", 0), 0u) << result;
    // The menu and the box close, the pointer comes back to the page or goes to the tool bar:
    // the result stays.
    for (const std::string& hint : {std::string(), protocolHint, std::string(), protocolHint}) {
        // Runs through empty, protocol, empty, protocol: two returns to the page, so that a result
        // which survives just the first one is caught.
        form().ApplicationHint.setText(hint);
        settleWindow();
        EXPECT_EQ(status(), result);
    }
    // Another hint takes the bar, and hints follow as before.
    form().ApplicationHint.setText("Resize the program window to the default size");
    settleWindow();
    EXPECT_EQ(status(), "Resize the program window to the default size");
    form().ApplicationHint.setText("");
    settleWindow();
    EXPECT_EQ(status(), "");
    form().ApplicationHint.setText(protocolHint);
    settleWindow();
    EXPECT_EQ(status(), protocolHint);

    // The next action's answer is its own: one that says nothing leaves no earlier result.
    harness().dialogs.answer(true);
    // Repeated to put a result in the bar again. Without it the empty status expected after
    // a4ReadSetting would not show that an earlier result had been cleared.
    qaction(form().a4GenerateLocalHashtable)->trigger();
    settleWindow();
    ASSERT_EQ(status(), result);
    qaction(form().a4ReadSetting)->trigger();
    settleWindow();
    EXPECT_EQ(status(), "");
}

// --- The menus ----------------------------------------------------------------------------------

TEST_F(Player, TheFileMenuEndsWithExitAndNoEntryShowsAKeyThatIsNotItsOwn) {
    makeDemoGame();
    start();
    const auto file = window_->menus()[0]->actions();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), qaction(form().a4Exit));
    for (QMenu* menu : window_->menus()) {
        for (QAction* entry : menu->actions()) {
            // A key only where the entry takes it: no text after a tab.
            EXPECT_FALSE(entry->text().contains(QLatin1Char('\t'))) << latin1(entry->text());
        }
    }
    // One action without a key and one with it, so that the absence of tabs in the texts above is
    // not simply the absence of shortcuts.
    EXPECT_TRUE(qaction(form().a4MinSize)->shortcut().isEmpty());
    EXPECT_EQ(qaction(form().a4Analyse)->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
}

TEST_F(Player, EveryMenuAndPageHasAnAccessKeyOfItsOwn) {
    makeDemoGame();
    start();
    // Maps an access key, in lower case, to the first caption that claimed it. Menus and pages
    // share the one map, because a key used by both would be ambiguous in the same window.
    std::map<QChar, std::string> keys;
    const auto claim = [&keys](const QString& caption) {
        // The letter after the first "&" is the key: "He&lp" has it at index 2, so the key is "l".
        // A caption with no "&", or with one at its very end, claims nothing and is passed over in
        // silence.
        const auto at = caption.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= caption.size()) {
            return;
        }
        const QChar key = caption.at(at + 1).toLower();
        // emplace leaves an existing entry as it is, so on a clash the message can name both
        // captions: the new one and the one that had the key before.
        const auto [it, fresh] = keys.emplace(key, latin1(caption));
        EXPECT_TRUE(fresh) << latin1(caption) << " and " << it->second;
    };
    for (QMenu* menu : window_->menus()) {
        claim(menu->title());
    }
    for (int page = 0; page < window_->pageControl()->count(); ++page) {
        claim(window_->pageControl()->tabText(page));
    }
    // Needed because claim() skips captions without a key: the total has to come to one for each
    // menu and two more, or some caption has lost its key.
    EXPECT_EQ(keys.size(), window_->menus().size() + 2);
}

TEST_F(Player, AboutNamesTheVersionsTheFilesFolderAndTheLicence) {
    makeDemoGame();
    start();
    QMenu* help = window_->menus().back();
    EXPECT_EQ(latin1(help->title()), "He&lp");
    ASSERT_EQ(help->actions().size(), 1);
    EXPECT_EQ(latin1(help->actions()[0]->text()), "About Quorrel");
    help->actions()[0]->trigger();
    settleWindow();
    AboutBox* about = window_->aboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The label holds HTML. That is why the licence is escaped before it is searched for below: a
    // "<" or "&" in it stands in the label as an entity.
    const QString text = about->textLabel()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Quorrel ") + QString::fromLatin1(kQuorrelVersion)));
    EXPECT_TRUE(text.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(text.contains(QString::fromStdString(harness().dir.native("app")))) << latin1(text);
    EXPECT_TRUE(text.contains(AboutBox::licenceText().toHtmlEscaped()));
    // The folder is a link that opens it.
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=")));
    // The link has a colour role of its own, so it is measured against the window background
    // separately from ordinary text.
    const QPalette& colours = about->textLabel()->palette();
    EXPECT_GE(contrastRatio(colours.color(QPalette::Active, QPalette::Window),
                            colours.color(QPalette::Active, QPalette::Link)),
              readableContrast);
    // Sends the label's signal directly, as a click on the link would, without having to find the
    // link's place on the screen.
    emit about->textLabel()->linkActivated(QStringLiteral("folder"));
    ASSERT_EQ(harness().shell.requests.size(), 1u);
    EXPECT_EQ(harness().shell.requests[0].file, form().ConfigDirectory());
    // Where no file manager opens it, a box says so.
    harness().shell.opens = false;
    about->openFilesFolder();
    ASSERT_EQ(harness().dialogs.informations().size(), 1u);
    EXPECT_EQ(harness().dialogs.informations()[0].rfind("The folder could not be opened", 0), 0u);
    about->close();
}

// --- Panes that are saved nowhere -----------------------------------------------------------

TEST_F(Player, TheHelpAndReportPanesTakeNoEditsButCanBeCopied) {
    harness().dir.write("app/quorrel.txt", "Help text\r\n");
    makeDemoGame();
    start();
    // Analysing this entry is what fills the report pane, so that pane has text of its own to
    // protect when the keys are typed below.
    form().m4ErrorLog.setText("E - f: a.c; l: 1\r\nm\r\n");
    qaction(form().a4Analyse)->trigger();
    settleWindow();
    struct Case {
        const Pane* pane;
        int page;
        bool readOnly;
    };
    // Each case pairs a pane with the index of the page it sits on, since the view is examined
    // with that page in front.
    for (const Case& c : {Case{&form().m4Doku, 4, true}, Case{&form().m4Report, 3, true},
                          Case{&form().m4Log, 0, true}}) {
        window_->pageControl()->setCurrentIndex(c.page);
        settleWindow();
        PaneView* view = window_->paneView(*c.pane);
        ASSERT_NE(view, nullptr);
        // Must hold before anything is compared: a view that still lags behind its pane would make
        // the byte comparisons below meaningless.
        ASSERT_TRUE(view->upToDate()) << c.page;
        EXPECT_EQ(view->isReadOnly(), c.readOnly) << c.page;
        if (!c.readOnly) {
            continue;
        }
        // Both sides are compared with this text afterwards. The view could refuse a key while the
        // pane changed, or show typed text that the pane never received.
        const std::string before = c.pane->text();
        view->setFocus();
        QTest::keyClicks(view, "typed");
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_Backspace);
        settleWindow();
        EXPECT_EQ(c.pane->text(), before) << c.page;
        EXPECT_EQ(view->bytes(), before) << c.page;
        // Selecting and copying still work.
        view->selectAll();
        view->copy();
        // Four characters are compared as a sample of the copied text; shorter texts are compared
        // whole, as substr stops at their end.
        EXPECT_EQ(latin1(QApplication::clipboard()->text()).substr(0, 4), before.substr(0, 4));
    }
    // The report pane is updated by the next report all the same.
    form().m4ErrorLog.setText("E - f: b.c; l: 2\r\nn\r\n");
    // Read-only holds for the person at the keyboard, not for the program: a new analysis must
    // still replace the text. The entry names "b.c", and the report is expected to list it as
    // "program\b.c".
    qaction(form().a4Analyse)->trigger();
    settleWindow();
    EXPECT_NE(window_->paneView(form().m4Report)->bytes().find("program\\b.c"), std::string::npos);
}

// --- Choosing the game folder ---------------------------------------------------------------

TEST_F(Player, BrowseChoosesTheFolderInTheSystemsFolderBox) {
    // Started without makeDemoGame(), so no game is configured and the window opens on the
    // directory page.
    start();
    ASSERT_EQ(window_->pageControl()->currentIndex(), directoryPage);
    auto* browse = window_->findChild<QPushButton*>("bt4BrowseZorvDirectory");
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->isVisible());

    // Cancelled: nothing happens.
    QTest::mouseClick(browse, Qt::LeftButton);
    settleWindow();
    ASSERT_EQ(harness().dialogs.texts(ScriptedDialogs::Shown::Kind::Folder).size(), 1u);
    EXPECT_FALSE(form().GameFound());

    // A folder without the game is named in a box.
    harness().dir.mkdir("empty");
    // An existing folder, so the refusal is about its contents. It also becomes the place where
    // the next box has to open, even though it was turned down.
    harness().dialogs.chooseFolderAnswer(harness().dir.tool("empty"));
    QTest::mouseClick(browse, Qt::LeftButton);
    settleWindow();
    ASSERT_EQ(harness().dialogs.informations().size(), 1u);
    EXPECT_EQ(harness().dialogs.informations()[0].rfind("This folder does not hold engine.exe", 0),
              0u);
    EXPECT_FALSE(form().GameFound());

    // The game's folder is taken as a click in the tree takes it.
    const std::string game = harness().makeGame("zorv");
    harness().dialogs.chooseFolderAnswer(game);
    QTest::mouseClick(browse, Qt::LeftButton);
    settleWindow();
    // The box starts where the player was.
    EXPECT_EQ(harness().dialogs.texts(ScriptedDialogs::Shown::Kind::Folder).back(),
              harness().dir.tool("empty"));
    EXPECT_EQ(harness().dialogs.informations().back(), "Zorv found!");
    EXPECT_TRUE(form().GameFound());
    // The chosen path has no closing backslash, but the saved one does: a choice ending in "zorv"
    // is written as "zorv\". Comparing the whole file also shows that nothing else was put into
    // it.
    EXPECT_EQ(config(), "[Zorv]\r\nZorvDirectory=" + game + "\\\r\n");
}

/// Drops the path on the widget as a file manager does.
void dropOn(QWidget* target, const QString& path) {
    // Carries the path both as a URL and as plain text. With the URL alone, a text field that
    // inserts dropped text would have nothing to insert, and the checks that no text lands in a
    // field would prove little.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    const QPoint at = target->rect().center();
    // A drop follows only an accepted enter, so the enter is sent and checked first. sendEvent
    // delivers at once and takes no ownership, which lets the events and their data live on the
    // stack.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

// Two different games are made so that the second drop has a visible effect: the directory must
// change from the first to the second, not merely stay set.
TEST_F(Player, AFolderOrItsEngineDroppedOnTheWindowChoosesIt) {
    start();
    const std::string first = harness().makeGame("zorv");
    const std::string second = harness().makeGame("other");
    // On the Protocol pane, which would otherwise take the path as text.
    window_->pageControl()->setCurrentIndex(0);
    settleWindow();
    PaneView* protocol = window_->paneView(form().m4Log);
    const std::string protocolBefore = form().m4Log.text();
    // Sent to the viewport, because in a scroll area that is the widget under the pointer and the
    // one that receives the drag events.
    dropOn(protocol->viewport(), QString::fromStdString(harness().dir.native("zorv")));
    settleWindow();
    EXPECT_EQ(harness().dialogs.informations().back(), "Zorv found!");
    EXPECT_EQ(form().GameDirectory, first + "\\");
    // Choosing the game may add lines to the protocol, so the text is not expected to be equal,
    // only to begin with what was there before.
    EXPECT_EQ(form().m4Log.text().rfind(protocolBefore, 0), 0u) << "no text dropped in";

    // The game's engine.exe stands for its folder, dropped on a field of the Settings page.
    window_->pageControl()->setCurrentIndex(settingsPage);
    settleWindow();
    auto* name = window_->findChild<QLineEdit*>("e4Firstname");
    const std::string nameBefore = latin1(name->text());
    // The path names the file, but the directory expected is the folder around it:
    // "other/engine.exe" gives the game directory "other\".
    dropOn(name, QString::fromStdString(harness().dir.native("other/engine.exe")));
    settleWindow();
    EXPECT_EQ(form().GameDirectory, second + "\\");
    EXPECT_EQ(latin1(name->text()), nameBefore);
}

TEST_F(Player, AFileThatIsNoEngineIsNotTaken) {
    start();
    harness().dir.write("notes.txt", "x");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(harness().dir.native("notes.txt")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so that an accepted event afterwards could come only from a handler that
    // took it.
    enter.setAccepted(false);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// The action behaves differently by page. With the folder tree already in front it just moves the
// focus there; from elsewhere it explains in a box what to do.
TEST_F(Player, SelectZorvDirectoryOnTheOpenPageAsksNothing) {
    start();
    ASSERT_EQ(window_->pageControl()->currentIndex(), directoryPage);
    qaction(form().a4SearchZorvDirectory)->trigger();
    settleWindow();
    EXPECT_TRUE(harness().dialogs.informations().empty());
    EXPECT_EQ(window_->focusWidget(), window_->folderTreeView(form().stv4ZorvDirectory));
    // From another page the box tells where to choose.
    window_->pageControl()->setCurrentIndex(0);
    settleWindow();
    qaction(form().a4SearchZorvDirectory)->trigger();
    settleWindow();
    // The whole list is compared, so this also shows that exactly one box has appeared in the
    // test.
    EXPECT_EQ(harness().dialogs.informations(),
              Lines{"Please select the directory where Zorv is installed."});
}

TEST_F(Player, TheTreeShowsFoldersMadeMeanwhileWhenOpenedAgainAndOnF5) {
    makeDemoGame();
    start();
    qaction(form().a4SearchZorvDirectory)->trigger();
    settleWindow();
    FolderTreeView* tree = window_->folderTreeView(form().stv4ZorvDirectory);
    // Asked for at each use instead of being kept, so the search looks at the tree's present model
    // even if listing again gives it another one.
    const auto model = [tree] { return static_cast<const QFileSystemModel*>(tree->model()); };
    // Looks through the rows the model has loaded so far under the temporary directory.
    // QFileSystemModel loads in the background, so false can also mean "not yet".
    const auto listed = [&](const std::string& name) {
        const QModelIndex parent = model()->index(QString::fromStdString(harness().dir.native()));
        for (int row = 0; row < model()->rowCount(parent); ++row) {
            if (model()->fileName(model()->index(row, 0, parent)).toStdString() == name) {
                return true;
            }
        }
        return false;
    };
    // Expands the folder so that its contents are asked for, then polls for up to 3 seconds,
    // because the rows arrive from a background thread. It returns as soon as the name is there.
    const auto listedSoon = [&](const std::string& name) {
        const QModelIndex parent = model()->index(QString::fromStdString(harness().dir.native()));
        tree->expand(parent);
        return QTest::qWaitFor([&] { return listed(name); }, 3000);
    };
    ASSERT_TRUE(listedSoon("game"));

    // F5 lists the folder again.
    harness().dir.mkdir("made-later");
    // Gives a model that did follow the disk time to show the new folder. Checked at once, the
    // expectation below would hold for such a model too.
    QTest::qWait(200);
    EXPECT_FALSE(listed("made-later")) << "the tree does not follow the disk by itself";
    // Shortcuts work in the active window, so F5 would be lost without this.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F5);
    EXPECT_TRUE(listedSoon("made-later"));
    // The folder the tree was on stays current.
    EXPECT_EQ(QDir::cleanPath(tree->currentPath()).toStdString(),
              QDir::cleanPath(QString::fromStdString(harness().dir.native("game"))).toStdString());

    // Opened again, it lists again.
    window_->pageControl()->setCurrentIndex(0);
    // The folder is made while another page is in front, so it is the return to the tree through
    // the action that has to list it.
    settleWindow();
    harness().dir.mkdir("made-later-still");
    qaction(form().a4SearchZorvDirectory)->trigger();
    settleWindow();
    EXPECT_TRUE(listedSoon("made-later-still"));
}

// --- Remembered between starts -----------------------------------------------------------------

TEST_F(Player, SizePlaceAdvancedModeAndPageAreKeptInASectionOfTheirOwn) {
    makeDemoGame();
    start();
    // The place is taken relative to the usable area of the screen, so that it is on the screen
    // and clear of panels, and the new start has no reason to reject it.
    const QRect area = window_->screen()->availableGeometry();
    window_->resize(700, 500);
    window_->move(area.left() + 40, area.top() + 30);
    qaction(form().a4AdvancedMode)->trigger();
    window_->pageControl()->setCurrentIndex(systemPage);
    settleWindow();
    // Read back after settling rather than assumed to be 700 by 500, as the layout or the window
    // system may have settled on another size.
    const QSize inner = window_->size();
    restart();

    EXPECT_EQ(window_->size(), inner);
    EXPECT_EQ(window_->pos(), QPoint(area.left() + 40, area.top() + 30));
    EXPECT_TRUE(form().a4AdvancedMode.checked());
    EXPECT_TRUE(window_->pageControl()->isTabVisible(systemPage));
    EXPECT_EQ(window_->pageControl()->currentIndex(), systemPage);
    // The configuration keeps its own key as it was; the window's state is a section apart.
    const std::string ini = config();
    // The game's section must still come first and unchanged; the window's keys may follow it. The
    // path is expected here without the closing backslash, just as makeDemoGame() wrote it.
    EXPECT_EQ(ini.rfind("[Zorv]\r\nZorvDirectory=" + game_ + "\r\n", 0), 0u) << ini;
    const std::string file = form().ConfigFileName();
    EXPECT_EQ(platform::readProfileString(file, "Window", "AdvancedMode", ""), "1");
    // The page is stored by name, not as its index 5. The empty default makes a missing key fail
    // the comparison.
    EXPECT_EQ(platform::readProfileString(file, "Window", "Page", ""), "ts4System");
    EXPECT_EQ(platform::readProfileString(file, "Zorv", "ZorvDirectory", ""), game_);
}

TEST_F(Player, APlaceOffEveryScreenIsNotTaken) {
    makeDemoGame();
    // Replaces the configuration that makeDemoGame() wrote, which was still needed to create the
    // game and fill game_. The size is an ordinary one, so it is the place alone that has to be
    // refused.
    harness().writeConfig("[Zorv]\r\nZorvDirectory=" + game_ +
                          "\r\n[Window]\r\nLeft=-5000\r\nTop=-5000\r\nWidth=700\r\nHeight=500\r\n");
    start();
    const QRect area = window_->screen()->availableGeometry();
    // The frame's corner is checked rather than the client area's, because the title bar by which
    // the window is moved belongs to the frame.
    EXPECT_TRUE(area.contains(window_->frameGeometry().topLeft())) << window_->pos().x();
}

// A saved window section would create quorrel.ini, and the next start would then find a
// configuration although no game was ever chosen. So leaving must not write the file at all.
TEST_F(Player, AFirstStartKeepsNothingThatWouldEndTheFirstStart) {
    start();
    qaction(form().a4Exit)->trigger();
    settleWindow();
    EXPECT_FALSE(std::filesystem::exists(harness().dir.native("app/quorrel.ini")));
}

// --- Readable in light and dark -------------------------------------------------------------

QPalette darkTheme() {
    // Colours of a dark desktop theme, with its faded texts.
    QPalette p = QApplication::style()->standardPalette();
    // Sets a role for the active, inactive and disabled groups together. The calls for single
    // groups have to come after it, or they would be overwritten.
    const auto set = [&p](QPalette::ColorRole role, QColor c) {
        p.setColor(QPalette::All, role, c);
    };
    set(QPalette::Window, QColor(53, 53, 53));
    set(QPalette::WindowText, QColor(238, 238, 236));
    set(QPalette::Base, QColor(45, 45, 45));
    set(QPalette::Text, QColor(238, 238, 236));
    set(QPalette::Button, QColor(53, 53, 53));
    set(QPalette::ButtonText, QColor(238, 238, 236));
    set(QPalette::Highlight, QColor(21, 83, 158));
    set(QPalette::HighlightedText, QColor(60, 90, 150));
    // Changes the highlight but not the text on it, so a selection in an inactive window is blue
    // (60, 90, 150) on grey 60, which is hard to read.
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(60, 60, 60));
    p.setColor(QPalette::All, QPalette::PlaceholderText, QColor(238, 238, 236, 80));
    // Grey 90 on the disabled base of grey 53 gives a contrast of about 1.8 to 1 by the WCAG
    // formula, far under the 4.5 which the test demands the bare theme to miss.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(53, 53, 53));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(100, 100, 100));
    return p;
}

// The same weak spots as in the dark theme, with light colours: disabled text of grey 190 reaches
// about 1.9 to 1 on white, and the placeholder is black at 60 of 255 opacity.
QPalette lightTheme() {
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::All, QPalette::PlaceholderText, QColor(0, 0, 0, 60));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(190, 190, 190));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(190, 190, 190));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(220, 220, 220));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(200, 200, 200));
    return p;
}

double ratio(const QPalette& p, QPalette::ColorGroup group, QPalette::ColorRole text,
             QPalette::ColorRole background) {
    // A see-through colour has no contrast until it lies on something, so the background is laid
    // on white first and the text then on that result. With the dark theme's placeholder, 238 at
    // alpha 80 over 45 shows as 238*80/255 + 45*175/255, about 106.
    const QColor bg = composedOn(Qt::white, p.color(group, background));
    return contrastRatio(bg, composedOn(bg, p.color(group, text)));
}

TEST(ReadableWindow, FieldsPlaceholdersAndSelectedRowsReadInLightAndDark) {
    // The palette belongs to the whole application, so the one in force is kept for putting back
    // at the end.
    const QPalette saved = QApplication::palette();
    for (const auto& [name, theme] :
         {std::pair<const char*, QPalette>{"light", lightTheme()}, {"dark", darkTheme()}}) {
        SCOPED_TRACE(name);
        // Set before the window is built, so that the window derives its own colours from this
        // theme. Harness and window are made anew in each round, and no colours carry over from
        // light to dark.
        QApplication::setPalette(theme);
        FormHarness harness;
        harness.makeGame("game", demoHeader);
        harness.writeConfig("[Zorv]\r\nZorvDirectory=" + harness.dir.tool("game") + "\r\n");
        MainWindow window(*harness.form);
        harness.form->FormCreate();
        window.show();
        settleWindow();
        // The theme itself fails here; the window does not.
        ASSERT_LT(ratio(theme, QPalette::Disabled, QPalette::Text, QPalette::Base), 4.5);

        auto* location = window.findChild<QLineEdit*>("e4StartLocation");
        auto* harbour = window.findChild<QLineEdit*>("e4StartHarbour");
        for (QLineEdit* field : {location, harbour}) {
            // The colours below are read from the disabled group, which a field uses for drawing
            // only while it is disabled.
            ASSERT_FALSE(field->isEnabled());
            EXPECT_GE(ratio(field->palette(), QPalette::Disabled, QPalette::Text, QPalette::Base),
                      readableContrast)
                << latin1(field->objectName());
            // Still dimmed: no stronger than the enabled text.
            EXPECT_LE(ratio(field->palette(), QPalette::Disabled, QPalette::Text, QPalette::Base),
                      ratio(field->palette(), QPalette::Active, QPalette::Text, QPalette::Base));
        }
        // The boxes that only show a state: "Enable start location" and the like.
        auto* shows = window.findChild<QCheckBox*>("cb4changeStartlocation");
        ASSERT_FALSE(shows->isEnabled());
        const QPalette& boxes = shows->palette();
        const QColor caption = boxes.color(QPalette::Disabled, QPalette::WindowText);
        // lighter(125) raises the brightness by a quarter, so a button grey of 53 gives a surface
        // of about 66: nearer to a light caption and thus harder to read on.
        const QColor button = boxes.color(QPalette::Disabled, QPalette::Button);
        // On the window, and on a page drawn a shade lighter than the buttons.
        for (const QColor& surface :
             {boxes.color(QPalette::Disabled, QPalette::Window), button.lighter(125)}) {
            EXPECT_GE(contrastRatio(surface, caption), readableContrast)
                << caption.name().toStdString() << " on " << surface.name().toStdString();
        }
        QWidget* tree = window.folderTreeView(harness.form->stv4ZorvDirectory);
        QWidget* list = window.findChild<QComboBox*>("cb4StartLocation");
        // The cast gives the braced list a single element type; tree and list are already plain
        // QWidget pointers.
        for (QWidget* widget : {tree, list, static_cast<QWidget*>(location)}) {
            const QPalette& p = widget->palette();
            // Placeholders are checked in the disabled group too, since an empty disabled field
            // still shows its placeholder.
            for (const QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_GE(ratio(p, group, QPalette::PlaceholderText, QPalette::Base),
                          readableContrast)
                    << latin1(widget->objectName()) << " group " << group;
            }
            // Inactive counts here because a selected row stays visible when another window has
            // the focus, and both themes give it a highlight of its own.
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                EXPECT_GE(ratio(p, group, QPalette::HighlightedText, QPalette::Highlight),
                          readableContrast)
                    << latin1(widget->objectName()) << " group " << group;
            }
        }
    }
    // Put back for the tests that run after this one in the same process; settling then delivers
    // the change of palette.
    QApplication::setPalette(saved);
    settleWindow();
}

} // namespace
