// The game directory page: its folder tree and how picking a folder finds the game.

#include "support/ShownPath.h"
#include "support/WindowTest.h"
#include "ui/FolderTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

// Follows the choice of a game directory from the menu action to the written configuration. The
// action opens page 2 with the tree in focus, and a change of the tree's current folder counts as
// the user's selection, which can find the game. Focus, the first listing and a folder set by the
// program must not count, so the tests watch the selected path or count the selection signals.
// Paths appear in two forms, the tool's own and the system's, and each check uses the form its
// side works with.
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
    // The cast is unchecked and relies on the tree showing a QFileSystemModel; the index of a path
    // can be asked only of that class.
    const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
    const QModelIndex home = folders->index(QDir::homePath());
    ASSERT_TRUE(home.isValid());
    EXPECT_TRUE(tree->isExpanded(home));
    EXPECT_TRUE(tree->isExpanded(folders->index(QStringLiteral("/"))));
    // Current but not selected: the keyboard starts from the home folder and the view can scroll
    // to it, yet no folder counts as chosen.
    EXPECT_EQ(tree->currentIndex(), home);
    EXPECT_FALSE(tree->selectionModel()->isSelected(home));
    // Both rectangles are in viewport coordinates. Overlap is enough, so a row cut off at the edge
    // passes.
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(home)));
    // Directories only.
    EXPECT_EQ(folders->filter() & QDir::Files, QDir::Filters());
}
#endif

TEST_F(WindowTest, PointingTheTreeAtAFolderSelectsItWithoutAUserSelection) {
    const std::string native = harness.dir.mkdir("games/zorv");
    int userSelections = 0;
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

    // A user's move makes the folder current; Enter selects it, through the model's own path.
    const QModelIndex parent = tree->currentIndex().parent();
    tree->setCurrentIndex(parent);
    EXPECT_EQ(userSelections, 0);
    EXPECT_EQ(form.stv4ZorvDirectory.currentPath(), harness.dir.tool("games"));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(userSelections, 1);
    EXPECT_EQ(form.stv4ZorvDirectory.selectedPath(), harness.dir.tool("games"));
}

TEST_F(WindowTest, PickingTheGameFolderInTheTreeFindsTheGame) {
    const std::string game = harness.makeGame("zorv");
    qaction(form.a4SearchZorvDirectory)->trigger();
    settle();
    FolderTreeView* tree = window->folderTreeView(form.stv4ZorvDirectory);
    const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(folders->index(QString::fromStdString(harness.dir.native("zorv"))));
    QTest::keyClick(tree, Qt::Key_Enter);
    settle();
    EXPECT_EQ(harness.dialogs.informations().back(), "Zorv found!");
    EXPECT_TRUE(form.GameFound());
    EXPECT_EQ(readBytes(harness.dir.native("app/quorrel.ini")),
              "[Zorv]\r\nZorvDirectory=" + game + "\\\r\n");
    EXPECT_FALSE(window->pageControl()->isTabVisible(2));
    EXPECT_EQ(window->pageControl()->currentIndex(), 0);
    EXPECT_TRUE(qaction(form.a4StartGame)->isEnabled());
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4ZorvDirectory")->isChecked());
    EXPECT_EQ(bytes(window->findChild<QLineEdit*>("m4ZorvDirectory")->text()), shown(game));
}
