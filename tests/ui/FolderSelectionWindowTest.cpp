// The folder tree of the directory page as the player uses it: one handling per selection, and
// the way to the game at a first start.
#include "support/ShownPath.h"
#include "ui/FolderTreeView.h"
#include "ui/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <QScrollBar>
#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

const int directoryPage = 2;

/// The folder's item; it follows the rows that the background listing inserts.
QPersistentModelIndex folderIndex(FolderTreeView* tree, const std::string& native) {
    const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
    return QPersistentModelIndex(folders->index(QString::fromStdString(native)));
}

/// Opens the tree down to the folder and scrolls it into view as the player does, once the
/// background listing has stopped moving it; its place in the viewport.
QRect showFolder(FolderTreeView* tree, const QPersistentModelIndex& index) {
    // The player's scrolling ends the tree's own keeping of its start folder in view.
    tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        tree->expand(parent);
    }
    QRect last;
    int stable = 0;
    for (int turn = 0; turn < 200 && stable < 5; ++turn) {
        tree->scrollTo(index);
        QTest::qWait(20);
        const QRect now = tree->visualRect(index);
        stable = (now == last && !now.isEmpty()) ? stable + 1 : 0;
        last = now;
    }
    return last;
}

std::size_t count(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// In system mode the page stays after a game is found, so that the same folder can be chosen
// again.
class SystemModeSelection : public WindowFixture {
protected:
    SystemModeSelection() : WindowFixture(Start::First, {"system"}) {}
};

TEST_F(SystemModeSelection, OneClickOnTheGameFolderHandlesItOnceAndEnterAgainDoesNothing) {
    const std::string game = harness.makeGame("zorv");
    window->pageControl()->setCurrentIndex(directoryPage);
    settleWindow();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    const QPersistentModelIndex index = folderIndex(tree, harness.dir.native("zorv"));
    ASSERT_TRUE(index.isValid());
    const QRect rect = showFolder(tree, index);
    ASSERT_TRUE(tree->viewport()->rect().contains(rect.center()));
    ASSERT_EQ(tree->indexAt(rect.center()), QModelIndex(index));

    // While "Zorv found!" is shown, the tree marks the folder clicked, not the one before.
    std::vector<bool> markedAtBox;
    harness.dialogs.onShown = [&](const ScriptedDialogs::Shown&) {
        markedAtBox.push_back(tree->selectionModel()->isSelected(index));
    };
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    settleWindow();
    harness.dialogs.onShown = nullptr;
    EXPECT_EQ(markedAtBox, std::vector<bool>{true});
    EXPECT_EQ(harness.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_EQ(count(harness.log(), "    Zorv found in " + game + "\\"), 1u);
    EXPECT_EQ(count(harness.log(), " Set current working directory to :"), 1u);
    EXPECT_TRUE(form.GameFound());

    // The tree's path and the checked one name the same folder: no second handling.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    QTest::keyClick(tree, Qt::Key_Enter);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    settleWindow();
    EXPECT_EQ(harness.dialogs.informations().size(), 1u);
    EXPECT_EQ(count(harness.log(), "    Zorv found in " + game + "\\"), 1u);
}

TEST_F(SystemModeSelection, KeysMoveTheCurrentFolderAndOnlyEnterChoosesIt) {
    // After "app", the tool's own folder, in the order of the tree; x2 holds the game.
    harness.dir.mkdir("x1");
    const std::string game = harness.makeGame("x2");
    harness.dir.mkdir("x3");
    window->pageControl()->setCurrentIndex(directoryPage);
    settleWindow();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    int handled = 0;
    QObject::connect(&form.stv4ZorvDirectory, &FolderTree::selectionChanged, [&] { ++handled; });
    const QPersistentModelIndex a = folderIndex(tree, harness.dir.native("x1"));
    showFolder(tree, a);
    // The folder is listed in the background; the keys need all its entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(a.parent()) == 4; }, 5000))
        << tree->model()->rowCount(a.parent());
    showFolder(tree, a);
    tree->setCurrentIndex(a);
    auto* selected = window->findChild<QLineEdit*>("m4ZorvDirectory");
    auto* found = window->findChild<QCheckBox*>("cb4ZorvDirectory");
    tree->setFocus();

    // Passing over the game's folder takes nothing; the strip follows the current folder.
    struct Step {
        Qt::Key key;
        const char* folder;
        bool holdsGame;
    };
    for (const Step& step : {Step{Qt::Key_Down, "x2", true}, Step{Qt::Key_Down, "x3", false},
                             Step{Qt::Key_Up, "x2", true}, Step{Qt::Key_PageDown, "", false},
                             Step{Qt::Key_Home, "", false}}) {
        QTest::keyClick(tree, step.key);
        settleWindow();
        if (*step.folder != '\0') {
            EXPECT_EQ(latin1(selected->text()), shown(harness.dir.tool(step.folder)))
                << step.folder;
            EXPECT_EQ(found->isChecked(), step.holdsGame) << step.folder;
        }
    }
    // Typing a name moves to it, and chooses nothing either.
    tree->setCurrentIndex(a);
    QTest::keyClicks(tree, "x2");
    settleWindow();
    EXPECT_EQ(latin1(selected->text()), shown(harness.dir.tool("x2")));
    EXPECT_TRUE(found->isChecked());
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(harness.dialogs.shown().empty());
    EXPECT_FALSE(form.GameFound());
    EXPECT_EQ(count(harness.log(), "    Zorv found in " + game + "\\"), 0u);

    // Enter chooses the current folder, once.
    QTest::keyClick(tree, Qt::Key_Return);
    settleWindow();
    QTest::keyClick(tree, Qt::Key_Return);
    settleWindow();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(form.GameFound());
    EXPECT_EQ(harness.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_EQ(count(harness.log(), "    Zorv found in " + game + "\\"), 1u);
    EXPECT_EQ(form.GameDirectory, game + "\\");
}

TEST_F(SystemModeSelection, ADoubleClickChoosesTheFolderOnce) {
    const std::string game = harness.makeGame("zorv");
    window->pageControl()->setCurrentIndex(directoryPage);
    settleWindow();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    const QPersistentModelIndex index = folderIndex(tree, harness.dir.native("zorv"));
    const QRect rect = showFolder(tree, index);
    ASSERT_TRUE(tree->viewport()->rect().contains(rect.center()));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    settleWindow();
    EXPECT_EQ(harness.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_EQ(count(harness.log(), "    Zorv found in " + game + "\\"), 1u);
}

// --- The first start --------------------------------------------------------------------------

class FirstStart : public WindowFixture {
protected:
    FirstStart() : WindowFixture(Start::First) {}
};

TEST_F(FirstStart, OpensOnTheDirectoryPageAndSaysWhatToDo) {
    // The protocol is the start-up's own, line for line.
    EXPECT_EQ(harness.log(), (Lines{harness.stamp() + " Quorrel started",
                                    " Error: Configuration file " +
                                        harness.toolFile("quorrel.ini") + " not found!"}));
    QTabWidget* pages = window->pageControl();
    EXPECT_TRUE(pages->isTabVisible(directoryPage));
    EXPECT_EQ(pages->currentIndex(), directoryPage);
    EXPECT_TRUE(harness.dialogs.shown().empty()) << "no box";
    EXPECT_EQ(status(),
              "Choose the folder where the game is installed (the folder that holds engine.exe).");
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    EXPECT_EQ(window->focusWidget(), tree);
#ifndef _WIN32
    const QPersistentModelIndex home = folderIndex(tree, QDir::homePath().toStdString());
    EXPECT_EQ(tree->currentIndex(), QModelIndex(home));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tree->viewport()->rect().intersects(tree->visualRect(home)); }, 5000));
#endif
    EXPECT_TRUE(form.stv4ZorvDirectory.selectedPath().empty());

    // Found: the guidance gives way, and the window goes on as after Select Zorv directory.
    harness.makeGame("zorv");
    tree->setCurrentIndex(folderIndex(tree, harness.dir.native("zorv")));
    settleWindow();
    EXPECT_FALSE(form.GameFound()) << "the folder is only current";
    QTest::keyClick(tree, Qt::Key_Return);
    settleWindow();
    EXPECT_TRUE(form.GameFound());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(pages->isTabVisible(directoryPage));
    EXPECT_EQ(status(), "");
}

class ConfiguredGame : public WindowFixture {
protected:
    ConfiguredGame() : WindowFixture(Start::WithGame) {}
};

TEST_F(ConfiguredGame, TheTreeOpensWithTheGameSelectedAndInView) {
    ASSERT_TRUE(form.GameFound());
    EXPECT_EQ(window->pageControl()->currentIndex(), 0);
    EXPECT_EQ(status(), "");
    qaction(form.a4SearchZorvDirectory)->trigger();
    settleWindow();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    const QPersistentModelIndex index = folderIndex(tree, harness.dir.native("game"));
    ASSERT_TRUE(index.isValid());
    EXPECT_EQ(tree->currentIndex(), QModelIndex(index));
    // In view once the folders above it are listed, and kept there while they are.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tree->viewport()->rect().intersects(tree->visualRect(index)); }, 5000));
    // Showing it is no selection of the player's: nothing is handled again.
    EXPECT_EQ(harness.dialogs.informations(),
              Lines{"Please select the directory where Zorv is installed."});
}

} // namespace
