#include "platform/Ini.h"
#include "platform/Paths.h"
#include "support/DemoGame.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

bool logHas(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

class GamesFound : public ::testing::Test {
protected:
    // A test that failed before it let its search through does not leave the form waiting.
    ~GamesFound() override {
        if (!released.exchange(true)) {
            go.set_value();
        }
    }
    void release() {
        released = true;
        go.set_value();
    }

    // The form with a search that answers with the folders given, counting its runs.
    void useSearch(Lines folders, std::string stoppedEarly = {}) {
        FormEnvironment env = h.form->environment();
        env.findGames = [this, folders, stoppedEarly](const std::string& configured) {
            ++searches;
            lastConfigured = configured;
            return FoundGames{folders, stoppedEarly};
        };
        h.form = std::make_unique<TMainForm>(std::move(env));
    }

    // The form with a search on a thread of its own that answers with the folders given
    // once the test lets it go on. Its answer comes as an event to the form's thread.
    void useBackgroundSearch(Lines folders) {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "quorrel_audit_form_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
        FormEnvironment env = h.form->environment();
        env.searchGamesInBackground = true;
        env.findGames = [this, folders, go = go.get_future().share()](const std::string&) {
            ++searches;
            go.wait();
            return FoundGames{folders, {}};
        };
        h.form = std::make_unique<TMainForm>(std::move(env));
    }

    FormHarness h;
    std::atomic<int> searches = 0;
    std::string lastConfigured;
    std::promise<void> go;
    std::atomic<bool> released = false;
};

TEST_F(GamesFound, AFirstStartOffersTheGamesFoundAndAChoiceIsATreeSelection) {
    const std::string game = h.makeGame("wine/drive_c/Games/Zorv", demoHeader);
    useSearch({game});
    h.form->FormCreate();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(h.form->foundGamesSearched());
    EXPECT_FALSE(h.form->foundGamesSearching());
    EXPECT_EQ(h.form->lb4FoundGames.items(), Lines{game});
    const int page = h.form->PageControl.indexOf("ts4ZorvDirectorySelect");
    EXPECT_TRUE(h.form->PageControl.tabVisible(page));
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);

    h.form->lb4FoundGames.choose(0);
    EXPECT_EQ(h.form->GameDirectory, game + "\\");
    EXPECT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_EQ(platform::readProfileString(h.toolFile("quorrel.ini"), "Zorv", "ZorvDirectory", ""),
              game + "\\");
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_TRUE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), game);
    EXPECT_FALSE(h.form->PageControl.tabVisible(page));
    EXPECT_TRUE(logHas(h.log(), "    Zorv found in " + game + "\\"));
}

TEST_F(GamesFound, NothingFoundLeavesTheTreeToShowTheWay) {
    useSearch({});
    h.form->FormCreate();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(h.form->foundGamesSearched());
    EXPECT_TRUE(h.form->lb4FoundGames.items().empty());
    // A first start still opens on the directory page, where the tree is used as before.
    const int page = h.form->PageControl.indexOf("ts4ZorvDirectorySelect");
    EXPECT_TRUE(h.form->PageControl.tabVisible(page));
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
    EXPECT_FALSE(h.form->GameFound());
}

TEST_F(GamesFound, AConfiguredGameIsNotSearchedForAtStartButThePageSearches) {
    useSearch({"elsewhere"});
    startOnDemoGame(h);
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(h.form->foundGamesSearched());
    h.form->a4SearchZorvDirectory.execute();
    EXPECT_EQ(searches, 1);
    // The configured game is handed over to come first.
    EXPECT_EQ(lastConfigured, h.form->checkedGameDirectory());
    EXPECT_EQ(h.form->lb4FoundGames.items(), Lines{"elsewhere"});
}

TEST_F(GamesFound, AConfiguredGameThatIsGoneIsNoFirstStart) {
    useSearch({"elsewhere"});
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("gone") + "\r\n");
    h.form->FormCreate();
    EXPECT_EQ(searches, 0);
}

TEST_F(GamesFound, ASearchThatStoppedEarlySaysSoInTheProtocolAndOnThePage) {
    const std::string game = h.makeGame("wine/drive_c/Games/Zorv", demoHeader);
    useSearch({game}, "it ran for 1 second, the longest it runs");
    h.form->FormCreate();
    // What it found until then is offered all the same.
    EXPECT_EQ(h.form->lb4FoundGames.items(), Lines{game});
    EXPECT_EQ(h.form->foundGamesStoppedEarly(), "it ran for 1 second, the longest it runs");
    EXPECT_TRUE(logHas(h.log(), "    Warning: The search for the game stopped early: it ran for "
                                "1 second, the longest it runs"));
    // A search that looks everywhere clears it.
    FormEnvironment env = h.form->environment();
    env.findGames = [](const std::string&) { return FoundGames{{}, {}}; };
    h.form = std::make_unique<TMainForm>(std::move(env));
    h.form->FormCreate();
    EXPECT_TRUE(h.form->foundGamesStoppedEarly().empty());
}

TEST_F(GamesFound, ASearchThatFailsIsASearchThatStoppedAndTheListIsNoLongerBusy) {
    FormEnvironment env = h.form->environment();
    env.findGames = [](const std::string&) -> FoundGames { throw std::runtime_error("no memory"); };
    h.form = std::make_unique<TMainForm>(std::move(env));
    h.form->FormCreate();
    EXPECT_FALSE(h.form->foundGamesSearching());
    EXPECT_TRUE(h.form->foundGamesSearched());
    EXPECT_EQ(h.form->foundGamesStoppedEarly(), "it failed: no memory");
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST_F(GamesFound, TheWindowIsReadyWhileTheSearchRunsBesideItAndTheListFillsInAfter) {
    const std::string game = h.makeGame("wine/drive_c/Games/Zorv", demoHeader);
    useBackgroundSearch({game});
    int changes = 0;
    QObject::connect(h.form.get(), &TMainForm::foundGamesChanged, [&] { ++changes; });
    // Start-up is done while the search still waits: the window can be shown.
    h.form->FormCreate();
    EXPECT_TRUE(h.form->foundGamesSearching());
    EXPECT_FALSE(h.form->foundGamesSearched());
    EXPECT_TRUE(h.form->lb4FoundGames.items().empty());
    EXPECT_EQ(changes, 1);
    const int page = h.form->PageControl.indexOf("ts4ZorvDirectorySelect");
    EXPECT_EQ(h.form->PageControl.activeIndex(), page) << "a first start shows the way at once";
    // Asked again meanwhile, it does not search twice: the running search fills the list.
    h.form->a4SearchZorvDirectory.execute();

    release();
    h.form->waitForGameSearch();
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(h.form->foundGamesSearching());
    EXPECT_TRUE(h.form->foundGamesSearched());
    EXPECT_EQ(h.form->lb4FoundGames.items(), Lines{game});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
}

TEST_F(GamesFound, APlayerWhoWentToAnotherPageWhileTheSearchRanStaysThere) {
    // A configuration without a game: no first start, so the window opens on its first page.
    h.writeConfig("[Main]\r\n");
    useBackgroundSearch({h.makeGame("wine/drive_c/Games/Zorv", demoHeader)});
    h.form->FormCreate();
    ASSERT_TRUE(h.form->foundGamesSearching());
    const int help = h.form->PageControl.indexOf("TabSheet4");
    h.form->PageControl.setActiveIndex(help);
    release();
    h.form->waitForGameSearch();
    const int page = h.form->PageControl.indexOf("ts4ZorvDirectorySelect");
    EXPECT_TRUE(h.form->PageControl.tabVisible(page)) << "the games found are offered";
    EXPECT_EQ(h.form->PageControl.activeIndex(), help);
}

TEST_F(GamesFound, WithoutAMoveTheGamesFoundOpenTheirPageWhenTheSearchEnds) {
    h.writeConfig("[Main]\r\n");
    useBackgroundSearch({h.makeGame("wine/drive_c/Games/Zorv", demoHeader)});
    h.form->FormCreate();
    const int page = h.form->PageControl.indexOf("ts4ZorvDirectorySelect");
    EXPECT_FALSE(h.form->PageControl.tabVisible(page));
    release();
    h.form->waitForGameSearch();
    EXPECT_TRUE(h.form->PageControl.tabVisible(page));
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
}

TEST_F(GamesFound, AFormThatGoesWhileItsSearchRunsWaitsForIt) {
    useBackgroundSearch({"elsewhere"});
    h.form->FormCreate();
    ASSERT_TRUE(h.form->foundGamesSearching());
    // Whether the search ends before the form's end begins or during it, the form waits for
    // it, and nothing reaches the form once it is gone.
    std::thread later([this] { release(); });
    h.form.reset();
    later.join();
    EXPECT_EQ(searches, 1);
}

} // namespace
