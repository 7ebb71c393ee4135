#include "core/form/TMainForm.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QEvent>

#include <exception>
#include <utility>

namespace {

// The search as the environment gives it; what it raises ends it as a search that stopped.
FoundGames runSearch(const std::function<FoundGames(const std::string&)>& find,
                     const std::string& configured) {
    try {
        return find(configured);
    } catch (const std::exception& e) {
        return {{}, std::string("it failed: ") + e.what()};
    } catch (...) {
        return {{}, "it failed"};
    }
}

} // namespace

void TMainForm::connectFoundGames() {
    connect(&lb4FoundGames, &ComboBox::selected, this,
            [this] { guard([this] { lb4FoundGamesSelect(); }); });
    // A search in the background hands its result over to the form's own thread.
    connect(
        this, &TMainForm::gameSearchFinished, this,
        [this](FoundGames found) { guard([&] { showFoundGames(std::move(found)); }); },
        Qt::QueuedConnection);
    gameSearchPool_.setMaxThreadCount(1);
}

void TMainForm::searchGames() {
    if (!env_.findGames || foundGamesSearching_) {
        // A search that runs already fills the list.
        return;
    }
    // The search is bounded in work and time; the list is made afresh each time, since a
    // game may have been installed or moved since.
    foundGamesSearching_ = true;
    emit foundGamesChanged();
    if (!env_.searchGamesInBackground) {
        showFoundGames(runSearch(env_.findGames, checkedGameDirectory_));
        return;
    }
    gameSearchPool_.start([this, find = env_.findGames, configured = checkedGameDirectory_] {
        emit gameSearchFinished(runSearch(find, configured));
    });
}

void TMainForm::waitForGameSearch() {
    gameSearchPool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TMainForm::showFoundGames(FoundGames found) {
    foundGamesSearching_ = false;
    foundGamesSearched_ = true;
    foundGamesStoppedEarly_ = std::move(found.stoppedEarly);
    if (!foundGamesStoppedEarly_.empty()) {
        addLog("    Warning: The search for the game stopped early: " + foundGamesStoppedEarly_);
    }
    lb4FoundGames.setItems(std::move(found.folders));
    emit foundGamesChanged();
    const std::optional<int> from = std::exchange(offerFoundGamesFrom_, std::nullopt);
    if (!from || gameFound_ || lb4FoundGames.items().empty()) {
        // Nothing to offer: the protocol already says how to select the game by hand.
        return;
    }
    const int page = PageControl.indexOf("ts4ZorvDirectorySelect");
    PageControl.setTabVisible(page, true);
    // A player who went to another page meanwhile stays there.
    if (PageControl.activeIndex() == *from) {
        PageControl.setActiveIndex(page);
    }
}

void TMainForm::lb4FoundGamesSelect() {
    const std::string folder = lb4FoundGames.text();
    if (folder.empty()) {
        return;
    }
    // Exactly as if the user had selected the folder in the tree: written, announced, checked.
    stv4ZorvDirectory.userSelect(folder);
}

void TMainForm::offerFoundGames() {
    if (systemMode()) {
        // The directory page is always shown there, so its list is always filled.
        searchGames();
        return;
    }
    if (gameFound_) {
        return;
    }
    const bool configured =
        platform::fileExists(files_.configFileName) &&
        !platform::readProfileString(files_.configFileName, "Zorv", "ZorvDirectory", "").empty();
    if (configured) {
        return;
    }
    if (!foundGamesSearching_) {
        offerFoundGamesFrom_ = PageControl.activeIndex();
    }
    searchGames();
}
