#include "core/form/TMainForm.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

void TMainForm::connectFoundGames() {
    connect(&lb4FoundGames, &ComboBox::selected, this,
            [this] { guard([this] { lb4FoundGamesSelect(); }); });
}

void TMainForm::searchGames() {
    if (!env_.findGames) {
        return;
    }
    // The search is quick and bounded; the list is made afresh each time, since a game may
    // have been installed or moved since.
    foundGamesSearched_ = true;
    lb4FoundGames.setItems(env_.findGames(checkedGameDirectory_));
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
    searchGames();
    if (lb4FoundGames.items().empty()) {
        // Nothing to offer: the protocol already says how to select the game by hand.
        return;
    }
    const int page = PageControl.indexOf("ts4ZorvDirectorySelect");
    PageControl.setTabVisible(page, true);
    PageControl.setActiveIndex(page);
}
