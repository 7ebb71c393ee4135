#include "core/form/TMainForm.h"
#include "platform/Ini.h"
#include "support/DemoGame.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// The window at a first start, with a search that answers with the folders given.
class FoundGamesWindow : public ::testing::Test {
protected:
    void start(std::vector<std::string> folders, std::string stoppedEarly = {}) {
        FormEnvironment env = harness.form->environment();
        env.findGames = [folders, stoppedEarly](const std::string&) {
            return FoundGames{folders, stoppedEarly};
        };
        open(std::move(env));
    }

    // A search beside the window, which answers once the test lets it go on.
    void startInBackground(std::vector<std::string> folders) {
        FormEnvironment env = harness.form->environment();
        env.searchGamesInBackground = true;
        env.findGames = [folders, go = go.get_future().share()](const std::string&) {
            go.wait();
            return FoundGames{folders, {}};
        };
        open(std::move(env));
    }

    void open(FormEnvironment env) {
        harness.form = std::make_unique<TMainForm>(std::move(env));
        window = std::make_unique<MainWindow>(*harness.form);
        harness.form->FormCreate();
        window->show();
        settle();
        list = window->findChild<QListWidget*>("lb4FoundGames");
        ASSERT_NE(list, nullptr);
    }

    FormHarness harness;
    std::promise<void> go;
    std::unique_ptr<MainWindow> window;
    QListWidget* list = nullptr;
};

TEST_F(FoundGamesWindow, AClickOnAFolderFoundTakesItAsTheGame) {
    const std::string game = harness.makeGame("home/.wine/drive_c/Games/Zorv", demoHeader);
    start({game});
    TMainForm& form = *harness.form;
    const int page = form.PageControl.indexOf("ts4ZorvDirectorySelect");
    EXPECT_EQ(window->pageControl()->currentIndex(), page);
    EXPECT_TRUE(list->isVisibleTo(window.get()));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), game);

    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    EXPECT_TRUE(form.GameFound());
    EXPECT_EQ(harness.dialogs.informations(), std::vector<std::string>{"Zorv found!"});
    EXPECT_EQ(
        platform::readProfileString(harness.toolFile("quorrel.ini"), "Zorv", "ZorvDirectory", ""),
        game + "\\");
    EXPECT_EQ(window->pageControl()->currentIndex(), 0);
}

TEST_F(FoundGamesWindow, NoGameFoundIsSaidInTheListAndNothingCanBeChosen) {
    start({});
    // A first start opens on the directory page, with the tree as the way to the game.
    EXPECT_EQ(window->pageControl()->currentIndex(),
              harness.form->PageControl.indexOf("ts4ZorvDirectorySelect"));
    harness.form->a4SearchZorvDirectory.execute();
    settle();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(),
              "No game was found on this computer: please select its folder in the tree below.");
    EXPECT_EQ(list->item(0)->flags(), Qt::NoItemFlags);
    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    EXPECT_FALSE(harness.form->GameFound());
    EXPECT_TRUE(harness.form->stv4ZorvDirectory.selectedPath().empty());
}

TEST_F(FoundGamesWindow, TheWindowShowsWhileTheSearchRunsAndTheListFillsInAfter) {
    const std::string game = harness.makeGame("home/.wine/drive_c/Games/Zorv", demoHeader);
    startInBackground({game});
    // Shown and on the directory page while the search still runs, which the list says.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(list->isVisibleTo(window.get()));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(),
              QString::fromUtf8("Searching this computer for the game\u2026"));
    EXPECT_EQ(list->item(0)->flags(), Qt::NoItemFlags);

    go.set_value();
    harness.form->waitForGameSearch();
    settle();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), game);
    EXPECT_NE(list->item(0)->flags(), Qt::NoItemFlags);
    const auto* stopped = window->findChild<QLabel*>("l4FoundGamesStopped");
    ASSERT_NE(stopped, nullptr);
    EXPECT_FALSE(stopped->isVisibleTo(window.get()));
}

TEST_F(FoundGamesWindow, ASearchThatStoppedEarlySaysSoUnderTheList) {
    const std::string game = harness.makeGame("home/.wine/drive_c/Games/Zorv", demoHeader);
    start({game}, "it ran for 1 second, the longest it runs");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), game);
    const auto* stopped = window->findChild<QLabel*>("l4FoundGamesStopped");
    ASSERT_NE(stopped, nullptr);
    EXPECT_TRUE(stopped->isVisibleTo(window.get()));
    EXPECT_EQ(stopped->text().toStdString(),
              "The search stopped early: it ran for 1 second, the longest it runs. A game in a "
              "place it did not reach is not listed: select its folder in the tree below.");
}

} // namespace
