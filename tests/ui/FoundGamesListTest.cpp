/*
 * Replaces the form's game search with one that answers as a test wants, then checks what the main
 * window's list of found folders shows and what a click on it changes. A test calls start or
 * startInBackground, which alter a copy of the harness's environment and pass it to open; open
 * builds a new form and window from it. In the background variant the search is held at a Gate
 * shared with the test, which opens it once for each search. Queued Qt events have to run through
 * settle before the widgets are read.
 */
#include "core/form/TMainForm.h"
#include "platform/Ini.h"
#include "support/DemoGame.h"
#include "support/ShownPath.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

// Goes round more than once because handling one event can queue another, such as a repaint after
// a click. It does not wait for other threads, so a background search needs waitForGameSearch
// before it.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// Lets searches on another thread through, one for each opening.
class Gate {
public:
    // An opening made before a search arrives is kept in the count: after one early open, pass
    // finds 1 > 0 and returns at once.
    void open() {
        const std::lock_guard lock(mutex_);
        ++opened_;
        opening_.notify_all();
    }
    // Uses up one opening. With opened_ 1 and passed_ 0 the first caller goes on; the next finds 1
    // > 1 false and sleeps until open is called again. The predicate also covers spurious
    // wake-ups.
    void pass() {
        std::unique_lock lock(mutex_);
        opening_.wait(lock, [this] { return opened_ > passed_; });
        ++passed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opening_;
    // Both counts only grow, under mutex_, and passed_ does not exceed opened_; their difference
    // is how many searches may still go through.
    int opened_ = 0;
    int passed_ = 0;
};

// The window at a first start, with a search that answers with the folders given.
class FoundGamesWindow : public ::testing::Test {
protected:
    // A test that failed before it let its searches through does not leave the form waiting.
    ~FoundGamesWindow() override {
        // Two openings match the two searches of the background test. A destructor's body runs
        // before the members are destroyed, so a held search is released before the form goes.
        gate->open();
        gate->open();
    }

    // The search function keeps its own copies of both arguments, so it can be called again after
    // start has returned.
    void start(std::vector<std::string> folders, std::string stoppedEarly = {}) {
        FormEnvironment env = harness.form->environment();
        env.findGames = [folders, stoppedEarly](const std::string&) {
            return FoundGames{folders, stoppedEarly};
        };
        open(std::move(env));
    }

    // A search beside the window, which answers each time the test opens the gate.
    void startInBackground(std::vector<std::string> folders) {
        FormEnvironment env = harness.form->environment();
        env.searchGamesInBackground = true;
        // Holds the Gate by a shared pointer of its own instead of through the fixture, so the
        // Gate lives as long as the search function that blocks on it.
        env.findGames = [folders, gate = gate](const std::string&) {
            gate->pass();
            return FoundGames{folders, {}};
        };
        open(std::move(env));
    }

    void open(FormEnvironment env) {
        // The assignment destroys the harness's earlier form, so a reference to the form may be
        // taken only after this. The window is built before FormCreate runs, so that it is there
        // for what FormCreate changes.
        harness.form = std::make_unique<TMainForm>(std::move(env));
        window = std::make_unique<MainWindow>(*harness.form);
        harness.form->FormCreate();
        window->show();
        settle();
        list = window->findChild<QListWidget*>("lb4FoundGames");
        ASSERT_NE(list, nullptr);
    }

    // Members are destroyed in reverse order, so the window goes before the harness that holds its
    // form. The list belongs to the window and is set by open.
    FormHarness harness;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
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
    EXPECT_EQ(list->item(0)->text().toStdString(), shown(game));

    const QRect row = list->visualItemRect(list->item(0));
    // The click goes to the viewport because visualItemRect answers in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    EXPECT_TRUE(form.GameFound());
    EXPECT_EQ(harness.dialogs.informations(), std::vector<std::string>{"Zorv found!"});
    EXPECT_EQ(
        platform::readProfileString(harness.toolFile("quorrel.ini"), "Zorv", "ZorvDirectory", ""),
        game + "\\");
    EXPECT_EQ(window->pageControl()->currentIndex(), 0);
}

// The path of a folder of the test as the system names it: with "/" on POSIX.
std::string systemsName(const FormHarness& h, std::string_view relative) {
#ifdef _WIN32
    return h.dir.tool(relative);
#else
    return h.dir.native(relative);
#endif
}

TEST_F(FoundGamesWindow, TheListAndTheSelectedFolderNameTheGameAsTheSystemDoes) {
    const std::string game = harness.makeGame("Games/My Zorv", demoHeader);
    start({game});
    const std::string native = systemsName(harness, "Games/My Zorv");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), native);
#ifndef _WIN32
    // On POSIX a backslash would mean that the tool's form of the path reached the list; on
    // Windows it is the normal separator.
    EXPECT_FALSE(list->item(0)->text().contains(QLatin1Char('\\')));
#endif

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    settle();
    ASSERT_TRUE(harness.form->GameFound());
    const auto* selected = window->findChild<QLineEdit*>("m4ZorvDirectory");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->text().toStdString(), native);
    // The form, the configuration and the protocol keep the tool's form.
    EXPECT_EQ(harness.form->m4ZorvDirectory.text(), game);
    const std::vector<std::string> log = harness.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "    Zorv found in " + game + "\\"), log.end());
}

TEST_F(FoundGamesWindow, NoGameFoundIsSaidInTheListAndNothingCanBeChosen) {
    start({});
    // A first start opens on the directory page, with the tree as the way to the game.
    EXPECT_EQ(window->pageControl()->currentIndex(),
              harness.form->PageControl.indexOf("ts4ZorvDirectorySelect"));
    // Searches a second time: the list must still hold one row, so the message replaces the
    // earlier one.
    harness.form->a4SearchZorvDirectory.execute();
    settle();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(),
              "No game was found on this computer: please select its folder in the tree below.");
    // Without flags the row is neither enabled nor selectable, so the click below must leave the
    // form without a game.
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
    const auto* note = window->findChild<QLabel*>("l4FoundGamesNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisibleTo(window.get()));

    // The gate has to open before the wait, which would otherwise block on a search still held in
    // pass.
    gate->open();
    harness.form->waitForGameSearch();
    settle();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), shown(game));
    EXPECT_NE(list->item(0)->flags(), Qt::NoItemFlags);
    EXPECT_FALSE(note->isVisibleTo(window.get()));

    // Searched again, the folders found stay choosable while a note says that it runs.
    harness.form->a4SearchZorvDirectory.execute();
    settle();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), shown(game));
    EXPECT_TRUE(note->isVisibleTo(window.get()));
    EXPECT_EQ(note->text(), QString::fromUtf8("Searching this computer again\u2026"));
    gate->open();
    harness.form->waitForGameSearch();
    settle();
    EXPECT_FALSE(note->isVisibleTo(window.get()));
}

TEST_F(FoundGamesWindow, ASearchThatStoppedEarlySaysSoUnderTheList) {
    const std::string game = harness.makeGame("home/.wine/drive_c/Games/Zorv", demoHeader);
    // The reason is set into the middle of the note's sentence, so it carries no full stop of its
    // own.
    start({game}, "it ran for 1 second, the longest it runs");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), shown(game));
    const auto* note = window->findChild<QLabel*>("l4FoundGamesNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(window.get()));
    EXPECT_EQ(note->text().toStdString(),
              "The search stopped early: it ran for 1 second, the longest it runs. A game in a "
              "place it did not reach is not listed: select its folder in the tree below.");
}

} // namespace
